#pragma once
// The advanced settings outline as a tree model: categories at the top, their
// value nodes under them; column 0 ("setting") the node's title, column 1
// its value, edited in place by the node's kind (check box, number, text or
// pop-up). Each accepted edit is written by the node, then announced.
#include "Interface/DetailsNode.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>

class DetailsOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { SettingColumn, ValueColumn };

    explicit DetailsOutlineModel(std::vector<std::unique_ptr<DetailsNode>> categories, QObject *parent = nullptr);

    const std::vector<std::unique_ptr<DetailsNode>> &categories() const { return _categories; }
    DetailsNode *nodeAt(const QModelIndex &index) const;
    // The value cell of the setting's row; invalid when no row has the key.
    QModelIndex valueIndexForKey(const QString &key) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // False, with nothing written, for a value the node refuses.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void valueChanged(const QString &key);

private:
    std::vector<std::unique_ptr<DetailsNode>> _categories;
};

// The value cells' editors: a number field limited to the node's range, a
// text field, or a pop-up of the node's titles.
class DetailsValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
