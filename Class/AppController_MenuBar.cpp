// The main window's menu bar: the file, edit, movie, control, subtitle,
// window and help menus with their key equivalents (Ctrl for Command, Alt
// for Option, Ctrl+Alt for Command+Control). Every item names the
// controller action it sends; an item whose action the controller does not
// carry out yet has no handler and stays disabled. Every menu is validated
// when it is about to show, and all of them whenever a state the rules read
// changes, so that a shortcut fires only while its item is enabled.
#include "AppController.h"

#include "MainWindow.h"
#include "MenuItem.h"
#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace {

QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// Every menu and submenu of the bar, submenus after their menu.
QList<QMenu *> allMenus(const QMenuBar *menuBar)
{
    QList<QMenu *> menus;
    for (QAction *action : menuBar->actions())
        if (QMenu *menu = action->menu())
            menus.append(menu);
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction *action : menus[i]->actions())
            if (QMenu *submenu = action->menu())
                menus.append(submenu);
    return menus;
}

}

void AppController::buildMenuBar(QMenuBar *menuBar)
{
    buildFileMenu(menuBar->addMenu(ZLocalized("&File")));
    buildEditMenu(menuBar->addMenu(ZLocalized("&Edit")));
    buildMovieMenu(menuBar);
    buildControlMenu(menuBar->addMenu(ZLocalized("&Control")));
    _subtitleMenu = buildSubtitleMenu(menuBar);
    connectSubtitleMenu();
    buildWindowMenu(menuBar->addMenu(ZLocalized("&Window")));
    buildHelpMenu(menuBar->addMenu(ZLocalized("&Help")));
    for (QMenu *menu : allMenus(menuBar))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenuItems(menu->actions()); });
    // The rules read which window is active and what has the focus.
    connect(qApp, &QApplication::focusChanged, this, &AppController::validateMenus);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    _playlistMenuObserver = ObserverRegistration(
        center, center.addObserver(ZPlaylistUpdatedNotification, _playlist.get(), [this](const Notification &) {
            QMetaObject::invokeMethod(this, &AppController::validateMenus, Qt::QueuedConnection);
        }));
    validateMenus();
}

void AppController::validateMenus()
{
    if (!_mainWindow)
        return;
    QList<QAction *> items;
    for (QMenu *menu : allMenus(_mainWindow->menuBar()))
        items += menu->actions();
    validateMenuItems(items);
}

void AppController::buildFileMenu(QMenu *menu)
{
    connectMenuItem(addMenuItem(menu, ZLocalized("Open..."), "openFileAction", 0, QKeySequence::Open), this,
                    [this] { openFileAction(); });
    addMenuItem(menu, ZLocalized("Open URL..."), "openURLAction", 0, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    setMenuItemAction(_reopenWithMenuItem, "reopenMovieAction", 0);
    setMenuItemHandled(_reopenWithMenuItem);
    _reopenWithMenuItem->setShortcut(keys(Qt::CTRL | Qt::Key_R));
    menu->addAction(_reopenWithMenuItem);
    menu->addSeparator();
    // Closes the main window's movie; the full-screen window has nothing of
    // its own to close (a movie closed there would leave a picture-less full
    // screen that its keys, which need a movie, no longer end).
    QAction *close = menu->addAction(ZLocalized("Close"), this, [this] {
        if (!isFullScreen())
            closeMovie();
    });
    close->setShortcut(QKeySequence::Close);
    menu->addSeparator();
    QAction *quit = menu->addAction(ZLocalized("Quit"), qApp, &QCoreApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
}

void AppController::buildEditMenu(QMenu *menu)
{
    QAction *preferences = addMenuItem(menu, ZLocalized("Preferences..."), "preferencePanelAction", 0,
                                       keys(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    connectMenuItem(preferences, this, [this] { preferencePanelAction(); });
}

void AppController::buildControlMenu(QMenu *menu)
{
    const auto add = [this, menu](const char *title, const char *action, int tag, QKeySequence key,
                                  void (AppController::*command)(int)) {
        QAction *item = addMenuItem(menu, ZLocalized(title), action, tag, key);
        connectMenuItem(item, this, [this, command, tag] { (this->*command)(tag); });
        return item;
    };
    connectMenuItem(addMenuItem(menu, ZLocalized("Play"), "playAction", 0), this, [this] { playAction(); });
    menu->addSeparator();
    // Alt changes a seek's step (PlaybackRules): the keys of the longer
    // steps hold the modifiers that choose them.
    add("Backward", "seekAction", -10, keys(Qt::CTRL | Qt::Key_Left), &AppController::seekAction);
    add("Forward", "seekAction", 10, keys(Qt::CTRL | Qt::Key_Right), &AppController::seekAction);
    add("Backward", "seekAction", -20, keys(Qt::ALT | Qt::Key_Left), &AppController::seekAction);
    add("Forward", "seekAction", 20, keys(Qt::ALT | Qt::Key_Right), &AppController::seekAction);
    add("Backward", "seekAction", -30, keys(Qt::ALT | Qt::SHIFT | Qt::Key_Left), &AppController::seekAction);
    add("Forward", "seekAction", 30, keys(Qt::ALT | Qt::SHIFT | Qt::Key_Right), &AppController::seekAction);
    add("Previous Frame", "seekAction", -1, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), &AppController::seekAction);
    add("Next Frame", "seekAction", 1, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), &AppController::seekAction);
    add("Beginning", "seekAction", -100, keys(Qt::CTRL | Qt::Key_Home), &AppController::seekAction);
    add("End", "seekAction", 100, keys(Qt::CTRL | Qt::Key_End), &AppController::seekAction);
    menu->addSeparator();
    add("Repeat Beginning", "rangeRepeatAction", -1, keys(Qt::CTRL | Qt::Key_BracketLeft),
        &AppController::rangeRepeatAction);
    add("Repeat End", "rangeRepeatAction", 1, keys(Qt::CTRL | Qt::Key_BracketRight), &AppController::rangeRepeatAction);
    add("Repeat Off", "rangeRepeatAction", 0, keys(Qt::CTRL | Qt::Key_Backslash), &AppController::rangeRepeatAction);
    menu->addSeparator();
    add("Play Rate Slower", "rateAction", -1, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
        &AppController::rateAction);
    add("Play Rate Faster", "rateAction", 1, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
        &AppController::rateAction);
    add("Play Rate Normal", "rateAction", 0, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), &AppController::rateAction);
    menu->addSeparator();
    add("Previous Movie", "prevNextMovieAction", -1, keys(Qt::CTRL | Qt::Key_PageUp), &AppController::prevNextMovieAction);
    add("Next Movie", "prevNextMovieAction", 1, keys(Qt::CTRL | Qt::Key_PageDown), &AppController::prevNextMovieAction);
    QMenu *repeat = menu->addMenu(ZLocalized("Repeat"));
    int repeatTag = 0;
    for (const char *title : {"Repeat Off", "Repeat All", "Repeat One"}) {
        QAction *item = addMenuItem(repeat, ZLocalized(title), "repeatAction", repeatTag);
        item->setCheckable(true);
        connectMenuItem(item, this, [this, repeatTag] { repeatAction(repeatTag); });
        ++repeatTag;
    }
    menu->addSeparator();
    setControlMenu(menu);
    for (int index = 0; index < int(_seekInterval.size()); ++index)
        setSeekInterval(_seekInterval[size_t(index)], index);
    menu->addSeparator();
    connectMenuItem(addMenuItem(menu, ZLocalized("View Duration"), "viewDurationAction", 0), this,
                    [this] { viewDurationAction(); });
}

void AppController::buildWindowMenu(QMenu *menu)
{
    _alwaysOnTopMenuItem = addMenuItem(menu, ZLocalized("Keep on Top of All Other Windows"), "alwaysOnTopAction", 0,
                                       keys(Qt::CTRL | Qt::Key_T));
    _alwaysOnTopMenuItem->setCheckable(true);
    connectMenuItem(_alwaysOnTopMenuItem, this, [this] { alwaysOnTopAction(); });
    menu->addSeparator();
    connectMenuItem(addMenuItem(menu, ZLocalized("Viewer Settings"), "controlPanelAction", 0,
                                keys(Qt::CTRL | Qt::Key_I)),
                    this, [this] { controlPanelAction(); });
    connectMenuItem(addMenuItem(menu, ZLocalized("Playlist"), "playlistAction", 0, keys(Qt::CTRL | Qt::Key_L)), this,
                    [this] { playlistAction(); });
    menu->addSeparator();
    QAction *minimize = menu->addAction(ZLocalized("Minimize"), _mainWindow, &QWidget::showMinimized);
    minimize->setShortcut(keys(Qt::CTRL | Qt::Key_M));
    menu->addAction(ZLocalized("Zoom"), _mainWindow, &MainWindow::zoom);
}

void AppController::buildHelpMenu(QMenu *menu)
{
    connectMenuItem(addMenuItem(menu, ZLocalized("Check for Updates..."), "checkForUpdates", 0), this,
                    [this] { checkForUpdates(true); });
}
