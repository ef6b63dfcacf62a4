#pragma once
// The language of the dashcam texts and their lookup in the six string
// tables (":/TR_Kor.plist" ... ":/TR_Spn.plist", one XML property list per
// language). Codes: 0 Korean, 1 English, 2 French, 3 Japanese, 4 Chinese,
// 5 Spanish. Main thread only.
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <cstdint>

class TRLanguageManager {
public:
    static constexpr int32_t kEnglish = 1;

    // The one instance, made on first use with code 0 (Korean).
    static TRLanguageManager &sharedInstance();

    int32_t getSelectLangCode() const { return mSelectLangCode; }
    void setSelectLangCode(int32_t code) { mSelectLangCode = code; }

    // The text of the key in the current language. A code outside 0 to 5, a
    // missing table or a missing key falls back to the English text, and
    // where English has none either, to the key itself.
    QString userLanguageStringForStringTableWithKey(const QString &key) const;

    // "TR_Kor" ... "TR_Spn" for the codes 0 to 5, empty for any other code.
    static QString resourceNameForCode(int32_t code);
    // The language's English name ("Korean" ... "Spanish"), empty for any
    // other code.
    static QString languageNameForCode(int32_t code);

private:
    TRLanguageManager() = default;
    // The table of a language, read once; empty when it cannot be read.
    const QVariantMap &table(int32_t code) const;

    int32_t mSelectLangCode = 0;
    mutable QHash<int32_t, QVariantMap> mTables;
};
