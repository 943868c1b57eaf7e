// What the hyperlink control decides without a window: its fitted rectangle, colour and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kpx::freshet {

// Static-control style bits that decide the fitting.
enum : unsigned {
    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_NOTIFY = 0x100,
    SS_CENTERIMAGE = 0x200,
};

struct LinkRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const LinkRect&) const = default;
};

// The window rectangle shrunk (or grown) to the text: vertically centred with SS_CENTERIMAGE,
// else from the top; horizontally centred with SS_CENTER, from the right with SS_RIGHT, else
// from the left.
LinkRect FitLinkToText(const LinkRect& window, int textWidth, int textHeight, unsigned style);

using ColorRef = std::uint32_t; // 0x00BBGGRR

inline constexpr ColorRef kLinkColour = 0xEE0000;    // RGB(0, 0, 238)
inline constexpr ColorRef kVisitedColour = 0x8B1A55; // RGB(85, 26, 139)
// The system's highlight colour, RGB(10, 36, 106), is too near the link's blue to be seen.
inline constexpr ColorRef kHoverColour = 0x0000CC; // RGB(204, 0, 0)

inline ColorRef LinkTextColour(bool hovering, bool visited, ColorRef link, ColorRef visitedColour,
                               ColorRef hover) {
    return hovering ? hover : visited ? visitedColour : link;
}

// Result codes of opening a link, with the shell's meaning (above 32 is success).
inline constexpr int kLinkOpened = 33;
inline constexpr int kLinkRefused = 5;    // a target that is no web address
inline constexpr int kLinkNoHandler = 31; // the desktop found nothing to open it with

// Only web addresses are handed to the desktop.
bool IsOpenableLinkTarget(std::string_view target);

// "Unable to open hyperlink:\n\n" followed by the text for the result code.
std::string HyperLinkErrorMessage(int result);
std::string HyperLinkErrorText(int result);

} // namespace kpx::freshet
