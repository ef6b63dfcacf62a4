#pragma once
// Work that no one waits for from one moment to the next (reading a folder,
// searching a movie for its script, saving the settings) runs below the
// window's thread and the playback: on a machine of few processors the
// window would otherwise wait for one while it runs.

// Lowers the calling thread's priority below that of the thread that started
// it (and so that of the threads it starts).
void lowerThreadPriorityForBackgroundWork();
