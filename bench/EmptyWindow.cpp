// The floor of the toolkit for the launch benchmark: a Qt Widgets program
// that maps one empty window of the main window's size and runs until ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 640);
    window.show();
    return app.exec();
}
