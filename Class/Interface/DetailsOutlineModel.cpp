/*
 * Presents the two-level node tree to Qt's views and carries edits back to it. Each index holds
 * its node's address as the internal pointer, so nodeAt() turns an index into a node and the other
 * methods then branch on the node's kind. The delegate builds an editor for that kind, fills it
 * through data() and returns the result through setData(), which lets the node accept or refuse it
 * before any signal goes out. The categories are owned here and must outlive the indexes made from
 * them.
 */
#include "Interface/DetailsOutlineModel.h"

#include "Platform/Localization.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QIntValidator>
#include <QLineEdit>

DetailsOutlineModel::DetailsOutlineModel(std::vector<std::unique_ptr<DetailsNode>> categories, QObject *parent)
    : QAbstractItemModel(parent)
    , _categories(std::move(categories))
{
}

DetailsNode *DetailsOutlineModel::nodeAt(const QModelIndex &index) const
{
    // The cast holds only for indexes made by this model; an index of a proxy or another model
    // must not be passed in. Null stands for the invisible root.
    return index.isValid() ? static_cast<DetailsNode *>(index.internalPointer()) : nullptr;
}

QModelIndex DetailsOutlineModel::valueIndexForKey(const QString &key) const
{
    // Only the children are compared, never the categories, whose key is empty. If two rows share
    // a key, the first one is returned.
    for (size_t c = 0; c < _categories.size(); ++c) {
        const auto &children = _categories[c]->children();
        for (size_t row = 0; row < children.size(); ++row)
            if (children[row]->key() == key)
                return createIndex(int(row), ValueColumn, children[row].get());
    }
    return {};
}

QModelIndex DetailsOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column > ValueColumn)
        return {};
    const DetailsNode *parentNode = nodeAt(parent);
    // An invalid parent means the top level, where the rows are the categories. A value node has
    // no children, so asking for a row under it ends in the size check below.
    const auto &rows = parentNode ? parentNode->children() : _categories;
    if (size_t(row) >= rows.size())
        return {};
    return createIndex(row, column, rows[size_t(row)].get());
}

QModelIndex DetailsOutlineModel::parent(const QModelIndex &child) const
{
    const DetailsNode *node = nodeAt(child);
    DetailsNode *category = node ? node->parent() : nullptr;
    if (!category)
        return {};
    // Nodes don't store their row, so the category's position is found by comparing addresses. The
    // result is in column 0, since rows hang from the first column. A category has no parent node
    // and has already returned the invalid index, which Qt takes as the root.
    for (size_t row = 0; row < _categories.size(); ++row)
        if (_categories[row].get() == category)
            return createIndex(int(row), 0, category);
    return {};
}

int DetailsOutlineModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has child rows; without this, a category's value cell would
    // report the same children again.
    if (parent.column() > 0)
        return 0;
    const DetailsNode *node = nodeAt(parent);
    return int(node ? node->children().size() : _categories.size());
}

int DetailsOutlineModel::columnCount(const QModelIndex &) const
{
    return 2;
}

bool DetailsOutlineModel::hasChildren(const QModelIndex &parent) const
{
    // Only the root and the categories expand.
    const DetailsNode *node = nodeAt(parent);
    return !node || (node->kind() == DetailsNode::Category && !node->children().empty());
}

QVariant DetailsOutlineModel::data(const QModelIndex &index, int role) const
{
    const DetailsNode *node = nodeAt(index);
    if (!node)
        return {};
    if (node->kind() == DetailsNode::Category) {
        if (role == Qt::DisplayRole && index.column() == SettingColumn)
            return node->name();
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::darkGray);
        return {};
    }
    if (index.column() == SettingColumn)
        return role == Qt::DisplayRole ? QVariant(node->name()) : QVariant();
    const QVariant value = node->value();
    switch (node->kind()) {
    case DetailsNode::Bool:
        // The state goes out under the check role alone, so the cell shows a box with no text
        // beside it.
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    case DetailsNode::Select: {
        const QStringList &titles = static_cast<const SelectNode *>(node)->titles();
        // QStringList::value() gives an empty string for a stored index outside the titles, so a
        // stale setting shows as blank instead of failing.
        if (role == Qt::DisplayRole)
            return titles.value(value.toInt());
        return role == Qt::EditRole ? value : QVariant();
    }
    default:
        return role == Qt::DisplayRole || role == Qt::EditRole ? value : QVariant();
    }
}

QVariant DetailsOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return ZLocalized(section == SettingColumn ? "Setting" : "Value");
}

Qt::ItemFlags DetailsOutlineModel::flags(const QModelIndex &index) const
{
    const DetailsNode *node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    // Titles and categories are enabled but can be neither selected nor edited. A check box is
    // toggled in the cell itself and gets no editable flag, so no editor opens over it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (node->kind() == DetailsNode::Category || index.column() == SettingColumn)
        return flags;
    if (node->kind() == DetailsNode::Bool)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable | Qt::ItemIsSelectable;
}

bool DetailsOutlineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DetailsNode *node = nodeAt(index);
    if (!node || node->kind() == DetailsNode::Category || index.column() != ValueColumn)
        return false;
    QVariant given = value;
    if (node->kind() == DetailsNode::Bool) {
        if (role != Qt::CheckStateRole)
            return false;
        // The view sends a Qt::CheckState as a number. Checked is 2 and becomes true; 0 and the
        // partial state 1 become false.
        given = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    if (!node->setValue(given))
        return false;
    // Both signals follow the write, so a listener that reads the setting back gets the new value.
    // They are also sent when the accepted value equals the old one.
    emit dataChanged(index, index);
    emit valueChanged(node->key());
    return true;
}

QWidget *DetailsValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // The cast fails for an index of a proxy model, and the cell then gets no editor.
    const auto *model = qobject_cast<const DetailsOutlineModel *>(index.model());
    const DetailsNode *node = model ? model->nodeAt(index) : nullptr;
    if (!node)
        return nullptr;
    switch (node->kind()) {
    case DetailsNode::Int: {
        auto *field = new QLineEdit(parent);
        const auto *intNode = static_cast<const IntNode *>(node);
        // A maximum below the minimum means no limits, so the field takes any text and the node's
        // own parsing decides. The validator is a child of the field and is deleted with it.
        if (intNode->hasRange())
            field->setValidator(new QIntValidator(intNode->minValue(), intNode->maxValue(), field));
        return field;
    }
    case DetailsNode::String:
        return new QLineEdit(parent);
    case DetailsNode::Select: {
        auto *popUp = new QComboBox(parent);
        popUp->addItems(static_cast<const SelectNode *>(node)->titles());
        // createEditor() is const but emitting commitData needs a non-const delegate, hence the
        // cast. The activated signal comes from a user's choice and not from setCurrentIndex(), so
        // filling the pop-up in setEditorData() writes nothing, while a choice is written at once
        // without waiting for the editor to close.
        auto *self = const_cast<DetailsValueDelegate *>(this);
        connect(popUp, &QComboBox::activated, self, [self, popUp] { emit self->commitData(popUp); });
        return popUp;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void DetailsValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *popUp = qobject_cast<QComboBox *>(editor)) {
        // The pop-up lists the titles in the node's order, so the stored index serves directly as
        // its current index.
        popUp->setCurrentIndex(index.data(Qt::EditRole).toInt());
    } else if (auto *field = qobject_cast<QLineEdit *>(editor)) {
        field->setText(index.data(Qt::EditRole).toString());
        field->selectAll();
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void DetailsValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *popUp = qobject_cast<QComboBox *>(editor)) {
        // With nothing chosen the pop-up's index is -1, which SelectNode::setValue() refuses.
        model->setData(index, popUp->currentIndex(), Qt::EditRole);
    } else if (auto *field = qobject_cast<QLineEdit *>(editor)) {
        // A number the field's range refuses is not written.
        if (field->hasAcceptableInput())
            model->setData(index, field->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}
