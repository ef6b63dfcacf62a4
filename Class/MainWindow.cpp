#include "MainWindow.h"

#include "ZelvikApp.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ZApp::localizedAppName());
    setFixedSize(Width, Height);
}
