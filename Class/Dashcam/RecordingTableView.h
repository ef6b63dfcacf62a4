#pragma once
// The recording table of the main window: one row per recording of the
// display playlist, drawn by a TRTableCellView (kind icon, label, and the
// highlight of the current row). It holds no list of its own: the controller
// rebuilds the display playlist and reloads the rows.
#include <QListView>
#include <QTimer>

class RecordingCellDelegate;
class QProgressBar;
class RecordingTableModel;
class TRTableCellView;

class RecordingTableView : public QListView {
    Q_OBJECT
public:
    explicit RecordingTableView(QWidget *parent = nullptr);
    ~RecordingTableView() override;

    // The pause between a double click and the opening of its row, in which
    // the controller has disabled its transport buttons.
    static constexpr int kDoubleClickPauseMs = 300;
    static constexpr qreal kSmallestLabelPointSize = 6.0;

    void reloadRows(const QStringList &fileNames, qint64 currentRow);
    // Selects the row (none for -1) and scrolls it into view; it carries the
    // current-row highlight only when `marked`.
    void showCurrentRow(qint64 row, bool marked);
    RecordingTableModel *recordingModel() const { return _model; }
    // The rows' label font: the view's font, made smaller when the widest
    // label would not fit the row (the recorder's names are long).
    const QFont &labelFont() const { return _labelFont; }

    // While the rows are being worked out elsewhere, a moving busy bar shows
    // in the middle of the table.
    void setBusy(bool busy);
    bool isBusy() const;
    QProgressBar *busyIndicator() const { return _busyIndicator; }

signals:
    // At once on a double click (row -1 when it hit no row)...
    void rowDoubleClicked(qint64 row);
    // ...and after the pause, when the row is to be made current and opened.
    void rowOpenRequested(qint64 row);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Space and Escape belong to the movie view: they go on to the window.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void fitLabelFont();

    void placeBusyIndicator();

    RecordingTableModel *_model;
    RecordingCellDelegate *_delegate;
    QFont _labelFont;
    QProgressBar *_busyIndicator;
    QTimer _openTimer;
    qint64 _pendingRow = -1;
};
