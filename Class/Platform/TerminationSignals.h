#pragma once
// Turns SIGTERM and SIGINT into an orderly quit of the running application,
// so that the shut-down sequence runs (the session ending, Ctrl-C in a
// terminal), whatever window or modal alert is up: every event loop ends,
// the alert's too. Needs a QCoreApplication, whose event loop runs
// everything the program does.
void quitOnTerminationSignals();
