#pragma once
// The program's own modules (lib<name>.so): parts that link a library the
// launch does not need, loaded the first time they are used and kept
// loaded. They are looked for in the installed program's library folder
// (lib/zelvik beside its bin folder), then in the build's modules folder.

// The module's function of that name, or null with the reason logged (at
// each asking).
void *moduleFunction(const char *module, const char *function);
