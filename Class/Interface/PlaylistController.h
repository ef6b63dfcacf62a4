#pragma once
// The playlist window: the display playlist as a table of movies with their
// subtitle files, the item count, the add, remove and repeat-mode buttons.
// Items open by double click; files are added through a chooser or by
// dropping them between rows, subtitle files attached by dropping them onto
// a row, rows reordered by dragging. It is shown as a floating window or as
// a sheet on the main window, by the application controller. Its window is a
// PlaylistPanel, which remembers where the floating window was.
#include "Interface/PlaylistPanel.h"
#include "Interface/PlaylistTableView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <set>

class HoverButton;
class Playlist;
class PlaylistControllerDelegate;
class PlaylistTableModel;
class QLabel;
class QMimeData;
class QPushButton;
class QWidget;

class PlaylistController : public QObject {
    Q_OBJECT
public:
    PlaylistController(PlaylistControllerDelegate &appController, Playlist &playlist);
    ~PlaylistController() override;

    // None once the window is going (it may go with the main window).
    PlaylistPanel *window() const { return qobject_cast<PlaylistPanel *>(_window.data()); }
    bool isVisible() const;
    bool isSheet() const { return window() && window()->isSheet(); }
    // As a floating window; as a sheet on the given window.
    void showWindow();
    // A floating window takes the given level; a sheet goes with its window.
    void setAlwaysOnTop(bool onTop);
    void runSheetForWindow(QWidget *window);
    void closeAction();

    void updateUI();
    void updateRemoveButton();
    void updateRepeatUI();

    // Actions.
    void playlistItemDoubleClicked(int row);
    void addAction();
    void removeAction();
    void modeAction();

    // Table data source.
    int numberOfRowsInTableView() const;
    int heightOfRow(int row) const;
    // The rule of a row's height: the table's own for fewer than two
    // subtitle files, else grown by half of it per file beyond one.
    static int rowHeight(int tableRowHeight, int subtitleCount);
    QMimeData *writeRowsWithIndexes(const std::set<int> &rows) const;
    Qt::DropAction validateDrop(const QMimeData *data, int row, PlaylistDrop drop) const;
    bool acceptDrop(const QMimeData *data, int row, PlaylistDrop drop);

    // The add button's file chooser; tests give their own.
    void setFileChooser(std::function<QList<QUrl>(QWidget *parent)> chooser) { _chooseFiles = std::move(chooser); }

    // Outlets.
    PlaylistTableView *tableView() const { return _tableView; }
    HoverButton *removeButton() const { return _removeButton; }
    HoverButton *modeButton() const { return _modeButton; }
    HoverButton *addButton() const { return _addButton; }
    QLabel *statusTextField() const { return _statusTextField; }
    const QString &tableIdentity() const { return _tableIdentity; }

private:
    void windowDidLoad();
    HoverButton *makeButton(const QString &name, const QString &title, void (PlaylistController::*action)());
    void selectRows(int first, int count);
    void reloadData();

    PlaylistControllerDelegate &_appController;
    Playlist &_playlist;
    // The window may go first, with the main window it is given to.
    QPointer<QWidget> _window;
    PlaylistTableView *_tableView = nullptr;
    PlaylistTableModel *_model = nullptr;
    HoverButton *_removeButton = nullptr;
    HoverButton *_modeButton = nullptr;
    HoverButton *_addButton = nullptr;
    QLabel *_statusTextField = nullptr;
    QPushButton *_closeButton = nullptr;
    // Row drags are taken only from this table.
    const QString _tableIdentity;
    std::function<QList<QUrl>(QWidget *parent)> _chooseFiles;
};
