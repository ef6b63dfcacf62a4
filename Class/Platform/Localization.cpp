#include "Platform/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QString ZLocalized(const char *phrase)
{
    return QCoreApplication::translate("Zelvik", phrase);
}

void installPlayerTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), "zelvik", "_", ":/translations"))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
