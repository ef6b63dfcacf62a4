/*
 * Runs the playlist window, either as a floating panel or as a sheet on another window, and turns
 * its buttons, keys and drops into changes of one Playlist. The usual path of an edit is: change
 * the playlist, tell the application controller through playlistWindowEdited, then refresh the
 * table from the playlist with updateUI or reloadData and set the selection again. The table calls
 * back through three function hooks for dragging and through signals for clicks and keys. Opening
 * files, the repeat mode and staying on top are left to the application controller.
 */
#include "Interface/PlaylistController.h"

#include "Interface/HUDWindow.h"
#include "Interface/HoverButton.h"
#include "Interface/OpenPanel.h"
#include "Interface/PlaylistControllerDelegate.h"
#include "Interface/PlaylistMovieCell.h"
#include "Interface/PlaylistTableModel.h"
#include "Interface/WindowLevel.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"
#include "Playlist/PlaylistRowDrag.h"
#include "Shared/ZelvikFunctions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int tableRowHeight = 34;
constexpr int playingColumnWidth = 18;

QList<QUrl> chooseFilesAndFolders(QWidget *parent)
{
    // Files and folders alike: a folder chosen in the list is taken, not entered.
    return fileURLsFromPaths(OpenPanel::choose(
        {OpenPanelOptions::Choice::FilesAndFolders, {}, ZLocalized("Add"), ZLocalized("Add")}, parent));
}

}

// The fields are set before windowDidLoad runs, because the table model and the first updateUI
// already read the playlist. The window is built here but not shown.
PlaylistController::PlaylistController(PlaylistControllerDelegate &appController, Playlist &playlist)
    : _appController(appController),
      _playlist(playlist),
      _tableIdentity(PlaylistRowDrag::newTableIdentity()),
      _chooseFiles(chooseFilesAndFolders)
{
    windowDidLoad();
}

// The window is deleted here by hand, since its parent changes with showWindow and
// runSheetForWindow. A sheet's frame is not saved, as it was placed by its parent window and not
// by the user.
PlaylistController::~PlaylistController()
{
    // The frame of a floating window still open at the end is kept too.
    if (window() && window()->isVisible() && !isSheet())
        window()->saveFrame();
    delete _window.data();
}

void PlaylistController::windowDidLoad()
{
    auto *panel = new PlaylistPanel(UserDefaults::standard());
    _window = panel;
    _window->setObjectName(QStringLiteral("PlaylistPanel"));
    _window->setWindowTitle(ZLocalized("Playlist"));
    _window->resize(360, 420);
    panel->restoreFrame();

    _tableView = new PlaylistTableView(_window.data());
    // The model gets a function rather than a value, so it can ask at any time whether the movie's
    // rate is other than zero.
    _model = new PlaylistTableModel(
        _playlist, [this] { return _appController.movie() && _appController.movie()->rate() != 0; }, this);
    _tableView->setModel(_model);
    _tableView->setItemDelegateForColumn(PlaylistTableModel::MovieColumn, new PlaylistMovieCell(*_model, this));
    // This default is also the base that heightOfRow reads back, so changing it scales the taller
    // rows too.
    _tableView->verticalHeader()->setDefaultSectionSize(tableRowHeight);
    _tableView->horizontalHeader()->setSectionResizeMode(PlaylistTableModel::PlayingColumn, QHeaderView::Fixed);
    _tableView->horizontalHeader()->resizeSection(PlaylistTableModel::PlayingColumn, playingColumnWidth);
    _tableView->horizontalHeader()->setSectionResizeMode(PlaylistTableModel::MovieColumn, QHeaderView::Stretch);
    _tableView->writeRows = [this](const std::set<int> &rows) { return writeRowsWithIndexes(rows); };
    _tableView->validateDrop = [this](const QMimeData *data, int row, PlaylistDrop drop) {
        return validateDrop(data, row, drop);
    };
    _tableView->acceptDrop = [this](const QMimeData *data, int row, PlaylistDrop drop) {
        return acceptDrop(data, row, drop);
    };
    connect(_tableView, &PlaylistTableView::rowDoubleClicked, this, &PlaylistController::playlistItemDoubleClicked);
    connect(_tableView, &PlaylistTableView::deleteKeyPressed, this, &PlaylistController::removeAction);
    // Must follow setModel, which gives the view its selection model; a connection made earlier
    // would not hear this one.
    connect(_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PlaylistController::updateRemoveButton);

    _addButton = makeButton(QStringLiteral("addButton"), ZLocalized("Add"), &PlaylistController::addAction);
    _addButton->setImageName(QStringLiteral("PlaylistAdd"));
    _removeButton =
        makeButton(QStringLiteral("removeButton"), ZLocalized("Remove"), &PlaylistController::removeAction);
    _modeButton = makeButton(QStringLiteral("modeButton"), ZLocalized("Repeat"), &PlaylistController::modeAction);
    _statusTextField = new QLabel(_window.data());
    _statusTextField->setObjectName(QStringLiteral("statusTextField"));
    _statusTextField->setAlignment(Qt::AlignCenter);
    _closeButton = new QPushButton(ZLocalized("Close"), _window.data());
    connect(_closeButton, &QAbstractButton::clicked, this, &PlaylistController::closeAction);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(_addButton);
    bar->addWidget(_removeButton);
    bar->addWidget(_modeButton);
    bar->addWidget(_statusTextField, 1);
    bar->addWidget(_closeButton);
    bar->addWidget(new QSizeGrip(_window.data()), 0, Qt::AlignBottom | Qt::AlignRight);
    auto *layout = new QVBoxLayout(_window.data());
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(_tableView, 1);
    layout->addLayout(bar);
    initHUDSubviews(_window.data());
    // Comes last because it writes to the remove button, the mode button, the status field and the
    // table, which must all exist.
    updateUI();
}

HoverButton *PlaylistController::makeButton(const QString &name, const QString &title,
                                            void (PlaylistController::*action)())
{
    auto *button = new HoverButton(_window.data());
    button->setObjectName(name);
    button->setText(title);
    button->setToolTip(title);
    connect(button, &QAbstractButton::clicked, this, action);
    return button;
}

bool PlaylistController::isVisible() const
{
    return _window->isVisible();
}

void PlaylistController::showWindow()
{
    // A floating panel: above the main window, not modal, where it was last.
    window()->setSheet(false);
    const bool onTop = _appController.alwaysOnTopEnabled();
    // setParent with flags hides the window even if it was visible, so show() has to come after
    // it. Qt::Widget is zero and adds no flag when the window is not to stay on top.
    _window->setParent(_appController.playlistWindowOwner(),
                       Qt::Tool | Qt::FramelessWindowHint | (onTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
    _window->setWindowModality(Qt::NonModal);
    window()->restoreFrame();
    _window->show();
}

void PlaylistController::setAlwaysOnTop(bool onTop)
{
    // A sheet keeps its own stacking; showWindow reads the setting afresh when the window next
    // floats.
    if (!_window || isSheet())
        return;
    WindowLevel::setStacking(_window, onTop ? WindowLevel::Stacking::Above : WindowLevel::Stacking::Normal);
}

void PlaylistController::runSheetForWindow(QWidget *window)
{
    updateUI();
    // A sheet: modal to its window, at the top of it, in the middle.
    this->window()->setSheet(true);
    _window->setParent(window, Qt::Dialog | Qt::FramelessWindowHint);
    _window->setWindowModality(Qt::WindowModal);
    if (window) {
        const QRect frame = window->geometry();
        // Over a window at x 100 that is 800 wide, a 360 wide sheet lands at 100 + 220 = 320.
        // Without a window the sheet is shown where it stands.
        _window->move(frame.x() + (frame.width() - _window->width()) / 2, frame.y());
    }
    _window->show();
}

void PlaylistController::closeAction()
{
    // The sheet mark is cleared only after close(), so whatever runs during the closing still sees
    // which kind of window it was.
    _window->close();
    window()->setSheet(false);
}

void PlaylistController::reloadData()
{
    // Heights are set again after the model's reload, because they depend on how many subtitles
    // each item has now.
    _model->reloadData();
    for (int row = 0; row < _playlist.count(); ++row)
        _tableView->setRowHeight(row, heightOfRow(row));
}

void PlaylistController::updateUI()
{
    reloadData();
    const int current = _playlist.indexOfItem(_playlist.currentItem());
    // A negative index means the current item is not in this list, and the table then keeps its
    // scroll position.
    if (current >= 0)
        _tableView->scrollTo(_model->index(current, PlaylistTableModel::MovieColumn));
    updateRemoveButton();
    updateRepeatUI();
    // The translated text carries a literal %d that is replaced as plain text, so a translation
    // may put the number anywhere: 3 items give "3 items" in English.
    _statusTextField->setText(QString(ZLocalized("%d items")).replace(QLatin1String("%d"),
                                                                       QString::number(_playlist.count())));
}

void PlaylistController::updateRemoveButton()
{
    const bool selected = !_tableView->selectedRowSet().empty();
    _removeButton->setEnabled(selected);
    _removeButton->setImageName(selected ? QStringLiteral("PlaylistRemove") : QStringLiteral("PlaylistRemoveDisabled"));
}

void PlaylistController::updateRepeatUI()
{
    switch (_playlist.repeatMode()) {
    case Playlist::RepeatOff:
        _modeButton->setImageName(QStringLiteral("RepeatOff"));
        break;
    case Playlist::RepeatOne:
        _modeButton->setImageName(QStringLiteral("RepeatOne"));
        break;
    default:
        _modeButton->setImageName(QStringLiteral("RepeatAll"));
        break;
    }
}

void PlaylistController::playlistItemDoubleClicked(int row)
{
    // A double click may name no row, or one past the end, so the range is checked before the
    // playlist is touched.
    if (row < 0 || row >= _playlist.count())
        return;
    _playlist.setCurrentItemAtIndex(row);
    // The full playlist takes the same current item.
    _appController.playlist().setCurrentItem(_playlist.currentItem());
    // The window closes only if the item opened; otherwise it stays up for another choice.
    if (_appController.openCurrentPlaylistItem()) {
        reloadData();
        closeAction();
    }
}

void PlaylistController::addAction()
{
    // The chooser comes up above a main window that stays on top.
    const bool onTop = _appController.alwaysOnTopEnabled();
    if (onTop)
        _appController.setAlwaysOnTopEnabled(false);
    const QList<QUrl> urls = _chooseFiles(_window.data());
    // Restored before the check for an empty choice, so a cancelled chooser also puts the main
    // window back on top.
    if (onTop)
        _appController.setAlwaysOnTopEnabled(true);
    if (urls.isEmpty())
        return;
    const std::set<int> selected = _tableView->selectedRowSet();
    // The set is ordered, so its first element is the topmost selected row: with rows 2 and 4
    // selected, the new items go in at 2, above the old row 2. With no selection they go to the
    // end.
    const int at = selected.empty() ? _playlist.count() : *selected.begin();
    _playlist.insertURLs(urls, at);
    _appController.playlistWindowEdited();
    updateUI();
    // Selects the first of the inserted items, so a following add goes in front of it. After an
    // append nothing is selected.
    if (!selected.empty())
        selectRows(at, 1);
}

void PlaylistController::removeAction()
{
    const std::set<int> selected = _tableView->selectedRowSet();
    if (selected.empty())
        return;
    // Kept from before the removal, since the selected rows no longer name the same items
    // afterwards.
    const int first = *selected.begin();
    _playlist.removeItemsAtIndexes(selected);
    _appController.playlistWindowEdited();
    updateUI();
    _tableView->clearSelection();
    // The selection moves to the item that took the first removed place, or to the last one.
    // Removing rows 3 and 4 of 5 leaves 3 items, and min(3, 2) selects row 2. An emptied list gets
    // no selection.
    if (_playlist.count() > 0)
        selectRows(std::min(first, _playlist.count() - 1), 1);
    updateRemoveButton();
}

void PlaylistController::modeAction()
{
    // Steps the mode 0, 1, 2 and back to 0. The change goes through the application controller,
    // not straight to this playlist.
    _appController.setRepeatMode((_playlist.repeatMode() + 1) % 3);
}

// Replaces the selection with count whole rows from first: 2 and 3 give rows 2 to 4. If either end
// lies outside the model, the selection stays as it was.
void PlaylistController::selectRows(int first, int count)
{
    const QModelIndex top = _model->index(first, 0);
    const QModelIndex bottom = _model->index(first + count - 1, _model->columnCount() - 1);
    if (!top.isValid() || !bottom.isValid())
        return;
    _tableView->selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves just the current index, where keyboard movement starts, and leaves the new
    // selection alone.
    _tableView->selectionModel()->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
}

int PlaylistController::numberOfRowsInTableView() const
{
    return _playlist.count();
}

// Room for one line per subtitle plus one for the title, at half the base height each. With a base
// of 34, two subtitles give 51 and three give 68; none or one keep 34.
int PlaylistController::rowHeight(int tableRowHeight, int subtitleCount)
{
    if (subtitleCount < 2)
        return tableRowHeight;
    return tableRowHeight * (subtitleCount + 1) / 2;
}

int PlaylistController::heightOfRow(int row) const
{
    const PlaylistItemPtr item = _model->item(row);
    const int base = _tableView->verticalHeader()->defaultSectionSize();
    return item ? rowHeight(base, int(item->subtitleURLs().size())) : base;
}

// The data object is new and has no parent, so it belongs to the caller. The table identity
// written with the rows lets validateDrop tell this table's rows from another's.
QMimeData *PlaylistController::writeRowsWithIndexes(const std::set<int> &rows) const
{
    auto *data = new QMimeData;
    PlaylistRowDrag::write(data, rows, _tableIdentity);
    return data;
}

Qt::DropAction PlaylistController::validateDrop(const QMimeData *data, int row, PlaylistDrop drop) const
{
    // Movies and playlist rows go between rows, while subtitles go onto a row, whose item receives
    // them. The other combinations are refused.
    const bool between = drop == PlaylistDrop::BetweenRows;
    switch (dragActionFromPasteboard(data, false)) {
    case ZDragActionAddMovies:
        return between ? Qt::CopyAction : Qt::IgnoreAction;
    case ZDragActionSubtitles:
        return !between && row >= 0 && row < _playlist.count() && !draggedFilePaths(data).isEmpty()
                   ? Qt::MoveAction
                   : Qt::IgnoreAction;
    case ZDragActionPlaylistRows:
        // Only rows of this very table, naming items of this list.
        return between && PlaylistRowDrag::read(data, _tableIdentity, _playlist.count()) ? Qt::MoveAction
                                                                                         : Qt::IgnoreAction;
    default:
        return Qt::IgnoreAction;
    }
}

bool PlaylistController::acceptDrop(const QMimeData *data, int row, PlaylistDrop drop)
{
    // Checked again on the drop itself, and the cases below rely on it: for subtitles the row
    // names an item of the list, and for playlist rows the read gives a value.
    if (validateDrop(data, row, drop) == Qt::IgnoreAction)
        return false;
    switch (dragActionFromPasteboard(data, false)) {
    case ZDragActionAddMovies:
        _playlist.insertFiles(draggedFilePaths(data), row);
        _appController.playlistWindowEdited();
        updateUI();
        return true;
    case ZDragActionSubtitles: {
        const PlaylistItemPtr item = _playlist.itemAtIndex(row);
        item->setSubtitleURLs(fileURLsFromPaths(draggedFilePaths(data)));
        // Subtitles of the item now playing must be opened anew to take effect; for another item
        // it is enough to store them.
        if (item == _playlist.currentItem())
            _appController.reopenSubtitles();
        reloadData();
        return true;
    }
    case ZDragActionPlaylistRows: {
        const std::optional<std::set<int>> rows = PlaylistRowDrag::read(data, _tableIdentity, _playlist.count());
        // The value can be taken without a test, because validateDrop has just read the same data
        // with the same identity and count.
        const int first = _playlist.moveItemsAtIndexes(*rows, row);
        _appController.playlistWindowEdited();
        // reloadData rather than updateUI, so the table does not scroll away to the current item.
        // The moved rows are then selected as one block from the index the move returned.
        reloadData();
        selectRows(first, int(rows->size()));
        return true;
    }
    default:
        return false;
    }
}
