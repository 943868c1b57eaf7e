// The Caps Lock and Num Lock states as key events report them (plain C++).
#pragma once

namespace kpx {

struct LockState {
    bool caps = false;
    bool num = false;
    bool operator==(const LockState&) const = default;
};

// What a key event says of the locks. X11 reports the modifier state before the event
// (Lock bit 0x02 for Caps Lock, Mod2 bit 0x10 for Num Lock); a press of a lock key itself
// turns its lock over. Without a native state (0 on platforms that give none) only the lock
// keys' presses change anything.
enum LockKey { kOtherKey, kCapsLockKey, kNumLockKey };
inline constexpr unsigned kNativeCapsBit = 0x02;
inline constexpr unsigned kNativeNumBit = 0x10;

LockState LockStateAfterKey(LockState before, LockKey key, bool press, bool hasNativeState,
                            unsigned nativeModifiers);

} // namespace kpx
