#pragma once
// What the remote control asks of the screen modes: full screen and the
// full-screen navigation list. The controller calls them through this
// interface; the screen modes give their own, and until then each call does
// nothing (and the navigation is never under way).
class RemoteScreenModes {
public:
    virtual ~RemoteScreenModes() = default;
    virtual void beginFullScreen() {}
    virtual void fullNavigationAction() {}
    // The full-screen controller's navigation list.
    virtual bool isNavigating() const { return false; }
    virtual void selectUpper() {}
    virtual void selectLower() {}
    virtual void openCurrent() {}
};
