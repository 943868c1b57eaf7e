// The hyperlink control's fitting, colours, targets and error texts.
#include <gtest/gtest.h>

#include "Freshet/hyperlink_logic.h"

namespace kpx::freshet {
namespace {

// The text is 80 x 16. Horizontally the style keeps the left edge (100 to 180), the centre x of
// 200 (160 to 240) or the right edge (220 to 300). SS_CENTERIMAGE centres it vertically: (30 - 16)
// / 2 = 7 gives a top of 57 and a bottom of 73; without it the top stays at 50. SS_NOTIFY changes
// nothing.
TEST(FreshetHyperLinkLogic, FitsTheWindowToItsText) {
    const LinkRect window{100, 50, 300, 80}; // 200 x 30
    const struct {
        unsigned style;
        LinkRect fitted;
    } cases[] = {
        {SS_LEFT, {100, 50, 180, 66}},
        {SS_CENTER, {160, 50, 240, 66}}, // keeps its centre
        {SS_RIGHT, {220, 50, 300, 66}},  // keeps its right edge
        {SS_CENTERIMAGE, {100, 57, 180, 73}},
        {SS_CENTER | SS_CENTERIMAGE, {160, 57, 240, 73}},
        {SS_RIGHT | SS_CENTERIMAGE | SS_NOTIFY, {220, 57, 300, 73}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitLinkToText(window, 80, 16, c.style), c.fitted) << c.style;
    // A text wider than the window grows it the same way.
    EXPECT_EQ(FitLinkToText(window, 260, 16, SS_CENTER), (LinkRect{70, 50, 330, 66}));
    // At 260 wide, centred on x 200 it spans 70 to 330; right-aligned at 300 it starts at 40, past
    // the window's left edge.
    EXPECT_EQ(FitLinkToText(window, 260, 16, SS_RIGHT), (LinkRect{40, 50, 300, 66}));
}

// Hover wins over visited, and visited over the plain link colour, for the colours passed in.
TEST(FreshetHyperLinkLogic, ColourByState) {
    const ColorRef hover = 0x00C08000;
    EXPECT_EQ(kLinkColour, 0xEE0000u);
    EXPECT_EQ(kVisitedColour, 0x8B1A55u);
    EXPECT_EQ(LinkTextColour(false, false, kLinkColour, kVisitedColour, hover), kLinkColour);
    EXPECT_EQ(LinkTextColour(false, true, kLinkColour, kVisitedColour, hover), kVisitedColour);
    EXPECT_EQ(LinkTextColour(true, true, kLinkColour, kVisitedColour, hover), hover);
    EXPECT_EQ(LinkTextColour(true, false, kLinkColour, kVisitedColour, hover), hover);
}

// Only http and https are accepted, the scheme in any case, with a host and no blank; other
// schemes, bare paths and empty text are refused.
TEST(FreshetHyperLinkLogic, OnlyWebAddressesAreOpened) {
    for (const char* good : {"http://www.example.com/", "HTTPS://example.com/a?b=c"})
        EXPECT_TRUE(IsOpenableLinkTarget(good)) << good;
    for (const char* bad : {"", "http://", "file:///etc/passwd", "javascript:alert(1)",
                            "/usr/bin/xterm", "ftp://h/", "http://a b/", "mailto:x@y"})
        EXPECT_FALSE(IsOpenableLinkTarget(bad)) << bad;
}

// Only these codes have their own text; any other, negative ones too, gives the numbered
// unknown-error text. The trailing blank after code 26's sentence is part of the expected text.
TEST(FreshetHyperLinkLogic, ErrorTexts) {
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
             "being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HyperLinkErrorText(c.result), c.text) << c.result;
    // The message puts a fixed heading and an empty line before the code's text.
    EXPECT_EQ(HyperLinkErrorMessage(26),
              "Unable to open hyperlink:\n\nA sharing violation occurred. ");
}

} // namespace
} // namespace kpx::freshet
