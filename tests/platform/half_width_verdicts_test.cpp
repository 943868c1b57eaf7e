// Remembered half-width answers: read back as written, tied to the files they were measured on.
#include "platform/half_width_verdicts.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

// Set stores an answer under a family and a font-file identity. Serialize and Parse carry the
// stored answers across. Find returns nullopt for any family and identity pair that holds no
// answer.
TEST(HalfWidthVerdicts, AnswersOnlyForTheIdentityTheyWereMeasuredOn) {
    HalfWidthVerdicts v;
    v.Set("Inconsolata", "aa11", true);
    v.Set("Noto Sans CJK SC", "bb22", false);
    const HalfWidthVerdicts back = HalfWidthVerdicts::Parse(v.Serialize());
    EXPECT_EQ(back.Find("Inconsolata", "aa11"), std::optional<bool>(true));
    EXPECT_EQ(back.Find("Noto Sans CJK SC", "bb22"), std::optional<bool>(false));
    // A replaced font file gives another identity: no answer, so it is measured again.
    EXPECT_EQ(back.Find("Inconsolata", "cc33"), std::nullopt);
    EXPECT_EQ(back.Find("Unknown", "aa11"), std::nullopt);

    // TakeChanged reports whether Set altered anything. A freshly parsed set reports no change,
    // and setting an answer already held counts as none either.
    EXPECT_TRUE(v.TakeChanged());
    EXPECT_FALSE(HalfWidthVerdicts::Parse(v.Serialize()).TakeChanged());
    v.Set("Inconsolata", "aa11", true); // the same answer again
    EXPECT_FALSE(v.TakeChanged());
    // A new identity for the same family replaces the old entry, so aa11 is gone afterwards: each
    // family keeps one identity.
    v.Set("Inconsolata", "cc33", false);
    EXPECT_TRUE(v.TakeChanged());
    EXPECT_EQ(v.Find("Inconsolata", "aa11"), std::nullopt);
    EXPECT_EQ(v.Find("Inconsolata", "cc33"), std::optional<bool>(false));
}

// A line is kept only with exactly three tab-separated fields: a non-empty family, an identity,
// and an answer such as 1 or 0, but not "yes". The last line needs no trailing newline.
TEST(HalfWidthVerdicts, DamagedLinesAreDroppedAndTheRestKept) {
    const HalfWidthVerdicts v = HalfWidthVerdicts::Parse("Good\tid1\t1\n"
                                                         "NoAnswer\tid2\n"
                                                         "BadAnswer\tid3\tyes\n"
                                                         "\tid4\t0\n"
                                                         "Extra\tid5\t1\t1\n"
                                                         "Last\tid6\t0");
    EXPECT_EQ(v.Find("Good", "id1"), std::optional<bool>(true));
    EXPECT_EQ(v.Find("Last", "id6"), std::optional<bool>(false));
    for (const char* family : {"NoAnswer", "BadAnswer", "", "Extra"}) {
        SCOPED_TRACE(family);
        for (const char* id : {"id2", "id3", "id4", "id5"}) {
            EXPECT_EQ(v.Find(family, id), std::nullopt);
        }
    }
    // Parsing the serialized text and serializing it again gives the same text, so dropped lines
    // leave nothing behind.
    EXPECT_EQ(HalfWidthVerdicts::Parse(v.Serialize()).Serialize(), v.Serialize());
}

// A tab or newline inside a name, or an empty family, would break the line format. Set keeps none
// of these, so Serialize yields nothing.
TEST(HalfWidthVerdicts, NamesThatWouldBreakTheFileAreNotKept) {
    HalfWidthVerdicts v;
    v.Set("Two\tParts", "id", true);
    v.Set("Two\nLines", "id", true);
    v.Set("Family", "id\t1", true);
    v.Set("", "id", true);
    EXPECT_EQ(v.Serialize(), "");
}

} // namespace
} // namespace kpx
