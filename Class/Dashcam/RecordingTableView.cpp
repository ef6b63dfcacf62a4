/*
 * Shows the recordings and turns a double click into two signals, one at once and one when the
 * single-shot timer runs out, both carrying the row kept in _pendingRow. Reloads and resizes end
 * in fitLabelFont(), which chooses one size for all labels and passes it to the delegate. The busy
 * bar is a child widget laid over the table and centred again on each resize.
 */
#include "Dashcam/RecordingTableView.h"

#include "Dashcam/RecordingCellDelegate.h"
#include "Dashcam/RecordingTableModel.h"
#include "Interface/TRTableCellView.h"
#include "Platform/SystemLog.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize kBusyIndicatorSize{160, 14};

}

RecordingTableView::RecordingTableView(QWidget *parent)
    : QListView(parent), _model(new RecordingTableModel(this)), _delegate(new RecordingCellDelegate(this)),
      _busyIndicator(new QProgressBar(this))
{
    // No range: the bar moves to and fro without a value.
    _busyIndicator->setRange(0, 0);
    _busyIndicator->setTextVisible(false);
    _busyIndicator->hide();
    setModel(_model);
    setItemDelegate(_delegate);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    fitLabelFont();
}

void RecordingTableView::fitLabelFont()
{
    // The vertical scroll bar is counted as shown, so that the font does not
    // change as the list grows past the view's height.
    const int rowWidth = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const int available = TRTableCellView::labelWidthForRowWidth(rowWidth);
    const QFontMetricsF metrics(font());
    // The widest label is found once, at the view's own font, so the loop below measures a single
    // text per step and not the whole list.
    QString widest;
    qreal widestAdvance = 0;
    for (int row = 0; row < _model->rowCount(); ++row) {
        const QString label = _model->index(row).data(RecordingTableModel::LabelRole).toString();
        if (const qreal advance = metrics.horizontalAdvance(label); advance > widestAdvance) {
            widest = label;
            widestAdvance = advance;
        }
    }
    // Quarter points smaller until the widest label fits, down to 6 points.
    QFont fitted = font();
    // Each call starts again from the view's font, so labels grow back when the table gets wider.
    // std::max ends the last step on the limit: 6.1 points becomes 6, not 5.85.
    while (fitted.pointSizeF() > kSmallestLabelPointSize &&
           std::ceil(QFontMetricsF(fitted).horizontalAdvance(widest)) > available)
        fitted.setPointSizeF(std::max(kSmallestLabelPointSize, fitted.pointSizeF() - 0.25));
    // Resizing calls this often; an unchanged font needs no repaint.
    if (fitted == _labelFont)
        return;
    _labelFont = fitted;
    _delegate->setLabelFont(fitted);
    viewport()->update();
}

void RecordingTableView::showCurrentRow(qint64 row, bool marked)
{
    const bool exists = row >= 0 && row < _model->rowCount();
    // Passing -1 takes the mark off the earlier row even when the new row is selected without one.
    _model->setCurrentRow(exists && marked ? row : -1);
    if (!exists) {
        clearSelection();
        return;
    }
    const QModelIndex index = _model->index(int(row));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void RecordingTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void RecordingTableView::setBusy(bool busy)
{
    placeBusyIndicator();
    _busyIndicator->setVisible(busy);
}

bool RecordingTableView::isBusy() const
{
    // Asks for the bar's own hidden state, because isVisible() would also be false while the table
    // itself is not on screen.
    return !_busyIndicator->isHidden();
}

void RecordingTableView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeBusyIndicator();
    fitLabelFont();
}

void RecordingTableView::placeBusyIndicator()
{
    QRect frame({}, kBusyIndicatorSize.boundedTo(size()));
    frame.moveCenter(rect().center());
    _busyIndicator->setGeometry(frame);
}

void RecordingTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class is not called, so its own double-click handling, with the signals it would
    // emit, does not run.
    event->accept();
    // A second double click in the pause would open a recording twice.
    if (_openTimer.isActive())
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click beside the rows goes through the same steps with -1: both signals are sent
    // and the pause runs.
    _pendingRow = index.isValid() ? index.row() : -1;
    zLog("tableViewDoubleClick..");
    zLog("%lld", static_cast<long long>(_pendingRow));
    emit rowDoubleClicked(_pendingRow);
    _openTimer.start();
}

void RecordingTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    // `selected` holds just the newly selected items, so clearing the selection logs -1.
    zLog("tableViewSelectionDidChange: %d", selected.isEmpty() ? -1 : selected.indexes().first().row());
}
