#pragma once
// A lock with an integer condition: lock when the condition has a value,
// unlock setting a new one.
#include <condition_variable>
#include <mutex>

class ConditionLock {
public:
    explicit ConditionLock(int condition = 0) : _condition(condition) {}

    int condition() const;
    void lock();
    bool tryLock();
    void lockWhenCondition(int condition);
    bool tryLockWhenCondition(int condition);
    // Waits at most timeoutSeconds; false when the condition did not come.
    bool lockWhenCondition(int condition, double timeoutSeconds);
    void unlock();
    void unlockWithCondition(int condition);

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _locked = false;
    int _condition;
};
