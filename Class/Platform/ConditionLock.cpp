/*
 * Holds its lock as a flag rather than as a held mutex: _mutex covers only the short moments in
 * which _locked and _condition are read or changed. Waiters sleep on _changed until the flag is
 * clear and, where asked, the value matches. Each unlock wakes them to look again.
 */
#include "Platform/ConditionLock.h"
#include "Platform/FatalAssert.h"

#include <chrono>

int ConditionLock::condition() const
{
    std::lock_guard guard(_mutex);
    return _condition;
}

void ConditionLock::lock()
{
    std::unique_lock guard(_mutex);
    _changed.wait(guard, [this] { return !_locked; });
    _locked = true;
}

bool ConditionLock::tryLock()
{
    std::lock_guard guard(_mutex);
    if (_locked)
        return false;
    _locked = true;
    return true;
}

void ConditionLock::lockWhenCondition(int condition)
{
    std::unique_lock guard(_mutex);
    _changed.wait(guard, [&] { return !_locked && _condition == condition; });
    _locked = true;
}

bool ConditionLock::tryLockWhenCondition(int condition)
{
    std::lock_guard guard(_mutex);
    if (_locked || _condition != condition)
        return false;
    _locked = true;
    return true;
}

bool ConditionLock::lockWhenCondition(int condition, double timeoutSeconds)
{
    std::unique_lock guard(_mutex);
    const auto timeout = std::chrono::duration<double>(timeoutSeconds);
    // The state is looked at before any waiting, so a timeout of zero still takes a free lock
    // whose value matches.
    if (!_changed.wait_for(guard, timeout, [&] { return !_locked && _condition == condition; }))
        return false;
    _locked = true;
    return true;
}

void ConditionLock::unlock()
{
    {
        std::lock_guard guard(_mutex);
        Z_ASSERT(_locked);
        _locked = false;
    }
    _changed.notify_all();
}

void ConditionLock::unlockWithCondition(int condition)
{
    {
        std::lock_guard guard(_mutex);
        Z_ASSERT(_locked);
        _locked = false;
        _condition = condition;
    }
    // Everyone is woken because waiters may want different values; a single wake-up could go to
    // one whose value has not come.
    _changed.notify_all();
}
