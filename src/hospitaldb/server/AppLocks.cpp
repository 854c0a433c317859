// Application locks (sp_getapplock, sp_releaseapplock). The embedded server
// runs one writing transaction at a time, so two of its own sessions never
// wait for each other's lock: those held elsewhere are a test's stand-in for
// another workstation's, each in its mode, each with how a wait for it ends.
#include "hospitaldb/server/ServerCore.h"

#include <algorithm>
#include <array>

namespace hospitaldb {

namespace {

// SQL Server's lock compatibility for the modes an application lock takes:
// whether a request in `requested` is granted while `held` is held elsewhere.
bool compatible(const QString& requested, const QString& held)
{
    static const std::array<QString, 5> modes = {QStringLiteral("IntentShared"), QStringLiteral("Shared"),
                                                 QStringLiteral("Update"), QStringLiteral("IntentExclusive"),
                                                 QStringLiteral("Exclusive")};
    static const bool grants[5][5] = {
        // held: IS     S      U      IX     X
        {true, true, true, true, false},     // IS requested
        {true, true, true, false, false},    // S
        {true, true, false, false, false},   // U
        {true, false, false, true, false},   // IX
        {false, false, false, false, false}, // X
    };
    auto index = [&](const QString& mode) {
        for (size_t i = 0; i < modes.size(); ++i)
            if (modes[i].compare(mode, Qt::CaseInsensitive) == 0)
                return i;
        return modes.size() - 1; // an unknown mode is taken as the strictest
    };
    return grants[index(requested)][index(held)];
}

} // namespace

int ServerCore::getAppLock(const QString& resource, const QString& mode, bool transactionOwned, int timeoutMs)
{
    // A lock owned by a transaction outside one: SQL Server's call error.
    if (transactionOwned && transactionCount() == 0)
        return -999;
    // Held here already or not, the mode asked for must suit the others'
    // (a shared lock taken again as exclusive waits for a reader elsewhere).
    int answer = 0;
    for (const AppLockElsewhere& other : appLocksElsewhere) {
        if (other.resource != resource || compatible(mode, other.mode))
            continue;
        if (timeoutMs == 0)
            return -1; // no wait asked for: not granted at once
        if (other.releasedAfterMs >= 0) {
            // @LockTimeout in milliseconds, -1 for ever: a wait that outlasts the hold is granted after it.
            if (timeoutMs > 0 && timeoutMs < other.releasedAfterMs)
                return -1;
            answer = std::max(answer, 1);
            continue;
        }
        if (other.afterWait < 0)
            return other.afterWait;
        answer = std::max(answer, other.afterWait); // 1: the other let it go during the wait
    }
    for (AppLock& held : appLocks)
        if (held.resource == resource && held.transactionOwned == transactionOwned) {
            ++held.count; // each grant is released once
            return answer;
        }
    appLocks.push_back({resource, mode, transactionOwned, 1});
    return answer;
}

int ServerCore::releaseAppLock(const QString& resource, bool transactionOwned)
{
    const auto it = std::find_if(appLocks.begin(), appLocks.end(), [&](const AppLock& l) {
        return l.resource == resource && l.transactionOwned == transactionOwned;
    });
    if (it == appLocks.end())
        return -999;
    if (--it->count == 0)
        appLocks.erase(it);
    return 0;
}

std::optional<int> ServerCore::appLockHeldElsewhere(const QString& resource) const
{
    for (const AppLockElsewhere& other : appLocksElsewhere)
        if (other.resource == resource)
            return other.afterWait;
    return std::nullopt;
}

} // namespace hospitaldb
