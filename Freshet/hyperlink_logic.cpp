// Geometry and texts of the hyperlink control.
#include "Freshet/hyperlink_logic.h"

#include <cctype>

#include "Freshet/text_format.h"

namespace kpx::freshet {

// With SS_CENTERIMAGE the text is centred in the window's height, else kept at the top;
// horizontally, a window from 10 to 110 with text 40 wide gives 40 to 80 under SS_CENTER, 70 to
// 110 under SS_RIGHT and 10 to 50 otherwise.
LinkRect FitLinkToText(const LinkRect& window, int textWidth, int textHeight, unsigned style) {
    LinkRect r = window;
    if (style & SS_CENTERIMAGE) {
        r.top = window.top + ((window.bottom - window.top) - textHeight) / 2;
        r.bottom = r.top + textHeight;
    } else {
        r.bottom = r.top + textHeight;
    }
    // Only the low two bits choose the alignment, and a value of 3 matches neither test, so it
    // fits from the left.
    const unsigned horizontal = style & 0x3;
    if (horizontal == SS_CENTER) {
        r.left = window.left + ((window.right - window.left) - textWidth) / 2;
        r.right = r.left + textWidth;
    } else if (horizontal == SS_RIGHT) {
        r.left = window.right - textWidth;
    } else {
        r.right = r.left + textWidth;
    }
    return r;
}

bool IsOpenableLinkTarget(std::string_view target) {
    auto startsWith = [&](std::string_view prefix) {
        if (target.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(target[i])) != prefix[i])
                return false;
        }
        return true;
    };
    // Spaces, control characters and DEL anywhere in the target refuse it before the scheme is
    // checked.
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return startsWith("http://") || startsWith("https://");
}

// Each known result code of the shell's open call maps to a fixed English text, some broken over
// several lines.
std::string HyperLinkErrorText(int result) {
    switch (result) {
    case 0:
        return "The operating system is out\nof memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied\naccess to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26:
        return "A sharing violation occurred. ";
    case 27:
        return "The filename association is\nincomplete or invalid.";
    case 28:
        return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
               "being processed.";
    case 31:
        return "There is no application associated\nwith the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    // Codes with no text of their own get one that names the number.
    default:
        return FormatText("Unknown Error (%d) occurred.", result);
    }
}

std::string HyperLinkErrorMessage(int result) {
    return "Unable to open hyperlink:\n\n" + HyperLinkErrorText(result);
}

} // namespace kpx::freshet
