// Shows the main window alone on the display it is given and prints the X
// window id of its frame, for the tests that look at it with the X tools
// (placement, size, window state). "--on-top" keeps it above other windows.
#include "MainWindow.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    if (app.arguments().contains(QStringLiteral("--on-top")))
        window.setAlwaysOnTop(true);
    window.show();
    std::printf("0x%llx\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}
