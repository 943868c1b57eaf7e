// The Windows face names resolve to the right kind of installed font.
#include "platform/font_faces.h"

#include <functional>
#include <gtest/gtest.h>

#include "platform/dc_types.h"

namespace kpx {
namespace {

// Each case gives a face name, a charset and family bits. It expects a role and whether the name
// was recognised. The lower-case "times new roman" matching shows that names match whatever their
// letter case.
TEST(FontFaces, NamesChooseTheirRole) {
    struct Case {
        const char* face;
        int charSet;
        int family;
        FaceRole role;
        bool known;
    };
    const Case cases[] = {
        {"Times New Roman", DEFAULT_CHARSET, FF_ROMAN, FaceRole::Serif, true},
        {"times new roman", ANSI_CHARSET, 0, FaceRole::Serif, true},
        {"Arial", DEFAULT_CHARSET, 0, FaceRole::Sans, true},
        {"MS Sans Serif", DEFAULT_CHARSET, 0, FaceRole::Sans, true},
        {"System", DEFAULT_CHARSET, 0, FaceRole::Sans, true},
        {"Courier New", DEFAULT_CHARSET, 0, FaceRole::Mono, true},
        {"宋体", GB2312_CHARSET, 0, FaceRole::CjkSerif, true},
        {"SimSun", DEFAULT_CHARSET, 0, FaceRole::CjkSerif, true},
        {"黑体", GB2312_CHARSET, 0, FaceRole::CjkSans, true},
        {"SimHei", DEFAULT_CHARSET, 0, FaceRole::CjkSans, true},
        {"楷体_GB2312", GB2312_CHARSET, 0, FaceRole::CjkSerif, true},
        {"仿宋_GB2312", GB2312_CHARSET, 0, FaceRole::CjkSerif, true},
        // The charset outweighs a Latin name.
        {"Times New Roman", GB2312_CHARSET, 0, FaceRole::CjkSerif, true},
        {"Arial", GB2312_CHARSET, 0, FaceRole::CjkSans, true},
        // Empty or unknown names fall back on the charset and the family bits.
        {"", DEFAULT_CHARSET, FF_ROMAN, FaceRole::Serif, false},
        {"", DEFAULT_CHARSET, FIXED_PITCH, FaceRole::Mono, false},
        {"Some Face", DEFAULT_CHARSET, FF_MODERN, FaceRole::Mono, false},
        {"Some Face", DEFAULT_CHARSET, FF_SWISS, FaceRole::Sans, false},
        {"", GB2312_CHARSET, 0, FaceRole::CjkSerif, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " charset " << c.charSet);
        // ClassifyFace returns the role and the known flag together. known is false where only the
        // charset and family bits decided the role.
        const FaceChoice choice = ClassifyFace(c.face, c.charSet, c.family);
        EXPECT_EQ(choice.role, c.role);
        EXPECT_EQ(choice.known, c.known);
    }
}

// Each Latin role maps to its Chinese counterpart. The first candidate of a role is the family
// tried before the others, here a Liberation face for Serif and a Noto CJK face for CjkSerif.
TEST(FontFaces, LatinRolesFallBackOnChineseFonts) {
    EXPECT_EQ(CjkFallbackRole(FaceRole::Serif), FaceRole::CjkSerif);
    EXPECT_EQ(CjkFallbackRole(FaceRole::Sans), FaceRole::CjkSans);
    EXPECT_EQ(CjkFallbackRole(FaceRole::Mono), FaceRole::CjkMono);
    EXPECT_EQ(RoleCandidates(FaceRole::Serif).front(), "Liberation Serif");
    EXPECT_EQ(RoleCandidates(FaceRole::CjkSerif).front(), "Noto Serif CJK SC");
}

// advance gives a character's width for the face at pixelSize. A face is half-width only when each
// character checked is half the pixel size. At an odd size either rounding of the half passes, so
// at 13 pixels both 6 and 7 do. Equal widths of 7 at 12 pixels fail. One narrower space, point,
// minus or digit one fails the whole face, which is how a proportional face is rejected.
TEST(FontFaces, HalfWidthMeansEveryNumberCharacterHalfAnEm) {
    struct Case {
        const char* what;
        std::function<double(char)> advance;
        int pixelSize;
        bool halfWidth;
    };
    const Case cases[] = {
        {"all half", [](char) { return 6.0; }, 12, true},
        {"odd size rounded up", [](char) { return 7.0; }, 13, true},
        {"odd size rounded down", [](char) { return 6.0; }, 13, true},
        {"all equal but wider", [](char) { return 7.0; }, 12, false},
        // A proportional face's narrower space and point, as Noto Serif CJK has them.
        {"narrow space", [](char c) { return c == ' ' ? 3.0 : 6.0; }, 12, false},
        {"narrow point", [](char c) { return c == '.' ? 4.0 : 6.0; }, 12, false},
        {"narrow minus", [](char c) { return c == '-' ? 5.0 : 6.0; }, 12, false},
        {"narrow one", [](char c) { return c == '1' ? 5.0 : 6.0; }, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsHalfWidthAt(c.advance, c.pixelSize), c.halfWidth);
    }
}

// A constant width of 7 returns 7, so the weights sum to one. Setting 'e' to 1000 and the rest to
// 0 yields 100, so 'e' weighs 0.1. The space gets 1000 and yields 166, so its weight is 0.166.
TEST(FontFaces, AverageWidthWeighsLettersByFrequency) {
    // Weights add up to the whole, and 'e' counts a hundred times as much as 'z' does twice.
    EXPECT_DOUBLE_EQ(WeightedAverageCharWidth([](char) { return 7.0; }), 7.0);
    EXPECT_DOUBLE_EQ(WeightedAverageCharWidth([](char c) { return c == 'e' ? 1000.0 : 0.0; }),
                     100.0);
    EXPECT_DOUBLE_EQ(WeightedAverageCharWidth([](char c) { return c == ' ' ? 1000.0 : 0.0; }),
                     166.0);
}

} // namespace
} // namespace kpx
