#pragma once
// Turns SIGTERM and SIGINT into an orderly quit of the running application,
// so that the shut-down sequence runs (the session ending, Ctrl-C in a
// terminal). Needs a QCoreApplication.
void quitOnTerminationSignals();
