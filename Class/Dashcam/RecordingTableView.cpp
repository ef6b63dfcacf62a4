#include "Dashcam/RecordingTableView.h"

#include "Dashcam/RecordingCellDelegate.h"
#include "Dashcam/RecordingTableModel.h"
#include "Platform/SystemLog.h"

#include <QMouseEvent>
#include <QProgressBar>

namespace {

constexpr QSize kBusyIndicatorSize{160, 14};

}

RecordingTableView::RecordingTableView(QWidget *parent)
    : QListView(parent), _model(new RecordingTableModel(this)), _busyIndicator(new QProgressBar(this))
{
    // No range: the bar moves to and fro without a value.
    _busyIndicator->setRange(0, 0);
    _busyIndicator->setTextVisible(false);
    _busyIndicator->hide();
    setModel(_model);
    setItemDelegate(new RecordingCellDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    _openTimer.setSingleShot(true);
    _openTimer.setTimerType(Qt::PreciseTimer);
    _openTimer.setInterval(kDoubleClickPauseMs);
    connect(&_openTimer, &QTimer::timeout, this, [this] { emit rowOpenRequested(_pendingRow); });
}

RecordingTableView::~RecordingTableView() = default;

void RecordingTableView::reloadRows(const QStringList &fileNames, qint64 currentRow)
{
    _model->reloadRows(fileNames, currentRow);
}

void RecordingTableView::setBusy(bool busy)
{
    placeBusyIndicator();
    _busyIndicator->setVisible(busy);
}

bool RecordingTableView::isBusy() const
{
    return !_busyIndicator->isHidden();
}

void RecordingTableView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeBusyIndicator();
}

void RecordingTableView::placeBusyIndicator()
{
    QRect frame({}, kBusyIndicatorSize.boundedTo(size()));
    frame.moveCenter(rect().center());
    _busyIndicator->setGeometry(frame);
}

void RecordingTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // A second double click in the pause would open a recording twice.
    if (_openTimer.isActive())
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    _pendingRow = index.isValid() ? index.row() : -1;
    zLog("tableViewDoubleClick..");
    zLog("%lld", static_cast<long long>(_pendingRow));
    emit rowDoubleClicked(_pendingRow);
    _openTimer.start();
}

void RecordingTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    zLog("tableViewSelectionDidChange: %d", selected.isEmpty() ? -1 : selected.indexes().first().row());
}
