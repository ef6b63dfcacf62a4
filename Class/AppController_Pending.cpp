// Steps of the start-up and shut-down sequence that belong to concerns not
// written yet. Each does nothing until its own AppController_*.cpp file
// defines it; that file's author removes the line here.
#include "AppController.h"

// Screen modes.
bool AppController::isFullScreen() const { return false; }
bool AppController::isDesktopBackground() const { return false; }
void AppController::fullScreenAction() {}
void AppController::desktopBackgroundAction() {}
void AppController::updateLetterBoxHeightMenuItems() {}
void AppController::setFullScreenFill(int, bool) {}
void AppController::setFullScreenUnderScan(float) {}
