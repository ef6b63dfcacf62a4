/*
 * Runs a preferences window that shows one of five panes at a time under a toolbar of checkable
 * items. The constructor builds the toolbar and the panes, checks the item of the stored pane and
 * shows that pane; later clicks go through toolbarItemSelected, which switches the pane and stores
 * the choice. Labels, identifiers and panes are tied together by index alone, so their orders must
 * agree. The window's size follows the pane, so only its position is saved and restored.
 */
#include "PreferenceController.h"

#include "AppController.h"
#include "Interface/WindowLevel.h"
#include "MainWindow.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHideEvent>
#include <QIcon>
#include <QLayout>
#include <QScreen>
#include <QToolBar>

namespace {

// In the order of paneIdentifiers() and _panes; a new pane needs an entry at the same index in all
// three.
const char *const paneLabels[] = {"General", "Video", "Audio", "Subtitle", "Advanced"};

}

const QStringList &PreferenceController::paneIdentifiers()
{
    // Each string serves as the stored preference, the action's data and object name, and the name
    // of the toolbar image, so renaming one also makes a stored choice fall back to the first
    // pane.
    static const QStringList identifiers{QStringLiteral("PreferenceGeneral"), QStringLiteral("PreferenceVideo"),
                                         QStringLiteral("PreferenceAudio"), QStringLiteral("PreferenceSubtitle"),
                                         QStringLiteral("PreferenceAdvanced")};
    return identifiers;
}

PreferenceController::PreferenceController(AppController *appController, MainWindow *mainWindow)
    : _defaults(UserDefaults::standard())
    , _appController(appController)
    , _mainWindow(mainWindow)
    , _movieView(mainWindow ? mainWindow->movieView() : nullptr)
{
    setObjectName(QStringLiteral("PreferencesWindow"));
    // Closing only hides the window, so the object and its panes can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    windowDidLoad();
}

PreferenceController::~PreferenceController()
{
    // When the base class hides the window during destruction, virtual calls no longer reach this
    // class's hideEvent, so a window still visible is saved here.
    if (isVisible())
        saveFrame();
}

void PreferenceController::windowDidLoad()
{
    _toolbar = makeToolbar();
    addToolBar(Qt::TopToolBarArea, _toolbar);
    _contentView = new QWidget(this);
    _contentView->setObjectName(QStringLiteral("contentView"));
    setCentralWidget(_contentView);

    initGeneralPane();
    initVideoPane();
    initAudioPane();
    initSubtitlePane();
    initAdvancedPane();
    _panes = {_generalPane, _videoPane, _audioPane, _subtitlePane, _advancedPane};
    // Every pane is at least as wide as the toolbar, so that all five
    // items always show.
    const int toolbarWidth = _toolbar->sizeHint().width();
    // The fixed size set here is what selectPaneWithIdentifier later reads as the pane's size.
    // With a toolbar 420 wide, a pane hinting 380 becomes 420 wide and one hinting 500 stays at
    // 500.
    for (QWidget *pane : _panes) {
        pane->setParent(_contentView);
        const QSize size = pane->sizeHint();
        pane->setFixedSize(std::max(size.width(), toolbarWidth), size.height());
        pane->hide();
    }

    QString stored = _defaults.stringForKey(ZKey::PreferencePane);
    if (!paneIdentifiers().contains(stored))
        stored = paneIdentifiers().first();
    // setChecked does not emit triggered, so restoring the choice neither switches panes nor
    // writes the preference.
    for (QAction *item : _toolbarItems->actions())
        item->setChecked(item->data().toString() == stored);
    // An empty identifier stands for the first showing: the pane is taken from the item just
    // checked and the window is sized without being moved.
    selectPaneWithIdentifier(QString());
}

QToolBar *PreferenceController::makeToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ZPrefsToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // Together with the missing context menu this leaves the user no way to hide the toolbar, the
    // only means here of changing panes.
    toolbar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    _toolbarItems = new QActionGroup(toolbar);
    _toolbarItems->setExclusive(true);
    for (qsizetype i = 0; i < paneIdentifiers().size(); ++i) {
        const QString &identifier = paneIdentifiers()[i];
        QAction *item = toolbar->addAction(QIcon(loadNamedPixmap(identifier, QSize(32, 32))), ZLocalized(paneLabels[i]));
        item->setObjectName(identifier);
        item->setData(identifier);
        item->setCheckable(true);
        _toolbarItems->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { toolbarItemSelected(item); });
    }
    return toolbar;
}

void PreferenceController::toolbarItemSelected(QAction *item)
{
    const QString identifier = item->data().toString();
    // Has no effect after a click, which has checked the item already; it keeps the toolbar right
    // when the method is called directly.
    item->setChecked(true);
    selectPaneWithIdentifier(identifier);
    _defaults.setObject(identifier, ZKey::PreferencePane);
}

QString PreferenceController::selectedPaneIdentifier() const
{
    QAction *checked = _toolbarItems->checkedAction();
    return checked ? checked->data().toString() : paneIdentifiers().first();
}

QWidget *PreferenceController::pane(const QString &identifier) const
{
    const qsizetype index = paneIdentifiers().indexOf(identifier);
    return index < 0 ? nullptr : _panes[size_t(index)];
}

void PreferenceController::selectPaneWithIdentifier(const QString &identifier)
{
    const bool firstShowing = identifier.isEmpty();
    qsizetype index = paneIdentifiers().indexOf(firstShowing ? selectedPaneIdentifier() : identifier);
    if (index < 0)
        index = 0;
    QWidget *newPane = _panes[size_t(index)];
    const QSize paneSize = newPane->size();

    // The window's frame around the content keeps its size; the content
    // takes the pane's.
    layout()->activate();
    // Taken before setFixedSize, which may already resize the window; the centring needs the old
    // place and width.
    const QRect frame = geometry();
    // On the first showing the content view has not been laid out to a usable height yet, so the
    // toolbar's hint stands in for the difference.
    const int chrome = firstShowing ? _toolbar->sizeHint().height() : frame.height() - _contentView->height();
    const QSize newSize(paneSize.width(), chrome + paneSize.height());
    if (_shownPane && _shownPane != newPane)
        _shownPane->hide();
    setFixedSize(newSize);
    if (!firstShowing) {
        // The top edge stays and the centre stays on its vertical line.
        // A window that would leave its screen's side stays on it.
        const int dx = (newSize.width() - frame.width()) / 2;
        int x = frame.x() - dx;
        if (const QScreen *shown = screen()) {
            const QRect area = shown->availableGeometry();
            // QRect::right() is one less than left plus width, hence the 1: on an area from 0 with
            // width 1920, a window 600 wide starts at 1320 at most. The left edge wins if the
            // window is wider than the area.
            x = std::max(area.left(), std::min(x, area.right() + 1 - newSize.width()));
        }
        setGeometry(QRect(QPoint(x, frame.y()), newSize));
    }
    newPane->move(0, 0);
    newPane->show();
    _shownPane = newPane;
    setWindowTitle(ZLocalized(paneLabels[index]));
}

void PreferenceController::setAlwaysOnTop(bool onTop)
{
    WindowLevel::setStacking(this, onTop ? WindowLevel::Stacking::Above : WindowLevel::Stacking::Normal);
}

void PreferenceController::saveFrame()
{
    // The corner includes the window frame, which matches move() in restoreSavedFrame; the corner
    // of geometry() would shift the window by its title bar at each round.
    const QPoint corner = frameGeometry().topLeft();
    _defaults.setObject(QVariantList{corner.x(), corner.y()}, ZKey::PreferencesWindowFrame);
}

bool PreferenceController::restoreSavedFrame()
{
    const QVariantList stored = _defaults.arrayForKey(ZKey::PreferencesWindowFrame);
    if (stored.size() != 2)
        return false;
    bool xRead = false, yRead = false;
    const QPoint corner(stored[0].toInt(&xRead), stored[1].toInt(&yRead));
    // A place on a screen no longer attached is no place.
    if (!xRead || !yRead || !QGuiApplication::screenAt(corner + QPoint(width() / 2, 10)))
        return false;
    move(corner);
    return true;
}

void PreferenceController::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising, and do not store a
    // position.
    if (!event->spontaneous())
        saveFrame();
}
