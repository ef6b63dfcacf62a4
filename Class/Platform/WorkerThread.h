#pragma once
// One thread of its own that runs jobs for the thread owning the worker
// (whose event loop must run): a job's work runs on the worker thread, its
// completion back on the owner's thread. Only the newest job counts: a job
// started while another waits replaces it, and the completion of any job
// but the newest is dropped. Destroying the worker waits for the work it
// runs and drops what has not completed.
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class WorkerThread : public QObject {
public:
    explicit WorkerThread(QObject *parent = nullptr);
    ~WorkerThread() override;
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // work runs on the worker thread, then completion (when given) on the
    // owner's thread unless another job was started or the job cancelled in
    // between.
    void start(std::function<void()> work, std::function<void()> completion);
    // Makes the thread now, before its first job (which makes it otherwise):
    // making a thread maps its stack, which waits while another thread holds
    // the process's memory map (a mapped file's pages read in).
    void startThread();
    // Drops the newest job's completion (and its work when it has not begun).
    void cancel();
    // A job was started whose completion has neither run nor been dropped.
    bool isBusy() const { return _busy; }

private:
    struct Job {
        uint64_t serial;
        std::function<void()> work;
        std::function<void()> completion;
    };
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<Job> _waiting;
    bool _stopping = false;
    std::thread _thread;
    // Owner's thread only.
    uint64_t _serial = 0;
    bool _busy = false;
};
