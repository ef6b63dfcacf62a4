// The preferences window through the controller: pane switching, the
// general and video panes' settings and what they reach, the codec-binding
// table, the subtitle pane's automatic size and masks, and the outline.
#include "Interface/CodecBindingTableModel.h"
#include "Interface/DetailsOutlineModel.h"
#include "Interface/WindowLevel.h"
#include "Platform/Localization.h"
#include "PreferencesTestFixture.h"
#include "Shared/ZelvikDefaults.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/SubtitleAttributes.h"
#include "View/ZMovieView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

TEST_F(PreferencesTest, PaneSwitchKeepsTheTopEdgeAndTheCentre)
{
    PreferenceController *prefs = show();
    EXPECT_EQ(prefs->selectedPaneIdentifier(), "PreferenceGeneral");
    // The frame, which a window manager draws around the window, is what
    // moves and what keeps its top edge; without one it is the window.
    prefs->move(300, 200);
    // The move is only a request to the window system, so the test waits for it to land; the loop
    // below takes its first reference rectangle from this place.
    ASSERT_TRUE(waitFor([&] { return prefs->frameGeometry().topLeft() == QPoint(300, 200); }))
        << prefs->frameGeometry().x() << "," << prefs->frameGeometry().y();
    // The walk starts from the general pane and ends there, so each of the five panes is both left
    // and entered, and the title checked after the loop has to be the general one again.
    const char *const order[] = {"PreferenceAudio", "PreferenceAdvanced", "PreferenceVideo", "PreferenceSubtitle",
                                 "PreferenceGeneral"};
    for (const char *identifier : order) {
        // Measured afresh on each round, so the one pixel of tolerance covers a single switch and
        // is not spent on the rounding of earlier ones.
        const QRect before = prefs->frameGeometry();
        choosePane(prefs, identifier);
        QWidget *pane = prefs->pane(identifier);
        ASSERT_TRUE(waitFor([&] { return prefs->contentView()->size() == pane->size(); })) << identifier;
        // A window manager answers the move and the resize on its own time:
        // the frame is looked at once it stands where the window was asked to.
        const auto keptTopAndCentre = [&] {
            const QRect now = prefs->frameGeometry();
            // QRect::center() works in whole pixels, so two widths that differ by an odd number
            // cannot share an exact centre; hence the one pixel of play. The top edge has no such
            // rounding and must match exactly.
            return now.top() == before.top() && std::abs(now.center().x() - before.center().x()) <= 1;
        };
        // The result is dropped on purpose: when the wait runs out, the expectations below fail
        // with the actual coordinates and the name of the pane.
        waitFor(keptTopAndCentre, 5000);
        const QRect after = prefs->frameGeometry();
        EXPECT_EQ(after.top(), before.top()) << identifier;
        EXPECT_LE(std::abs(after.center().x() - before.center().x()), 1) << identifier;
        EXPECT_EQ(prefs->contentView()->size(), pane->size()) << identifier;
        EXPECT_TRUE(pane->isVisible());
        // Each switch writes the identifier to the defaults at once, without the window being
        // closed.
        EXPECT_EQ(defaults().stringForKey(ZKey::PreferencePane), identifier);
    }
    EXPECT_EQ(prefs->windowTitle(), "General");
}

TEST_F(PreferencesTest, TheLastPaneIsRemembered)
{
    struct Case {
        const char *stored;
        const char *shown;
    } cases[] = {{"", "PreferenceGeneral"}, {"PreferenceAudio", "PreferenceAudio"}, {"Elsewhere", "PreferenceGeneral"}};
    // An empty identifier and one that names no pane both fall back to the general pane; a known
    // one is taken as it stands.
    for (const Case &c : cases) {
        defaults().setObject(QString(c.stored), ZKey::PreferencePane);
        // A new controller for each case, because the stored pane is picked up during
        // construction; the window is never shown here.
        PreferenceController prefs(controller.get(), &window);
        EXPECT_EQ(prefs.selectedPaneIdentifier(), QString(c.shown)) << c.stored;
        // isVisible() would be false for every child of a window that is not shown. isVisibleTo()
        // asks whether the pane would appear once the window does.
        EXPECT_TRUE(prefs.pane(c.shown)->isVisibleTo(&prefs)) << c.stored;
    }
}

TEST_F(PreferencesTest, TheWindowOpensWhereItWasLastLeft)
{
    PreferenceController *prefs = show();
    prefs->move(260, 170);
    ASSERT_TRUE(waitFor([&] { return prefs->frameGeometry().topLeft() == QPoint(260, 170); }));
    prefs->close();
    PreferenceController again(controller.get(), &window);
    EXPECT_TRUE(again.restoreSavedFrame());
    // For a top-level window pos() is the corner of the frame, the same point as
    // frameGeometry().topLeft() waited for above.
    EXPECT_EQ(again.pos(), QPoint(260, 170));

    // A place off every screen, or none, is not taken.
    for (const QVariant &stored : {QVariant(QVariantList{-5000, -5000}), QVariant(QVariantList{"a", 3}), QVariant()}) {
        // The three values are a corner far off the screens, a list whose first entry is no
        // number, and an empty QVariant. In each case the return value has to say that no saved
        // place was used.
        defaults().setObject(stored, ZKey::PreferencesWindowFrame);
        PreferenceController other(controller.get(), &window);
        EXPECT_FALSE(other.restoreSavedFrame()) << stored.toString().toStdString();
    }
}

TEST_F(PreferencesTest, SeekIntervalReachesTheControlMenuTitles)
{
    QMenu controlMenu;
    // Three pairs of backward and forward items. The neighbours of the pair under test are there
    // to show that a change of one interval leaves the other titles alone.
    for (const int tag : {-10, 10, -20, 20, -30, 30}) {
        QAction *item = controlMenu.addAction(QStringLiteral("seek %1").arg(tag));
        // The items carry their command and tag as dynamic properties, while their texts are
        // placeholders, so a title written by the controller stands out in the comparison.
        item->setProperty("action", QStringLiteral("seekAction"));
        item->setProperty("tag", tag);
    }
    controller->setControlMenu(&controlMenu);
    show();
    // Setting the value emits the same change signal as an edit by hand, so the default, the
    // controller's interval and the menu titles all have to follow without a further call.
    control<QDoubleSpinBox>("_seekInterval1TextField")->setValue(90);
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::SeekInterval1), 90);
    EXPECT_FLOAT_EQ(controller->seekInterval(1), 90);
    QStringList titles;
    for (QAction *item : controlMenu.actions())
        if (item->property("action").toString() == "seekAction")
            titles << item->text();
    // Interval 1 belongs to the pair tagged -20 and 20, not to -10 and 10: the sign picks Backward
    // or Forward, and 90 comes from the field.
    EXPECT_EQ(titles, QStringList({"seek -10", "seek 10", "Backward 90 sec.", "Forward 90 sec.", "seek -30", "seek 30"}));
    // The menu is a local of this test while the controller belongs to the fixture and outlives
    // it, so the controller has to let go of the menu before it is destroyed.
    controller->setControlMenu(nullptr);
}

// Ticked in the preferences, keeping on top takes the preferences window to
// the main window's level with it, shown where it was, in front.
TEST_F(PreferencesTest, KeepOnTopTakesThePreferencesWindowAlong)
{
    PreferenceController *prefs = show();
    prefs->activateWindow();
    // Qt hides a window whose flags are changed until it is shown again, and it may come back
    // elsewhere. The corner is noted here to compare after the level has changed.
    const QPoint corner = prefs->pos();
    auto *onTop = control<QCheckBox>("_alwaysOnTopButton");
    onTop->click();
    EXPECT_EQ(WindowLevel::stacking(&window), WindowLevel::Stacking::Above);
    EXPECT_EQ(WindowLevel::stacking(prefs), WindowLevel::Stacking::Above);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->pos(), corner);
    onTop->click();
    EXPECT_EQ(WindowLevel::stacking(&window), WindowLevel::Stacking::Normal);
    EXPECT_EQ(WindowLevel::stacking(prefs), WindowLevel::Stacking::Normal);
    EXPECT_TRUE(prefs->isVisible());
}

TEST_F(PreferencesTest, DependentBoxesFollowTheirMasterAndKeepTheirValues)
{
    // Stored before show(), so that the boxes come up ticked and the first click on a master turns
    // it off.
    defaults().setObject(true, ZKey::AlwaysOnTop);
    defaults().setObject(true, ZKey::AlwaysOnTopOnPlaying);
    defaults().setObject(true, ZKey::FullNavUse);
    defaults().setObject(true, ZKey::FullNavOnStartup);
    show();
    auto *onTop = control<QCheckBox>("_alwaysOnTopButton");
    auto *onPlaying = control<QCheckBox>("_alwaysOnTopOnPlayingButton");
    EXPECT_TRUE(onPlaying->isEnabled());
    onTop->click();
    EXPECT_FALSE(defaults().boolForKey(ZKey::AlwaysOnTop));
    EXPECT_FALSE(onPlaying->isEnabled());
    // Turning the master off only disables the dependent box; its stored value stays true, ready
    // for when the master is turned on again.
    EXPECT_TRUE(defaults().boolForKey(ZKey::AlwaysOnTopOnPlaying));

    control<QCheckBox>("_fullNavUseButton")->click();
    EXPECT_FALSE(defaults().boolForKey(ZKey::FullNavUse));
    for (const char *name : {"_fullNavOnStartupButton", "_showiTunesMoviesButton", "_showiTunesPodcastsButton",
                             "_showiTunesTVShowsButton"})
        EXPECT_FALSE(control<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_TRUE(defaults().boolForKey(ZKey::FullNavOnStartup));
    // click() does nothing on a disabled button, but setChecked() still toggles it. This shows
    // that the box writes its setting even while its master is off.
    control<QCheckBox>("_showiTunesPodcastsButton")->setChecked(true);
    EXPECT_TRUE(defaults().boolForKey(ZKey::FullNavShowiTunesPodcasts));
}

TEST_F(PreferencesTest, UnderScanIsCutToOneDecimal)
{
    show();
    auto *slider = control<QSlider>("_fullScreenUnderScanSlider");
    struct Case {
        int position;  // hundredths of a per cent
        float stored;
    } cases[] = {{1237, 12.3f}, {1299, 12.9f}, {29, 0.2f}, {0, 0.0f}};
    // The value is cut, not rounded: 1299 is 12.99 per cent and is stored as 12.9, where rounding
    // would give 13.0. Zero comes last because a slider sends no change signal when it is set to
    // the value it already has.
    for (const Case &c : cases) {
        slider->setValue(c.position);
        EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::FullScreenUnderScan), c.stored) << c.position;
    }
}

TEST_F(PreferencesTest, TheAdvancedPaneShowsOnlyItsDetailsTab)
{
    PreferenceController *prefs = show();
    choosePane(prefs, "PreferenceAdvanced");
    auto *tabs = control<QTabWidget>("_advancedTabView");
    ASSERT_TRUE(tabs);
    // The tab view has to be on screen first; otherwise the check below that the codec table is
    // not visible would pass whatever the pane contains.
    ASSERT_TRUE(waitFor([&] { return tabs->isVisible(); }));
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Details");
    // The table is still found by its name, so the control exists; it is merely not shown.
    EXPECT_FALSE(control<QWidget>("_codecBindingTableView")->isVisible());
}

TEST_F(PreferencesTest, CodecTableBulkCommands)
{
    show();
    CodecBindingTableModel *model = controller->preferenceController()->codecBindingModel();
    ASSERT_EQ(model->rowCount(), 50);
    EXPECT_EQ(model->codecIdAtRow(0), 1);
    EXPECT_EQ(model->codecIdAtRow(49), 0);
    // A sample of the 50 rows, among them the first id, 1, and the last, 0. The columns of the
    // case table below follow this order.
    const int sampleIds[] = {1, 10, 100, 130, 181, 200, 301, 610, 9070, 0};
    // Decoder 1 is the one titled FFmpeg, as the end of this test shows. Tags 1 and 0 set every
    // sample to one decoder, and tags 2 and 3 are each other's opposite. Tag 4 is a mixture that
    // writes both values: after tag 3 it takes id 130 from 1 to 0 and id 200 from 0 to 1.
    struct Case {
        int tag;
        std::array<int, 10> decoders;  // of the sample ids, after the command
    } cases[] = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {2, {1, 1, 0, 0, 0, 1, 1, 1, 1, 1}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
        {4, {0, 0, 1, 0, 1, 1, 0, 0, 1, 1}},
    };
    // Looks the row up by codec id, so the samples do not depend on row order. An id that is not
    // in the table gives -1, which equals no expected decoder and so fails the case. The edit role
    // returns the decoder's number, the display role its title.
    auto decoderOf = [&](int codecId) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->codecIdAtRow(row) == codecId)
                return model->data(model->index(row, CodecBindingTableModel::DecoderColumn), Qt::EditRole).toInt();
        return -1;
    };
    for (const Case &c : cases) {
        controller->preferenceController()->codecBindingActions(c.tag);
        for (size_t i = 0; i < std::size(sampleIds); ++i)
            EXPECT_EQ(decoderOf(sampleIds[i]), c.decoders[i]) << "tag " << c.tag << " id " << sampleIds[i];
    }
    // After the last command, tag 4, the binding has no user value; the single edit further down
    // is what creates one.
    EXPECT_FALSE(defaults().hasUserValue(ZKey::DefaultCodecBinding));

    // Every row shows its description, none its lookup key.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString description =
            model->data(model->index(row, CodecBindingTableModel::DescriptionColumn)).toString();
        EXPECT_FALSE(description.isEmpty() || description.endsWith("DESC.")) << row << description.toStdString();
    }
    EXPECT_EQ(model->data(model->index(0, CodecBindingTableModel::DescriptionColumn)).toString(), "MPEG-1 Video");

    // The row number is fixed, so the id is asserted before anything is edited. Tag 4 left id 301
    // at decoder 0, which makes the edit to 1 a real change.
    const int avc1Row = 24;
    ASSERT_EQ(model->codecIdAtRow(avc1Row), 301);
    EXPECT_EQ(model->data(model->index(avc1Row, CodecBindingTableModel::CodecColumn)).toString(), "AVC1");
    EXPECT_TRUE(model->setData(model->index(avc1Row, CodecBindingTableModel::DecoderColumn), 1));
    // The dictionary is keyed by the codec id written as a string, not by the row.
    EXPECT_EQ(defaults().dictionaryForKey(ZKey::DefaultCodecBinding).value("301").toInt(), 1);
    EXPECT_EQ(model->data(model->index(avc1Row, CodecBindingTableModel::DecoderColumn)).toString(), "FFmpeg");
}

TEST_F(PreferencesTest, AutomaticFontSizeFitsTheCharactersAndFollowsTheMargin)
{
    // Font and margin are fixed before the window is shown, so that the test can repeat the
    // measurement over the full width of 640.
    defaults().setObject(QStringLiteral("DejaVu Sans"), ZKey::SubtitleFontName);
    defaults().setObject(0.0f, ZKey::SubtitleHMargin);
    PreferenceController *prefs = show();
    // Works out the answer independently: it raises the pixel size until the row of W's is wider
    // than the space and takes the size before that. Starting at 10 makes 9 the smallest answer,
    // given when even size 10 is too wide.
    auto expected = [](int chars, double available) {
        const QString text = QString("W").repeated(chars);
        for (int size = 10;; ++size) {
            QFont font("DejaVu Sans");
            font.setPixelSize(size);
            if (QFontMetricsF(font).boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignLeft, text).width() > available)
                return std::max(size - 1, 9);
        }
    };
    // The test character is the widest Latin letter: the registered 26 per
    // line give about the registered size.
    EXPECT_EQ(ZLocalized("SubtitleTestChar"), "W");
    EXPECT_EQ(prefs->fontSizeForAutoFontSizeChars(2), expected(2, 640));
    EXPECT_EQ(prefs->fontSizeForAutoFontSizeChars(26), expected(26, 640));
    // 640 divided by 26 leaves about 24.6 for each letter, and a W in this font is nearly as wide
    // as its pixel size, hence a size near 24.
    EXPECT_NEAR(prefs->fontSizeForAutoFontSizeChars(26), 24, 2);
    // 80 letters leave 8 each, too little for a W at size 10, so the lower limit of 9 is returned.
    EXPECT_EQ(prefs->fontSizeForAutoFontSizeChars(80), 9);

    // Stored before the box is ticked, because the tick computes the size at once from this count.
    defaults().setObject(5, ZKey::SubtitleAutoFontSizeChars);
    control<QCheckBox>("_subtitleAutoFontSizeButton")->click();
    EXPECT_TRUE(defaults().boolForKey(ZKey::SubtitleAutoFontSize));
    const float atNoMargin = defaults().floatForKey(ZKey::SubtitleFontSize);
    EXPECT_EQ(atNoMargin, expected(5, 640));
    // A margin of 10 per cent on both sides leaves 512 points.
    control<QSlider>("_subtitleHMarginSlider")->setValue(100);
    // The slider counts tenths of a per cent, so position 100 is stored as 10. Moving it also has
    // to recompute the font size, as the next lines check.
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::SubtitleHMargin), 10);
    const float atMargin = defaults().floatForKey(ZKey::SubtitleFontSize);
    EXPECT_EQ(atMargin, expected(5, 512));
    EXPECT_LT(atMargin, atNoMargin);
    SubtitleAttributes shown;
    // The mask names the attributes wanted from the view and has to be set before the call.
    shown.mask = SubtitleAttributes::FontMask;
    window.movieView()->getSubtitleAttributes(shown);
    EXPECT_FLOAT_EQ(shown.fontSize, atMargin);

    // A font chosen while the size is automatic keeps the computed size.
    prefs->changeFont(QFont("DejaVu Serif", 40));
    // Only the family of the chosen font is taken; its size of 40 gives way to the computed one.
    EXPECT_EQ(defaults().stringForKey(ZKey::SubtitleFontName), "DejaVu Serif");
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::SubtitleFontSize), atMargin);
    EXPECT_FALSE(control<QSpinBox>("_subtitleAutoFontSizeTextField")->isReadOnly());
}

TEST_F(PreferencesTest, StyleSlidersWriteRoundedValuesWithTheirMask)
{
    show();
    // The slider counts hundredths, and here the value is rounded to one decimal: 2.47 becomes
    // 2.5, where the under-scan setting would be cut to 2.4.
    control<QSlider>("_subtitleStrokeWidthSlider")->setValue(247);
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::SubtitleStrokeWidth), 2.5f);
    SubtitleAttributes shown;
    shown.mask = SubtitleAttributes::StrokeWidthMask;
    window.movieView()->getSubtitleAttributes(shown);
    // The renderer keeps the outline width as its stroke-and-fill attribute.
    EXPECT_FLOAT_EQ(shown.strokeWidth, -2.5f);

    control<QSlider>("_subtitleTextOpacitySlider")->setValue(40);
    // The colour comes back as an optional, so its presence is asserted before it is dereferenced.
    const std::optional<QColor> text = ZDefaults::colorForKey(ZKey::SubtitleTextColor);
    ASSERT_TRUE(text);
    // Position 40 means 40 per cent. The tolerance allows for an alpha held in whole steps; with 8
    // bits one step is about 0.004.
    EXPECT_NEAR(text->alphaF(), 0.4, 0.01);
    shown.mask = SubtitleAttributes::TextColorMask;
    window.movieView()->getSubtitleAttributes(shown);
    EXPECT_NEAR(shown.textColor.alphaF(), 0.4, 0.01);
}

TEST_F(PreferencesTest, OutlineRefusesNumbersOutOfRangeAndAppliesItsKeys)
{
    PreferenceController *prefs = show();
    DetailsOutlineModel *model = prefs->detailsModel();
    // The top level holds four groups, and the settings are their children. A setting added to a
    // group changes the matching count below.
    ASSERT_EQ(model->rowCount(), 4);
    const int rows[] = {9, 4, 5, 2};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->rowCount(model->index(c, 0)), rows[c]);

    const QModelIndex capacity = model->valueIndexForKey(ZKey::VideoQueueCapacity);
    ASSERT_TRUE(capacity.isValid());
    // The refused entries come first, so the stored value must still be the initial 8 after each
    // of them. 99 is taken while 120 is not, and text that is no number is refused like one out of
    // range.
    struct Case {
        const char *typed;
        bool taken;
        int stored;
    } cases[] = {{"120", false, 8}, {"7", false, 8}, {"x", false, 8}, {"50", true, 50}, {"99", true, 99}};
    for (const Case &c : cases) {
        EXPECT_EQ(model->setData(capacity, QString(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(defaults().integerForKey(ZKey::VideoQueueCapacity), c.stored) << c.typed;
    }

    const QModelIndex drag = model->valueIndexForKey(ZKey::ViewDragAction);
    // One edit has to reach both the defaults and the running movie view, which are checked
    // separately.
    EXPECT_TRUE(model->setData(drag, 2));
    EXPECT_EQ(defaults().integerForKey(ZKey::ViewDragAction), 2);
    EXPECT_EQ(window.movieView()->viewDragAction(), 2);
    // The cell is edited with the number of the choice but displays its title.
    EXPECT_EQ(model->data(drag).toString(), "Capture Movie");

    const QModelIndex capture = model->valueIndexForKey(ZKey::CaptureFormat);
    EXPECT_TRUE(model->setData(capture, 1));
    EXPECT_EQ(window.movieView()->captureFormat(), 1);

    const QModelIndex activate = model->valueIndexForKey(ZKey::ActivateOnDragging);
    ASSERT_TRUE(activate.isValid());
    // The present state is read first and then reversed, so the check does not depend on the
    // default and cannot pass without a change.
    const bool activates = window.movieView()->activateOnDragging();
    EXPECT_TRUE(model->setData(activate, activates ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(window.movieView()->activateOnDragging(), !activates);

    const QModelIndex fast = model->valueIndexForKey(ZKey::UseFastDecoding);
    EXPECT_TRUE(model->setData(fast, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(defaults().boolForKey(ZKey::UseFastDecoding));
}

TEST_F(PreferencesTest, OneClickStartsEditingAValue)
{
    PreferenceController *prefs = show();
    choosePane(prefs, "PreferenceAdvanced");
    QTreeView *view = prefs->detailsOutlineView();
    const QModelIndex capacity = prefs->detailsModel()->valueIndexForKey(ZKey::VideoQueueCapacity);
    // The row has to lie inside the viewport, since the click is aimed at the centre of its visual
    // rectangle.
    view->scrollTo(capacity);
    ASSERT_TRUE(waitFor([&] { return view->isVisible(); }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(capacity).center());
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(capacity));
    // The editor may appear only after further events, so it is looked for until it exists. An
    // item view makes its editors children of the viewport, which is why the search starts there.
    ASSERT_TRUE(waitFor([&] {
        editor = view->viewport()->findChild<QLineEdit *>();
        return editor != nullptr;
    }));
    // The old value is selected as a whole, so typing replaces it instead of adding digits to it.
    EXPECT_EQ(editor->selectedText(), "8");
    // The field refuses what lies outside the range.
    editor->setText("120");
    // setText() puts in text that typing might not be able to enter; hasAcceptableInput() then
    // asks the field's own validation about it.
    EXPECT_FALSE(editor->hasAcceptableInput());
}
