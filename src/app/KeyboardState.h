#pragma once
// The keyboard's lock keys, as far as the platform tells them.
#include <optional>

struct KeyboardLocks {
    std::optional<bool> capsLock; // nullopt: the platform does not say
    std::optional<bool> numLock;
};

KeyboardLocks readKeyboardLocks();
