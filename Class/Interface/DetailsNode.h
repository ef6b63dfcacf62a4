#pragma once
// The rows of the advanced settings outline: categories holding value nodes,
// one kind of node per kind of value. A value node reads and writes its
// settings key directly and caches nothing, so every display shows the
// settings as they are.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class DetailsNode {
public:
    enum Kind { Category, Bool, Int, String, Select };

    DetailsNode(Kind kind, const QString &name) : _kind(kind), _name(name) {}
    virtual ~DetailsNode() = default;
    DetailsNode(const DetailsNode &) = delete;
    DetailsNode &operator=(const DetailsNode &) = delete;

    Kind kind() const { return _kind; }
    const QString &name() const { return _name; }
    DetailsNode *parent() const { return _parent; }
    const std::vector<std::unique_ptr<DetailsNode>> &children() const { return _children; }
    // The settings key; empty for a category.
    virtual QString key() const { return {}; }
    // A category's value is the empty string.
    virtual QVariant value() const { return QString(); }
    // False, with nothing written, for a value the node refuses.
    virtual bool setValue(const QVariant &) { return false; }

protected:
    friend class CategoryNode;
    Kind _kind;
    QString _name;
    DetailsNode *_parent = nullptr;
    std::vector<std::unique_ptr<DetailsNode>> _children;
};

class CategoryNode : public DetailsNode {
public:
    static std::unique_ptr<DetailsNode> categoryNodeWithName(const QString &name,
                                                             std::vector<std::unique_ptr<DetailsNode>> children);
    explicit CategoryNode(const QString &name) : DetailsNode(Category, name) {}
};

class ValueNode : public DetailsNode {
public:
    ValueNode(Kind kind, const QString &name, const QString &key) : DetailsNode(kind, name), _key(key) {}
    QString key() const override { return _key; }

protected:
    QString _key;
};

class BoolNode : public ValueNode {
public:
    static std::unique_ptr<DetailsNode> boolNodeWithName(const QString &name, const QString &key);
    BoolNode(const QString &name, const QString &key) : ValueNode(Bool, name, key) {}
    QVariant value() const override;
    bool setValue(const QVariant &value) override;
};

class IntNode : public ValueNode {
public:
    // The range holds when the maximum is not below the minimum.
    static std::unique_ptr<DetailsNode> intNodeWithName(const QString &name, const QString &key, int32_t minValue,
                                                        int32_t maxValue);
    IntNode(const QString &name, const QString &key, int32_t minValue, int32_t maxValue)
        : ValueNode(Int, name, key), _minValue(minValue), _maxValue(maxValue) {}
    int32_t minValue() const { return _minValue; }
    int32_t maxValue() const { return _maxValue; }
    bool hasRange() const { return _maxValue >= _minValue; }
    QVariant value() const override;
    // Refuses what is not a whole number or lies outside the range.
    bool setValue(const QVariant &value) override;

private:
    int32_t _minValue;
    int32_t _maxValue;
};

class StringNode : public ValueNode {
public:
    static std::unique_ptr<DetailsNode> stringNodeWithName(const QString &name, const QString &key);
    StringNode(const QString &name, const QString &key) : ValueNode(String, name, key) {}
    QVariant value() const override;
    bool setValue(const QVariant &value) override;
};

// The value is the index of the chosen title.
class SelectNode : public ValueNode {
public:
    static std::unique_ptr<DetailsNode> selectNodeWithName(const QString &name, const QString &key,
                                                           const QStringList &titles);
    SelectNode(const QString &name, const QString &key, const QStringList &titles)
        : ValueNode(Select, name, key), _titles(titles) {}
    const QStringList &titles() const { return _titles; }
    QVariant value() const override;
    bool setValue(const QVariant &value) override;

private:
    QStringList _titles;
};
