/*
 * Creates the nodes of the settings tree and carries their values between the settings store and
 * QVariant. A factory hands its node out by unique_ptr; a category then owns its children, while
 * each child points back to it with a raw pointer. Getters and setters both go to
 * UserDefaults::standard(). Setters convert the given value first, and those that can refuse it do
 * so before touching the store.
 */
#include "Interface/DetailsNode.h"

#include "Platform/UserDefaults.h"

std::unique_ptr<DetailsNode> CategoryNode::categoryNodeWithName(const QString &name,
                                                                std::vector<std::unique_ptr<DetailsNode>> children)
{
    auto category = std::make_unique<CategoryNode>(name);
    // The parent links are set before the vector is moved, because the loop would find nothing to
    // visit afterwards. No child may be null. The raw pointer holds even when the unique_ptr
    // changes hands, since the category itself stays at its heap address.
    for (auto &child : children)
        child->_parent = category.get();
    category->_children = std::move(children);
    return category;
}

std::unique_ptr<DetailsNode> BoolNode::boolNodeWithName(const QString &name, const QString &key)
{
    return std::make_unique<BoolNode>(name, key);
}

QVariant BoolNode::value() const
{
    return UserDefaults::standard().boolForKey(_key);
}

bool BoolNode::setValue(const QVariant &value)
{
    UserDefaults::standard().setObject(value.toBool(), _key);
    return true;
}

std::unique_ptr<DetailsNode> IntNode::intNodeWithName(const QString &name, const QString &key, int32_t minValue,
                                                      int32_t maxValue)
{
    return std::make_unique<IntNode>(name, key, minValue, maxValue);
}

QVariant IntNode::value() const
{
    return int(UserDefaults::standard().integerForKey(_key));
}

bool IntNode::setValue(const QVariant &value)
{
    bool ok = false;
    // Text is trimmed first, so " 12 " gives 12, while "12a" or an empty string leaves ok false.
    // The 64-bit type lets a number too large for an int be compared with the limits at its true
    // value.
    const qlonglong number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                                   : value.toLongLong(&ok);
    if (!ok || (hasRange() && (number < _minValue || number > _maxValue)))
        return false;
    UserDefaults::standard().setObject(int(number), _key);
    return true;
}

std::unique_ptr<DetailsNode> StringNode::stringNodeWithName(const QString &name, const QString &key)
{
    return std::make_unique<StringNode>(name, key);
}

QVariant StringNode::value() const
{
    return UserDefaults::standard().stringForKey(_key);
}

bool StringNode::setValue(const QVariant &value)
{
    UserDefaults::standard().setObject(value.toString(), _key);
    return true;
}

std::unique_ptr<DetailsNode> SelectNode::selectNodeWithName(const QString &name, const QString &key,
                                                            const QStringList &titles)
{
    return std::make_unique<SelectNode>(name, key, titles);
}

QVariant SelectNode::value() const
{
    return int(UserDefaults::standard().integerForKey(_key));
}

bool SelectNode::setValue(const QVariant &value)
{
    bool ok = false;
    const int index = value.toInt(&ok);
    // With three titles, 0 to 2 are accepted and 3 is refused; a node without titles refuses every
    // index.
    if (!ok || index < 0 || index >= _titles.size())
        return false;
    UserDefaults::standard().setObject(index, _key);
    return true;
}
