// The preferences' settings that make the open movie's subtitles read again:
// the encoding chosen in the subtitle pane, subtitles turned off and on, and
// the SAMI line-break setting of the advanced outline.
#include "Interface/DetailsOutlineModel.h"
#include "PreferencesTestFixture.h"
#include "Shared/TextEncodings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace {

// A SubRip file of one cue as ffmpeg writes it. Made before a movie opens:
// no process starts while the engine's threads run.
QString ffmpegSubRip(const QString &path, const QString &cue)
{
    // ffmpeg cannot read and write the same file, so the cue goes through a neighbouring file that
    // is removed afterwards. A failed run is reported but the path is returned all the same.
    const QString source = path + ".source";
    TestSupport::writeFileBytes(source, ("1\n00:00:00,500 --> 00:00:01,000\n" + cue + "\n").toUtf8());
    EXPECT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "srt", "-i", source, "-c:s", "srt", path}));
    QFile::remove(source);
    return path;
}

// Adds to the preferences fixture an open movie with a subtitle file. The tests change a setting
// through the window and then read the first cue back from the controller, so a new text proves
// that the file was read again.
class SubtitleReloadTest : public PreferencesTest {
protected:
    // Opens a clip whose current playlist item has the subtitle file.
    void openClipWithSubtitle(const QString &subtitlePath)
    {
        const QString movie = folder.filePath("inf0_reload_083000_0001_key.avi");
        ASSERT_TRUE(QFile::copy(clip("reload", 2), movie));
        setDisplayPlaylist({movie});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        // The subtitle file is assigned after the item has been opened, so it takes the explicit
        // reopening below to load it.
        controller->playlist().currentItem()->setSubtitleURLs({QUrl::fromLocalFile(subtitlePath)});
        controller->reopenSubtitles();
    }
    QString firstCue() const
    {
        // Gives a null string when subtitles are off, when none are loaded or when the first one
        // has no cues, so front() and itemAt(0) are reached only when they exist.
        if (!controller->subtitles() || controller->subtitles()->empty()
            || controller->subtitles()->front()->itemCount() == 0)
            return QString();
        return controller->subtitles()->front()->itemAt(0)->string()->string();
    }
    QAction *encodingItem(int encoding)
    {
        // A separator carries no data, and an empty QVariant reads as 0, so separators are skipped
        // lest they match an encoding numbered 0. The item returned still belongs to the menu.
        for (QAction *item : control<QPushButton>("_subtitleEncodingPopUpButton")->menu()->actions())
            if (!item->isSeparator() && item->data().toInt() == encoding)
                return item;
        return nullptr;
    }

    QTemporaryDir folder;
};

// "안녕하세요" in the Korean DOS encoding.
const QByteArray koreanHello("\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4");
// Spelled as UTF-8 bytes, so the expected text does not depend on how the compiler reads the
// source file.
const QString hello = QString::fromUtf8("\xec\x95\x88\xeb\x85\x95\xed\x95\x98\xec\x84\xb8\xec\x9a\x94");

}

TEST_F(SubtitleReloadTest, TheEncodingChosenInThePaneDecodesTheSubtitlesAgain)
{
    // Checks the decoder by itself first, so that a failure further down points to the reloading
    // and not to the conversion.
    ASSERT_EQ(TextEncodings::decode(koreanHello, TextEncodings::DOSKorean), hello);
    const QString path = folder.filePath("korean.srt");
    TestSupport::writeFileBytes(path, "1\n00:00:00,500 --> 00:00:01,000\n" + koreanHello + "\n");
    // Stored before the movie opens, so the first reading uses an encoding that does not fit the
    // file.
    defaults().setObject(TextEncodings::UTF8, ZKey::SubtitleEncoding);
    openClipWithSubtitle(path);
    EXPECT_NE(firstCue(), hello);

    show();
    QAction *korean = encodingItem(TextEncodings::DOSKorean);
    ASSERT_TRUE(korean);
    // Choosing the item has to do four things: store the encoding, put its title on the button,
    // tick the item and decode the file again.
    korean->trigger();
    EXPECT_EQ(defaults().integerForKey(ZKey::SubtitleEncoding), TextEncodings::DOSKorean);
    EXPECT_EQ(control<QPushButton>("_subtitleEncodingPopUpButton")->text(), korean->text());
    EXPECT_TRUE(korean->isChecked());
    EXPECT_EQ(firstCue(), hello);
    ASSERT_TRUE(window.movieView()->subtitle());
    // The view must hold the very object the controller now lists; otherwise it would go on
    // drawing the cues of the earlier reading.
    EXPECT_EQ(window.movieView()->subtitle(), controller->subtitles()->front());

    // Back to UTF-8: the same bytes no longer read as the greeting.
    encodingItem(TextEncodings::UTF8)->trigger();
    EXPECT_EQ(defaults().integerForKey(ZKey::SubtitleEncoding), TextEncodings::UTF8);
    EXPECT_NE(firstCue(), hello);
}

TEST_F(SubtitleReloadTest, SubtitlesTurnedOffAndOnInThePaneAreReadAgain)
{
    const QString path = ffmpegSubRip(folder.filePath("cues.srt"), "First cue");
    const QString changed = ffmpegSubRip(folder.filePath("changed.srt"), "Changed cue");
    openClipWithSubtitle(path);
    ASSERT_EQ(firstCue(), "First cue");
    show();
    auto *enable = control<QCheckBox>("_subtitleEnableButton");
    ASSERT_TRUE(enable->isChecked());

    enable->click();
    EXPECT_FALSE(defaults().boolForKey(ZKey::SubtitleEnable));
    // Off means no list at all, which is different from an empty list, and the view has to drop
    // its subtitle as well.
    EXPECT_EQ(controller->subtitles(), std::nullopt);
    EXPECT_FALSE(window.movieView()->subtitle());

    // The file changed meanwhile: turning them on reads it again.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(changed, path));
    enable->click();
    EXPECT_TRUE(defaults().boolForKey(ZKey::SubtitleEnable));
    EXPECT_EQ(firstCue(), "Changed cue");
    ASSERT_TRUE(window.movieView()->subtitle());
    EXPECT_TRUE(window.movieView()->subtitleVisible());
}

TEST_F(SubtitleReloadTest, TheSamiLineBreakSettingReadsTheCuesAgain)
{
    const QString path = folder.filePath("cues.smi");
    // The second SYNC holds only a blank, which in SAMI ends the first cue at 1000 ms. The bare
    // line break inside the first cue is what the setting acts on.
    TestSupport::writeFileBytes(path, "<SAMI><BODY><SYNC Start=500><P Class=ENCC>First line\nsecond line\n"
                    "<SYNC Start=1000><P Class=ENCC>&nbsp;</BODY></SAMI>\n");
    openClipWithSubtitle(path);
    // With the setting still at its default, the line break counts as ordinary white space and
    // joins the two lines with a blank.
    EXPECT_EQ(firstCue(), "First line second line");

    DetailsOutlineModel *model = show()->detailsModel();
    const QModelIndex replace = model->valueIndexForKey(ZKey::SubtitleReplaceNLWithBR);
    ASSERT_TRUE(replace.isValid());
    // On and then off again: the second case shows that the cues are read anew in both directions,
    // coming back to the text of the first reading.
    struct Case {
        Qt::CheckState state;
        const char *cue;
    } cases[] = {{Qt::Checked, "First line\nsecond line"}, {Qt::Unchecked, "First line second line"}};
    for (const Case &c : cases) {
        EXPECT_TRUE(model->setData(replace, c.state, Qt::CheckStateRole));
        EXPECT_EQ(defaults().boolForKey(ZKey::SubtitleReplaceNLWithBR), c.state == Qt::Checked);
        EXPECT_EQ(firstCue(), c.cue);
        ASSERT_TRUE(window.movieView()->subtitle());
        // As with the encoding, every new reading has to be handed on to the view, not only kept
        // by the controller.
        EXPECT_EQ(window.movieView()->subtitle(), controller->subtitles()->front());
    }
}
