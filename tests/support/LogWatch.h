#pragma once
// Watches the log for one scope: keeps the lines that contain a text, and
// whether any of them was written on the application's (the window's)
// thread. Notice or debug lines; the sink goes at the end of the scope.
#include <QString>
#include <QStringList>

#include <mutex>

class LogWatch {
public:
    enum class Priority { notice, debug };
    explicit LogWatch(const QString &text, Priority priority = Priority::notice);
    ~LogWatch();
    LogWatch(const LogWatch &) = delete;
    LogWatch &operator=(const LogWatch &) = delete;

    QStringList lines() const;
    bool anyOnWindowThread() const;
    // Processes events until a line is seen; false after the timeout.
    bool waitForLine(int timeoutMs) const;

private:
    const Priority _priority;
    mutable std::mutex _mutex;
    QStringList _lines;
    bool _onWindowThread = false;
};
