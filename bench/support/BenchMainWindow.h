#pragma once
// The program's main window and its controller for the window benchmarks,
// made as the program makes them, on settings of their own for the run.
#include "AppController.h"
#include "MainWindow.h"
#include "support/BenchMovie.h"

#include <QApplication>
#include <QStringList>

namespace BenchSupport {

class BenchMainWindow {
public:
    // Launches the controller with the files, as the command line gives them.
    explicit BenchMainWindow(QApplication &app, const QStringList &files = {});

    AppController &controller() { return _controller; }
    MainWindow &window() { return _window; }

private:
    // Made first: the settings, the translation and the controller's
    // defaults come before the window.
    struct Preparation {
        Preparation();
        BenchSettings settings;
    };

    Preparation _preparation;
    MainWindow _window;
    AppController _controller;
};

}
