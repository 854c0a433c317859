#include "app/KeyboardState.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDir>
#include <QFile>
#endif

#ifndef Q_OS_WIN
namespace {
// Linux shows each keyboard LED under /sys/class/leds as "inputN::capslock";
// any keyboard with the LED lit counts.
std::optional<bool> ledState(const QString& suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    if (!leds.exists())
        return std::nullopt;
    std::optional<bool> state;
    for (const QString& name : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.endsWith(suffix))
            continue;
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool on = f.readAll().trimmed().toInt() > 0;
        state = state.value_or(false) || on;
    }
    return state;
}
} // namespace
#endif

KeyboardLocks readKeyboardLocks()
{
    KeyboardLocks locks;
#ifdef Q_OS_WIN
    locks.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
#else
    locks.capsLock = ledState(QStringLiteral("::capslock"));
    locks.numLock = ledState(QStringLiteral("::numlock"));
#endif
    return locks;
}
