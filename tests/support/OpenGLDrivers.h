#pragma once
// Mesa unloads its OpenGL driver when the display closes, before
// LeakSanitizer reports the driver's exit-time allocations; the report then
// names no module and the suppressions cannot match it. Pinning the drivers
// that were loaded keeps their names in the report. The test programs call
// it once, at exit.
void keepOpenGLDriversLoaded();
