// The lock state from a key event.
#include "shell/qt/lock_indicators.h"

namespace kpx {

// For example, a Caps Lock press that reports native bits 0x02 first sets caps to true, then flips
// it to false. Without a native state, the press flips before.caps. Releases change nothing.
LockState LockStateAfterKey(LockState before, LockKey key, bool press, bool hasNativeState,
                            unsigned nativeModifiers) {
    LockState state = before;
    if (hasNativeState) {
        state.caps = (nativeModifiers & kNativeCapsBit) != 0;
        state.num = (nativeModifiers & kNativeNumBit) != 0;
    }
    if (press && key == kCapsLockKey) {
        state.caps = hasNativeState ? !state.caps : !before.caps;
    } else if (press && key == kNumLockKey) {
        state.num = hasNativeState ? !state.num : !before.num;
    }
    return state;
}

} // namespace kpx
