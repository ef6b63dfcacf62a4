/*
 * Looks up dashcam texts by key. A lookup first settles on a usable language code, then asks for
 * that language's table, which is read from its resource on first need and kept for the life of
 * the single instance.
 */
#include "Dashcam/TRLanguageManager.h"

#include "Platform/PropertyList.h"
#include "Platform/SystemLog.h"

#include <array>

namespace {

struct Language {
    const char *resourceName;
    const char *name;
};

// The position in this array is the language code, so the order must not change: kEnglish = 1
// relies on English being second.
constexpr std::array<Language, 6> kLanguages{{
    {"TR_Kor", "Korean"},
    {"TR_Eng", "English"},
    {"TR_Fre", "French"},
    {"TR_Jap", "Japanese"},
    {"TR_Chi", "Chinese"},
    {"TR_Spn", "Spanish"},
}};

bool isValidCode(int32_t code)
{
    return code >= 0 && code < int32_t(kLanguages.size());
}

}

TRLanguageManager &TRLanguageManager::sharedInstance()
{
    static TRLanguageManager instance;
    return instance;
}

QString TRLanguageManager::resourceNameForCode(int32_t code)
{
    return isValidCode(code) ? QString::fromLatin1(kLanguages[code].resourceName) : QString();
}

QString TRLanguageManager::languageNameForCode(int32_t code)
{
    return isValidCode(code) ? QString::fromLatin1(kLanguages[code].name) : QString();
}

const QVariantMap &TRLanguageManager::table(int32_t code) const
{
    auto found = mTables.find(code);
    if (found == mTables.end()) {
        QVariantMap table;
        ZError error;
        const QString path = ":/" + resourceNameForCode(code) + ".plist";
        if (const auto root = PropertyList::read(path, &error); root && root->typeId() == QMetaType::QVariantMap)
            table = root->toMap();
        else
            zLogLine(QStringLiteral("String table %1 unreadable: %2").arg(path, error.description));
        // A failed read stores an empty table too, so the file is tried and the failure logged
        // just once per language.
        found = mTables.insert(code, table);
    }
    // The reference points into the hash, and a later insert may move it, so use it before asking
    // for another table.
    return *found;
}

QString TRLanguageManager::userLanguageStringForStringTableWithKey(const QString &key) const
{
    // The setter stores any code unchecked, so the check is here: 7 becomes 1.
    const int32_t code = isValidCode(mSelectLangCode) ? mSelectLangCode : kEnglish;
    for (const int32_t tableCode : {code, kEnglish}) {
        const QVariant text = table(tableCode).value(key);
        if (text.typeId() == QMetaType::QString)
            return text.toString();
    }
    return key;
}
