// The half-width answers the Chinese roles depend on: measured once, remembered per font files.
#include "platform/qt/half_width_fonts.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/qt/font_file_identity.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

class HalfWidthFonts : public ::testing::Test {
protected:
    HalfWidthFonts() { test::EnsurePaintingApp(); }
    void SetUp() override {
        for (const char* f : {"Inconsolata", "Noto Sans CJK SC"}) {
            if (!QFontDatabase::hasFamily(f)) {
                GTEST_SKIP() << f << " is not installed";
            }
        }
    }
};

TEST_F(HalfWidthFonts, MeasuresTheFamiliesTheRolesChooseBetween) {
    EXPECT_TRUE(MeasureHalfWidth("Inconsolata"));
    EXPECT_FALSE(MeasureHalfWidth("Noto Sans CJK SC"));
}

TEST_F(HalfWidthFonts, IdentityFollowsTheFamilysFiles) {
    const std::string inconsolata = HalfWidthIdentity("Inconsolata");
    EXPECT_FALSE(inconsolata.empty());
    EXPECT_EQ(HalfWidthIdentity("Inconsolata"), inconsolata);
    EXPECT_NE(HalfWidthIdentity("Noto Sans CJK SC"), inconsolata);
    EXPECT_EQ(HalfWidthIdentity("No Such Family Here"), "");
    // fontconfig's own settings take part: the system file at least.
    EXPECT_TRUE(FontConfigIdentity().contains("fonts.conf")) << FontConfigIdentity().toStdString();
}

TEST_F(HalfWidthFonts, ARememberedAnswerIsUsedOnlyForTheSameFiles) {
    const std::string id = HalfWidthIdentity("Inconsolata");
    HalfWidthVerdicts verdicts;
    // Planted against the measurement: believed while the files are the same...
    verdicts.Set("Inconsolata", id, false);
    EXPECT_FALSE(IsHalfWidthFamily("Inconsolata", verdicts));
    // ...and measured again, and corrected, once they are not.
    verdicts.Set("Inconsolata", "files of another day", false);
    EXPECT_TRUE(IsHalfWidthFamily("Inconsolata", verdicts));
    EXPECT_EQ(verdicts.Find("Inconsolata", id), std::optional<bool>(true));
    // A family without files is measured and not remembered.
    EXPECT_FALSE(IsHalfWidthFamily("No Such Family Here", verdicts));
    EXPECT_EQ(verdicts.Find("No Such Family Here", ""), std::nullopt);
}

TEST_F(HalfWidthFonts, TheFileComesBackAsWrittenAndBadFilesGiveNoAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("cache/KPX/half-width-fonts");
    HalfWidthVerdicts verdicts;
    verdicts.Set("Inconsolata", "id1", true);
    ASSERT_TRUE(SaveHalfWidthVerdicts(verdicts, path));
    EXPECT_EQ(LoadHalfWidthVerdicts(path).Serialize(), verdicts.Serialize());

    EXPECT_EQ(LoadHalfWidthVerdicts(dir.filePath("missing")).Serialize(), "");
    // A folder where the file should be: neither read nor written.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("blocked/half-width-fonts")));
    EXPECT_EQ(LoadHalfWidthVerdicts(dir.filePath("blocked/half-width-fonts")).Serialize(), "");
    EXPECT_FALSE(SaveHalfWidthVerdicts(verdicts, dir.filePath("blocked/half-width-fonts")));
}

} // namespace
} // namespace kpx
