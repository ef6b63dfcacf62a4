#pragma once
// The program's own modules (lib<name>.so): parts that link a library the
// launch does not need, loaded the first time they are used and kept
// loaded. They are looked for in the installed program's library folder
// (lib/zelvik beside its bin folder), then in the build's modules folder.

#include <QString>

// The module's function of that name, or null with the reason logged (at
// each asking) and given in *whyMissing: the loader's own words, which name
// the module and what it lacks.
void *moduleFunction(const char *module, const char *function, QString *whyMissing = nullptr);
