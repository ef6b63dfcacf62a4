#include "Platform/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

constexpr char TranslationFolder[] = ":/translations";

// Installs the translation when it loads; later ones are asked first.
void install(QTranslator *translator, bool loaded)
{
    if (!loaded || !QCoreApplication::installTranslator(translator))
        delete translator;
}

}

QString ZLocalized(const char *phrase)
{
    return QCoreApplication::translate("Zelvik", phrase);
}

void installPlayerTranslation()
{
    // The English texts answer wherever the system's language has none.
    QObject *owner = QCoreApplication::instance();
    auto *english = new QTranslator(owner);
    const bool hasEnglish = english->load(QStringLiteral("zelvik_en"), TranslationFolder);
    const QString englishFile = english->filePath();
    install(english, hasEnglish);
    auto *local = new QTranslator(owner);
    const bool loaded = local->load(QLocale(), QStringLiteral("zelvik"), QStringLiteral("_"), TranslationFolder);
    install(local, loaded && local->filePath() != englishFile);
}
