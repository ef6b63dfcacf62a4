#pragma once
// The leak check of a test program, run when its tests are done and its
// threads idle, rather than among the exit handlers: LeakSanitizer's tracer
// can crash while the GL driver's and Qt's threads are being torn down at
// exit. Leaks still fail the program; the check at exit is then skipped.
void checkLeaksBeforeExit();
