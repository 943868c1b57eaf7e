// The Windows faces the program names resolve to installed fonts, for Dc and for widgets.
#include "platform/qt/app_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "platform/dc_types.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// The families whose glyphs a line of the text is drawn with.
QStringList FamiliesDrawing(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
    }
    return families;
}

class AppFonts : public ::testing::Test {
protected:
    AppFonts() { test::EnsurePaintingApp(); }
    void SetUp() override {
        for (const char* f :
             {"Liberation Serif", "Liberation Sans", "Liberation Mono", "Noto Serif CJK SC",
              "Noto Sans CJK SC", "Noto Sans Mono CJK SC", "Inconsolata"}) {
            if (!QFontDatabase::hasFamily(f)) {
                GTEST_SKIP() << f << " is not installed";
            }
        }
    }
};

TEST_F(AppFonts, DcFamiliesPutTheChineseFallbackAfterLatinFaces) {
    struct Case {
        const char* face;
        int charSet;
        QStringList families;
    };
    const Case cases[] = {
        {"Times New Roman", DEFAULT_CHARSET, {"Liberation Serif", "Noto Serif CJK SC"}},
        {"Arial", DEFAULT_CHARSET, {"Liberation Sans", "Noto Sans CJK SC"}},
        {"Courier New", DEFAULT_CHARSET, {"Liberation Mono", "Noto Sans Mono CJK SC"}},
        // The Chinese faces take their half-width characters from a face that gives them
        // half an em, as the Windows ones do.
        {"宋体", GB2312_CHARSET, {"Inconsolata", "Noto Serif CJK SC"}},
        {"黑体", GB2312_CHARSET, {"Noto Sans Mono CJK SC", "Noto Sans CJK SC"}},
        {"Times New Roman", GB2312_CHARSET, {"Inconsolata", "Noto Serif CJK SC"}},
        // One whose own already are keeps them.
        {"Courier New", GB2312_CHARSET, {"Noto Sans Mono CJK SC"}},
        // An installed face that is no Windows name is used as it is.
        {"DejaVu Sans", DEFAULT_CHARSET, {"DejaVu Sans", "Liberation Sans", "Noto Sans CJK SC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(FamiliesFor(c.face, c.charSet, 0), c.families);
    }
}

TEST_F(AppFonts, WidgetFontsByWindowsNameResolve) {
    struct Case {
        const char* face;
        const char* family;
    };
    for (Case c : {Case{"Times New Roman", "Liberation Serif"}, Case{"宋体", "Inconsolata"},
                   Case{"SimSun", "Inconsolata"}, Case{"黑体", "Noto Sans Mono CJK SC"},
                   Case{"SimHei", "Noto Sans Mono CJK SC"}, Case{"楷体_GB2312", "Inconsolata"},
                   Case{"仿宋_GB2312", "Inconsolata"}, Case{"Arial", "Liberation Sans"},
                   Case{"Courier New", "Liberation Mono"}, Case{"MS Sans Serif", "Liberation Sans"},
                   Case{"System", "Liberation Sans"}}) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.face))).family(), c.family);
    }
}

TEST_F(AppFonts, WidgetTextInALatinFaceGetsSimplifiedChineseGlyphs) {
    const QStringList families =
        FamiliesDrawing(QString::fromUtf8("单桩竖向抗压 Q-s"), QFont("Times New Roman", 12));
    EXPECT_TRUE(families.contains("Noto Serif CJK SC", Qt::CaseInsensitive))
        << families.join(",").toStdString();
    EXPECT_TRUE(families.contains("Liberation Serif", Qt::CaseInsensitive))
        << families.join(",").toStdString();
}

// The desktop's font takes Chinese from the Simplified face: fontconfig alone often sorts the
// Japanese one first, whose forms of some characters differ.
TEST_F(AppFonts, WidgetTextInTheDesktopFontGetsSimplifiedChineseGlyphs) {
    const QStringList families =
        FamiliesDrawing(QString::fromUtf8("单桩竖向抗压静载试验 Q-s"), QGuiApplication::font());
    EXPECT_TRUE(families.contains("Noto Sans CJK SC")) << families.join(",").toStdString();
    EXPECT_FALSE(families.contains("Noto Sans CJK JP")) << families.join(",").toStdString();
    // The desktop's own family still writes the Latin text.
    EXPECT_EQ(QGuiApplication::font().families().value(0),
              QFontInfo(QGuiApplication::font()).family());
}

// Widgets in "宋体" write their digits half an em wide and their Chinese in the Song face.
TEST_F(AppFonts, WidgetTextInSongGetsHalfWidthDigitsAndSongGlyphs) {
    QFont song(QString::fromUtf8("宋体"));
    song.setPixelSize(12);
    const QStringList families = FamiliesDrawing(QString::fromUtf8("单桩 10.04"), song);
    EXPECT_TRUE(families.contains("Noto Serif CJK SC")) << families.join(",").toStdString();
    EXPECT_TRUE(families.contains("Inconsolata", Qt::CaseInsensitive))
        << families.join(",").toStdString();
    EXPECT_EQ(QFontMetrics(song).horizontalAdvance(QStringLiteral("10.04")), 5 * 6);
}

} // namespace
} // namespace kpx
