// The advanced pane of the preferences window: the update-check interval with
// the time of the last check and a check-now button, the codec-binding table
// and the outline of further settings.
#include "PreferenceController.h"

#include "AppController.h"
#include "Interface/DetailsOutlineModel.h"
#include "Movie/ZMovie_QuickTime.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using Nodes = std::vector<std::unique_ptr<DetailsNode>>;

// A title followed by the mark of settings that apply at the next opening.
QString marked(const char *title)
{
    // The mark is added after the lookup, so the translation key stays the bare title. The star is
    // explained by the legend at the foot of the pane.
    return ZLocalized(title) + QStringLiteral(" *");
}

// Translates each title and keeps the order given. SelectNode receives the result as a plain list
// without tags, so moving a title here changes which position it stands at.
QStringList localizedTitles(std::initializer_list<const char *> titles)
{
    QStringList localized;
    for (const char *title : titles)
        localized << ZLocalized(title);
    return localized;
}

// Collects the arguments into a vector by moving them one at a time. A braced initializer list
// would not do, because its elements are const and a unique_ptr cannot be copied out of it. The
// fold over the comma runs from left to right, so the rows keep the order of the arguments.
template <typename... Node>
Nodes nodes(Node... node)
{
    Nodes list;
    (list.push_back(std::move(node)), ...);
    return list;
}

// Builds the whole outline: four categories whose leaves each pair a translated title with the
// settings key they edit. A new leaf needs nothing more if its setting is read at its next use.
// One that must reach the running application at once also needs a branch in
// detailsValueChanged().
Nodes detailsCategories()
{
    // The limits of the number settings are written twice, in the title and as the last two
    // arguments of the IntNode, such as "(8~99)" with 8 and 99. Change both together, and remember
    // that the title is also the translation key.
    return nodes(
        CategoryNode::categoryNodeWithName(
            ZLocalized("General"),
            nodes(BoolNode::boolNodeWithName(ZLocalized("Activate on Dragging over Main Window"), ZKey::ActivateOnDragging),
                  BoolNode::boolNodeWithName(ZLocalized("Auto Show Dock in Full Screen"), ZKey::AutoShowDock),
                  BoolNode::boolNodeWithName(ZLocalized("Use Play-Panel in Full Screen"), ZKey::UsePlayPanel),
                  BoolNode::boolNodeWithName(ZLocalized("Floating Playlist"), ZKey::FloatingPlaylist),
                  BoolNode::boolNodeWithName(ZLocalized("Go to Beginning When Reopening Movie"),
                                             ZKey::GotoBegginingWhenReopenMovie),
                  BoolNode::boolNodeWithName(ZLocalized("Go to Beginning When Opening Subtitle"),
                                             ZKey::GotoBegginingWhenOpenSubtitle),
                  SelectNode::selectNodeWithName(ZLocalized("Movie Resize Center"), ZKey::MovieResizeCenter,
                                                 localizedTitles({"Title Center", "Title Left", "Title Right",
                                                                  "Bottom Center", "Bottom Left", "Bottom Right"})),
                  SelectNode::selectNodeWithName(ZLocalized("Window Resize Type"), ZKey::WindowResizeMode,
                                                 localizedTitles({"Free", "Adjust to Size", "Adjust to Width"})),
                  SelectNode::selectNodeWithName(ZLocalized("Dragging Action on Movie Area"), ZKey::ViewDragAction,
                                                 localizedTitles({"None", "Move Window", "Capture Movie"})))),
        CategoryNode::categoryNodeWithName(
            ZLocalized("Video"),
            nodes(SelectNode::selectNodeWithName(ZLocalized("Capture Format"), ZKey::CaptureFormat,
                                                 localizedTitles({"TIFF", "JPEG", "PNG", "BMP", "GIF"})),
                  BoolNode::boolNodeWithName(ZLocalized("Include Letter Box on Capture"), ZKey::IncludeLetterBoxOnCapture),
                  BoolNode::boolNodeWithName(ZLocalized("Use Fast Decoding"), ZKey::UseFastDecoding),
                  IntNode::intNodeWithName(marked("Video Queue Capacity (8~99)"), ZKey::VideoQueueCapacity, 8, 99))),
        CategoryNode::categoryNodeWithName(
            ZLocalized("Subtitle"),
            nodes(BoolNode::boolNodeWithName(marked("Use QuickTime/Perian Subtitles"), ZKey::UseQuickTimeSubtitles),
                  BoolNode::boolNodeWithName(marked("Auto-Load Embedded Subtitles in MKV"),
                                             ZKey::AutoLoadMKVEmbeddedSubtitles),
                  BoolNode::boolNodeWithName(marked("Replace New-Line with <BR> for SAMI"), ZKey::SubtitleReplaceNLWithBR),
                  StringNode::stringNodeWithName(marked("Default Subtitle Language Identifiers"),
                                                 ZKey::DefaultLanguageIdentifiers),
                  IntNode::intNodeWithName(marked("Auto Letter Box Height Max Lines (1~3)"),
                                           ZKey::AutoLetterBoxHeightMaxLines, 1, 3))),
        CategoryNode::categoryNodeWithName(
            ZLocalized("Full Screen Navigation"),
            nodes(StringNode::stringNodeWithName(ZLocalized("Default Navigation Path"), ZKey::FullNavPath),
                  BoolNode::boolNodeWithName(ZLocalized("Show Actual Path for Alias or Symbolic-Link"),
                                             ZKey::ShowActualPathForLink))));
}

}

// Builds the pane from top to bottom: the update row, the last-check label, the tabs and the
// legend. Stored values are put into the controls without being written back.
void PreferenceController::initAdvancedPane()
{
    _advancedPane = new QWidget;
    _advancedPane->setObjectName(QStringLiteral("_advancedPane"));
    // Made with the pane as its parent, the layout hands every widget added to it, directly or
    // through the nested row, to the pane, which then owns and deletes them.
    auto *layout = new QVBoxLayout(_advancedPane);

    auto *update = new QHBoxLayout;
    _updateCheckIntervalPopUpButton = new QComboBox;
    _updateCheckIntervalPopUpButton->setObjectName(QStringLiteral("_updateCheckIntervalPopUpButton"));
    // The first number is the stored value and the item's data, so the items can be reordered or
    // retitled without changing what a stored setting means.
    const std::pair<int, const char *> intervals[] = {{0, "Never"}, {1, "Daily"}, {2, "Weekly"}, {3, "Monthly"}};
    for (const auto &[tag, title] : intervals)
        _updateCheckIntervalPopUpButton->addItem(ZLocalized(title), tag);
    // findData() gives -1 for a stored number that is not in the list, and max() turns that into
    // the first item. A stored 7 would thus show "Never", while the setting itself stays 7 until
    // the user picks an item.
    _updateCheckIntervalPopUpButton->setCurrentIndex(
        std::max(0, _updateCheckIntervalPopUpButton->findData(int(_defaults.integerForKey(ZKey::UpdateCheckInterval)))));
    // activated is sent for the user's choice only, not for setCurrentIndex(), so selecting the
    // stored item in code never writes the setting.
    connect(_updateCheckIntervalPopUpButton, &QComboBox::activated, this, [this] {
        _defaults.setObject(_updateCheckIntervalPopUpButton->currentData(), ZKey::UpdateCheckInterval);
    });
    auto *checkNow = new QPushButton(ZLocalized("Check Now"));
    checkNow->setObjectName(QStringLiteral("checkUpdateNowButton"));
    // The handler only passes the request on. The label below gets its text from
    // updateLastUpdateCheckTimeTextField().
    connect(checkNow, &QPushButton::clicked, this, [this] { _appController->checkForUpdates(true); });
    update->addWidget(new QLabel(ZLocalized("Check for Updates:")));
    update->addWidget(_updateCheckIntervalPopUpButton);
    update->addWidget(checkNow);
    update->addStretch();
    layout->addLayout(update);
    _lastUpdateCheckTimeTextField = new QLabel;
    _lastUpdateCheckTimeTextField->setObjectName(QStringLiteral("_lastUpdateCheckTimeTextField"));
    layout->addWidget(_lastUpdateCheckTimeTextField);
    // Needs the label made just above, since the method writes to it without a null check.
    updateLastUpdateCheckTimeTextField();

    _advancedTabView = new QTabWidget;
    _advancedTabView->setObjectName(QStringLiteral("_advancedTabView"));
    auto *details = new QWidget;
    // This object name, not the translated tab title, is compared with the stored tab below, so
    // the match does not depend on the language.
    details->setObjectName(QStringLiteral("Details"));
    initDetails(details);
    // The codec-binding table is set up but its tab is never shown: the
    // pane keeps it hidden.
    auto *codecs = new QWidget(_advancedPane);
    // The parent is given in the constructor because this widget goes into no layout and no tab.
    // Without it nothing would own the widget.
    codecs->setObjectName(QStringLiteral("CodecBinding"));
    codecs->hide();
    // Still needed while the table is hidden: it creates the model that codecBindingModel()
    // returns and that codecBindingActions() reloads.
    initCodecBinding(codecs);
    _advancedTabView->addTab(details, ZLocalized("Details"));
    const QString storedTab = _defaults.stringForKey(ZKey::PrefsAdvancedTab);
    // The first tab is the fallback, and the loop only moves away from it on a match. An empty or
    // unknown stored name, or "CodecBinding", which is never added as a tab, leaves Details
    // selected.
    _advancedTabView->setCurrentIndex(0);
    for (int i = 0; i < _advancedTabView->count(); ++i)
        if (_advancedTabView->widget(i)->objectName() == storedTab)
            _advancedTabView->setCurrentIndex(i);
    _advancedTabView->setMinimumSize(560, 360);
    layout->addWidget(_advancedTabView);
    auto *legend = new QLabel(ZLocalized("* takes effect when the next movie opens."));
    // Disabled only to draw the text greyed; a label has no action to lose.
    legend->setEnabled(false);
    layout->addWidget(legend);
}

// Reads the time afresh from the defaults at each call, so it must be called again whenever the
// stored time changes.
void PreferenceController::updateLastUpdateCheckTimeTextField()
{
    // With no time stored, or a value that is no date, this is an invalid QDateTime. QLocale turns
    // that into an empty string, so the label shows just its "Last Check:" title.
    const QDateTime last = _defaults.objectForKey(ZKey::LastUpdateCheckTime).toDateTime();
    _lastUpdateCheckTimeTextField->setText(ZLocalized("Last Check:") + u' ' +
                                           QLocale().toString(last.toLocalTime(), QLocale::LongFormat));
}

// Joins the outline's model, view and value delegate. The model belongs to the controller and the
// view to the tab, because setModel() does not take ownership.
void PreferenceController::initDetails(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    _detailsModel = new DetailsOutlineModel(detailsCategories(), this);
    _detailsOutlineView = new QTreeView;
    _detailsOutlineView->setObjectName(QStringLiteral("_detailsOutlineView"));
    // The model must be set before the header and expandAll() calls below, since the columns and
    // rows they work on exist only once the view has it.
    _detailsOutlineView->setModel(_detailsModel);
    // The view does not take ownership of a delegate, so the view is passed as its parent to have
    // the two deleted together.
    _detailsOutlineView->setItemDelegateForColumn(DetailsOutlineModel::ValueColumn,
                                                  new DetailsValueDelegate(_detailsOutlineView));
    // The edit key is the only trigger left to the view itself. Mouse clicks go through
    // detailsOutlineViewAction(), which picks the cells that may open an editor.
    _detailsOutlineView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Lets the view measure one row and use its height for the rest, which holds only while no row
    // needs a different height.
    _detailsOutlineView->setUniformRowHeights(true);
    _detailsOutlineView->header()->setSectionResizeMode(DetailsOutlineModel::SettingColumn, QHeaderView::Stretch);
    // By default the last column of a tree view takes the spare width. Turned off, the value
    // column keeps its 170 pixels and the setting column stretches instead.
    _detailsOutlineView->header()->setStretchLastSection(false);
    _detailsOutlineView->header()->resizeSection(DetailsOutlineModel::ValueColumn, 170);
    _detailsOutlineView->expandAll();
    connect(_detailsOutlineView, &QTreeView::clicked, this, &PreferenceController::detailsOutlineViewAction);
    // The signal carries only the key. detailsValueChanged() reads the value back from the
    // defaults, so the model has to store it before it sends the signal.
    connect(_detailsModel, &DetailsOutlineModel::valueChanged, this, &PreferenceController::detailsValueChanged);
    layout->addWidget(_detailsOutlineView);
}

// The flag check leaves out category rows and other cells without an editor, for which edit()
// would only fail with a warning.
void PreferenceController::detailsOutlineViewAction(const QModelIndex &index)
{
    // One click into a value cell starts editing it.
    if (index.column() == DetailsOutlineModel::ValueColumn && (index.flags() & Qt::ItemIsEditable))
        _detailsOutlineView->edit(index);
}

// Passes a changed setting on to the object that holds a working copy of it. The value is already
// in the defaults, so a branch that finds no movie view loses nothing from the stored setting.
void PreferenceController::detailsValueChanged(const QString &key)
{
    if (key == QLatin1String(ZKey::ViewDragAction)) {
        // The QPointer becomes null when the view is destroyed, which can happen while this window
        // lives on, so each use tests it first.
        if (_movieView)
            _movieView->setViewDragAction(int(_defaults.integerForKey(key)));
    } else if (key == QLatin1String(ZKey::ActivateOnDragging)) {
        if (_movieView)
            _movieView->setActivateOnDragging(_defaults.boolForKey(key));
    } else if (key == QLatin1String(ZKey::CaptureFormat)) {
        if (_movieView)
            _movieView->setCaptureFormat(int(_defaults.integerForKey(key)));
    } else if (key == QLatin1String(ZKey::IncludeLetterBoxOnCapture)) {
        _appController->setIncludeLetterBoxOnCapture(_defaults.boolForKey(key));
    } else if (key == QLatin1String(ZKey::UseQuickTimeSubtitles)) {
        ZMovie_QuickTime::setUseQuickTimeSubtitles(_defaults.boolForKey(key));
    } else if (key == QLatin1String(ZKey::SubtitleReplaceNLWithBR)) {
        // Passes no value along: the call only tells the controller that its open subtitles were
        // read under the old setting.
        _appController->reopenSubtitles();
    } else if (key == QLatin1String(ZKey::AutoLetterBoxHeightMaxLines)) {
        if (_movieView)
            _movieView->setAutoLetterBoxHeightMaxLines(int(_defaults.integerForKey(key)));
    }
    // Every other key is read where it is used, at its next use.
}
