/*
 * Checks the translated text tables and the lookup that reads them. The first test loads the table
 * of each language code from the program's resources and compares its keys with kTextKeys, the
 * reference list for all six. The second pins which code stands for which table and language. The
 * third drives the shared manager through valid and invalid codes; since that manager outlives a
 * test, a LanguageScope puts the former code back.
 */
#include "Dashcam/TRLanguageManager.h"

#include "Platform/PropertyList.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QStringList kTextKeys{
    "msg_no_file_is_currently_played", "msg_currently_playing_video_file", "msg_set_up_the_path_by_clicking",
    "msg_path_cannot_be_changes", "msg_file_may_be_deleted", "ok", "cancel", "save", "reset",
    "setup_front_camera", "setup_rear_camera", "viewer_conf", "cam_conf", "print", "capture", "file_list",
    "map", "manually_file", "event_file", "parking_file", "full_screen", "horizontal", "vertical",
    "setup_volume", "play_prev", "back_sec", "play", "stop_playback", "forward_sec", "play_next",
    "change_speed", "setup_jpeg", "setup_lang", "setup_play_mode", "setup_ch1", "setup_ch2", "setup_repeat",
    "yes", "no", "setup_always_top", "setup_video_reverse", "setup_vertical", "setup_horizontal",
    "setup_video_adj", "setup_brightness", "setup_contrast", "setup_chroma", "setup_version", "setup_dll",
    "setup_cpu", "setup_device", "setup_model", "basic_set", "system_set", "mode_setting", "f_video_qty",
    "r_video_qty", "motion_det_sen", "d_mode_gs", "p_mode_gs", "audio_guide_vol", "audio_recording_vol",
    "osd", "speed_unit", "led_video_output", "cut_off_volt", "record_ch", "apply_time_conf", "time_conf",
    "camera_setting", "brightness", "adjust_folder_ratio_of_sd_card", "some_file_may_be", "std_time_zone",
    "daylight_saving_time", "reset_sensor", "manual", "event", "low", "medium", "high", "not_in_use", "use",
};

// Restores the shared language after a test.
struct LanguageScope {
    // Read when the scope is constructed, so the scope has to be declared before the test's first
    // setSelectLangCode.
    int32_t saved = TRLanguageManager::sharedInstance().getSelectLangCode();
    ~LanguageScope() { TRLanguageManager::sharedInstance().setSelectLangCode(saved); }
};

}

TEST(TRLanguageManager, EveryTableHoldsExactlyTheTextKeys)
{
    const QSet<QString> expected(kTextKeys.begin(), kTextKeys.end());
    // The set drops duplicates, so 83 fails both for a key listed twice and for one added or
    // removed. A new text needs its key here, this count raised and an entry in all six tables.
    ASSERT_EQ(expected.size(), 83);
    for (int32_t code = 0; code <= 5; ++code) {
        const QString name = TRLanguageManager::resourceNameForCode(code);
        ZError error;
        const auto root = PropertyList::read(":/" + name + ".plist", &error);
        // A fatal check, because root is dereferenced on the next line. Code 0, for example, reads
        // ":/TR_Kor.plist".
        ASSERT_TRUE(root) << name.toStdString() << ": " << error.description.toStdString();
        const QVariantMap table = root->toMap();
        const QStringList keys = table.keys();
        // Comparing sets catches a missing key as well as a surplus one, whatever their order.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), expected) << name.toStdString();
        for (auto it = table.begin(); it != table.end(); ++it) {
            // Checked apart from the text, as toString() would also turn a number into a non-empty
            // string.
            EXPECT_EQ(it->typeId(), QMetaType::QString) << name.toStdString() << " " << it.key().toStdString();
            EXPECT_FALSE(it->toString().trimmed().isEmpty()) << name.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST(TRLanguageManager, CodesNameTheSixTables)
{
    const char *const names[] = {"TR_Kor", "TR_Eng", "TR_Fre", "TR_Jap", "TR_Chi", "TR_Spn"};
    const char *const languages[] = {"Korean", "English", "French", "Japanese", "Chinese", "Spanish"};
    for (int32_t code = 0; code <= 5; ++code) {
        EXPECT_EQ(TRLanguageManager::resourceNameForCode(code), names[code]);
        EXPECT_EQ(TRLanguageManager::languageNameForCode(code), languages[code]);
    }
    // 6 and -1 lie just outside the range 0 to 5 on either side and give empty names.
    EXPECT_TRUE(TRLanguageManager::resourceNameForCode(6).isEmpty());
    EXPECT_TRUE(TRLanguageManager::languageNameForCode(-1).isEmpty());
}

TEST(TRLanguageManager, LookupFollowsTheCodeAndFallsBackToEnglishThenTheKey)
{
    LanguageScope scope;
    TRLanguageManager &manager = TRLanguageManager::sharedInstance();
    // The last three codes have no table, so "cancel" comes out in English for them.
    const struct {
        int32_t code;
        QString cancel;
    } cases[] = {{0, "취소"}, {1, "Cancel"}, {2, "Annuler"}, {3, "キャンセル"}, {4, "取消"}, {5, "Cancelar"},
                 {6, "Cancel"}, {-1, "Cancel"}, {1000, "Cancel"}};
    for (const auto &c : cases) {
        manager.setSelectLangCode(c.code);
        // The code is kept as it was set, even 1000; the fallback happens in the lookup and not in
        // the setter.
        EXPECT_EQ(manager.getSelectLangCode(), c.code);
        EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("cancel"), c.cancel) << c.code;
        // A key found in no table comes back as its own text.
        EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("no_such_key"), "no_such_key") << c.code;
    }
}
