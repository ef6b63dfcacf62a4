#pragma once
// The rows of the recording table: one per item of the display playlist,
// each with its kind icon, its label and whether it is the current item.
#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <vector>

class RecordingTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IconRole = Qt::DecorationRole, LabelRole = Qt::DisplayRole, CurrentRole = Qt::UserRole, KindRole };

    explicit RecordingTableModel(QObject *parent = nullptr);

    // Replaces every row: the display playlist's file names in order and the
    // row of its current item (-1 when there is none).
    void reloadRows(const QStringList &fileNames, qint64 currentRow);
    qint64 currentRow() const { return _currentRow; }
    // Moves the current-row mark (-1: no row is marked).
    void setCurrentRow(qint64 row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // The four icons, loaded once for all rows.
    const QImage &kindIcon(const QString &kind);

    struct Row {
        QString label;
        QString kind;
        QImage icon;
    };
    std::vector<Row> _rows;
    qint64 _currentRow = -1;
    QHash<QString, QImage> _kindIcons;
};
