#pragma once
// The application's one main window, of a fixed size.
#include <QMainWindow>

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 723;

    explicit MainWindow(QWidget *parent = nullptr);
};
