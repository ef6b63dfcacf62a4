#pragma once
// Texts of the player part: the English phrase is the key, and the phrase
// itself is the answer where no translation exists (Qt's translation system).
#include <QString>

QString ZLocalized(const char *phrase);

// Installs the translation of the player part for the system's language,
// when the resources hold one. Needs a QCoreApplication.
void installPlayerTranslation();
