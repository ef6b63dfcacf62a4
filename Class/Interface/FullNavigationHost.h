#pragma once
// A plain full-screen window that hosts the full-screen browser: black,
// the browser over its right half, and the movie view, taken from its own
// window while the host lives and given back with its place when the host
// goes. Escape on the movie view playing full size returns to the list.
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class FullNavDelegate;
class FullNavView;
class TimerScheduler;
class ZMovieView;

class FullNavigationHost : public QWidget {
public:
    FullNavigationHost(std::unique_ptr<FullNavDelegate> delegate, ZMovieView *movieView, TimerScheduler &scheduler);
    ~FullNavigationHost() override;

    FullNavView *navView() const { return _navView; }
    // Gives the movie view back to its window, as it was.
    void returnMovieView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<FullNavDelegate> _delegate;
    QPointer<ZMovieView> _movieView;
    QPointer<QWidget> _movieViewParent;
    QRect _movieViewGeometry;
    bool _movieViewWasHidden = false;
    FullNavView *_navView;
};
