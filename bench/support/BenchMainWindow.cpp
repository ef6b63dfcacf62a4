/*
 * Readies the translation and the controller's defaults first, then gives the controller its
 * window before launching it with the files.
 */
#include "support/BenchMainWindow.h"

#include "Platform/Localization.h"

namespace BenchSupport {

BenchMainWindow::Preparation::Preparation()
{
    installPlayerTranslation();
    AppController::initialize();
}

BenchMainWindow::BenchMainWindow(QApplication &app, const QStringList &files)
{
    _controller.setMainWindow(&_window);
    _controller.launch(app, files);
}

}
