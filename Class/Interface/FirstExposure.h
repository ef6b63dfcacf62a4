#pragma once
// Work that waits until a shown window is first on the screen: queued when
// the window is first exposed (mapped, its first drawing under way), and run
// unless its context has gone by then.
#include <QObject>
#include <functional>

class QWidget;

void afterFirstExposure(QWidget *window, QObject *context, std::function<void()> work);
