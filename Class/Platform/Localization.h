#pragma once
// Texts of the player part: the English phrase is the key, and the phrase
// itself is the answer where no translation exists (Qt's translation system).
#include <QString>

QString ZLocalized(const char *phrase);

// Installs the English texts of the player part (the texts of the keys that
// are no phrase, such as the codec descriptions), and over them the
// translation for the system's language when the resources hold one.
// Needs a QCoreApplication.
void installPlayerTranslation();
