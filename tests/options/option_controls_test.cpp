// The option controls without Qt: the font list's order and checks, the tip's place, the
// line-style selection, the owner-drawn items and the folder picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "options/folder_dialog.h"
#include "options/font_list.h"
#include "options/owner_draw.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/recording_dc.h"
#include "platform/sys_colors.h"

namespace kpx {
namespace {

EnumeratedFace Face(std::string name, bool trueType = true, bool raster = false) {
    return {std::move(name), raster, trueType};
}

std::vector<std::string> Listed(const std::vector<EnumeratedFace>& screen,
                                const std::vector<EnumeratedFace>& printer = {}) {
    std::vector<std::string> names = OrderFontNames(EnumFonts(screen, true, printer));
    // Leave out the Windows faces that are always added, unless a case names them.
    std::vector<std::string> own;
    for (const std::string& n : names) {
        bool named = false;
        for (const EnumeratedFace& f : screen) {
            named = named || f.name == n;
        }
        for (const EnumeratedFace& f : printer) {
            named = named || f.name == n;
        }
        if (named) {
            own.push_back(n);
        }
    }
    return own;
}

TEST(FontList, ChineseFirstLatinSortedAtSkippedRasterLeftOut) {
    EXPECT_EQ(Listed({Face("Zeta"), Face("@Noto Sans CJK SC"), Face("文泉驿"), Face("Alpha"),
                      Face("Fixed", false, true), Face("方正"), Face("Beta")}),
              // Chinese names each go to the top, above those already there.
              (std::vector<std::string>{"方正", "文泉驿", "Alpha", "Beta", "Zeta"}));
}

TEST(FontList, OrderIsOnGbkBytesNotUtf8) {
    // 黑 is BA DA in GBK and E9 BB 91 in UTF-8, 宋 CB CE and E5 AE 8B: the orders differ.
    EXPECT_EQ(Listed({Face("A宋"), Face("A黑")}), (std::vector<std::string>{"A黑", "A宋"}));
    // Byte-wise, so upper case sorts before lower case.
    EXPECT_EQ(Listed({Face("arial"), Face("Zapf")}), (std::vector<std::string>{"Zapf", "arial"}));
}

TEST(FontList, FirstFlagsWinAndPrinterFacesOnlyWhenNotTrueType) {
    const FontMap map =
        EnumFonts({Face("Courier", false), Face("Liberation Serif")}, true,
                  {Face("Courier", false), Face("Draft", false), Face("Outline", true)});
    EXPECT_EQ(map.FlagsOf("Courier"), CFontObj::kNone); // the screen's, not the printer's
    EXPECT_EQ(map.FlagsOf("Liberation Serif"), CFontObj::kTrueType);
    EXPECT_EQ(map.FlagsOf("Draft"), CFontObj::kPrinter);
    EXPECT_EQ(map.FlagsOf("Outline"), -1);
    // A failed screen enumeration asks no printer.
    EXPECT_EQ(EnumFonts({}, false, {Face("Draft", false)}).FlagsOf("Draft"), -1);
}

TEST(FontList, TheStoredWindowDefaultsCanBePickedAgain) {
    const std::vector<std::string> names =
        OrderFontNames(EnumFonts({Face("DejaVu Sans")}, true, {}));
    for (const char* face : {"宋体", "Times New Roman"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), face), names.end()) << face;
    }
    // Installed under the same name, the installed face's flags stay.
    EXPECT_EQ(EnumFonts({Face("Arial", false)}, true, {}).FlagsOf("Arial"), CFontObj::kNone);
}

TEST(FontList, TypedNameIsKeptOnlyWhenItIsAFace) {
    const std::vector<std::string> items = {"宋体", "Times New Roman"};
    const struct {
        const char* typed;
        bool selected;
        const char* kept;
    } cases[] = {
        {"Times New Roman", false, "Times New Roman"},
        {"times new roman", false, "times new roman"}, // other letter case is a face
        {"Times New Rom", false, "宋体"},
        {"", false, "宋体"},
        {"anything", true, "anything"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateFontText(c.typed, c.selected, items, "宋体"), c.kept) << c.typed;
    }
}

TEST(FontTip, PlacedBesideTheItemBelowOrAbove) {
    // Opening below: the item lies under the box; above: over it. Either way its own top.
    EXPECT_EQ(TipOrigin({100, 220, 300, 500}, {101, 260, 299, 278}), (Point{305, 260}));
    EXPECT_EQ(TipOrigin({100, 20, 300, 200}, {101, 182, 299, 200}), (Point{305, 182}));
    EXPECT_EQ(TipWindowRect(305, 260, {90, 26}), (Rect{301, 260, 399, 294}));
    EXPECT_EQ(TipFaceName(std::string(40, 'x')), std::string(31, 'x'));
    const std::string chinese = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二";
    EXPECT_EQ(TipFaceName(chinese), chinese.substr(0, 31 * 3));
}

TEST(LineStyleList, SetLineStyleSelectsOnlyAListedStyle) {
    EXPECT_EQ(LineStyleItem(kLineStyleData, 7), -1); // the selection stays
    EXPECT_EQ(LineStyleItem(kLineStyleData, -1), -1);
    EXPECT_EQ(LineStyleItem(kLineStyleData, 4), 4);
    EXPECT_EQ(LineStyleItem(kLineStyleData, 0), 0);
}

TEST(LineStyleList, SelectedItemIsTheInverseOfWindowTextOnHighlight) {
    RecordingDc dc;
    DrawItemInfo item{{0, 0, 100, 16}, 3, true, false, false, false};
    DrawLineStyleItem(dc, item, 3);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    char fill[64];
    std::snprintf(fill, sizeof fill, "Fill [1,0,99,16) #%02X%02X%02X", GetRValue(highlight),
                  GetGValue(highlight), GetBValue(highlight));
    ASSERT_EQ(dc.Log().size(), 2u);
    EXPECT_EQ(dc.Log()[0], fill);
    EXPECT_EQ(dc.Log()[1], "Line (1,8)-(99,8) pen=dashdot/1/#FFFFFF");
    // Not selected: window-text colour; the selection field with nothing selected: no line.
    RecordingDc plain;
    DrawLineStyleItem(plain, {{0, 0, 100, 16}, 4, false, false, false, false}, 4);
    EXPECT_EQ(plain.Log().back(), "Line (1,8)-(99,8) pen=dashdotdot/1/#000000");
    RecordingDc none;
    DrawLineStyleItem(none, {{0, 0, 100, 16}, -1, false, false, false, false}, 0);
    EXPECT_EQ(none.Log().size(), 1u);
}

TEST(MarkSymbolList, ItemTwoIsFWithSubscriptSpK) {
    RecordingDc dc;
    DrawMarkFontItem(dc, {{0, 0, 120, 24}, 2, false, false, false, false}, 2);
    std::vector<std::string> texts;
    for (const std::string& line : dc.Log()) {
        if (line.rfind("Text ", 0) == 0) {
            texts.push_back(line.substr(0, line.find(" w=")));
        }
    }
    // " f" is two 12-pixel-wide characters at height 23; the subscript 2 further, 11 down.
    EXPECT_EQ(texts, (std::vector<std::string>{"Text (1,0) \" f\"", "Text (27,11) \"sp, k\""}));
}

TEST(ColorButton, FrameAndSwatch) {
    RecordingDc dc;
    DrawColorButton(dc, {{0, 0, 40, 20}, -1, false, false, false, false},
                    {RGB(255, 0, 0), 0, RGB(128, 128, 128)}, "");
    const std::vector<std::string>& log = dc.Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "Fill [6,4,34,16) #FF0000");
    EXPECT_EQ(log[1], "Line (0,0)-(39,0) pen=solid/1/#FFFFFF");
    EXPECT_EQ(log[3], "Line (0,19)-(40,19) pen=solid/1/#808080");
    // Focused and pressed: the frame again, sunken, and the focus outline twice.
    RecordingDc pressed;
    DrawColorButton(pressed, {{0, 0, 40, 20}, -1, false, true, false, true}, {RGB(255, 0, 0), 0, 0},
                    "");
    EXPECT_EQ(pressed.Log()[6], "Fill [6,4,34,16) #FF0000");
    EXPECT_EQ(pressed.Log()[7], "Line (0,0)-(39,0) pen=solid/1/#808080");
    EXPECT_EQ(pressed.Log().back().rfind("Rectangle [6,4,34,16) pen=dot", 0), 0u);
}

TEST(ColorButton, DeeperFramesUseTheGreyRamp) {
    RecordingDc dc;
    DrawColorButtonFrame(dc, {0, 0, 20, 20}, -2);
    // Ring 0 sunken: dark 255/2 top and left, light 192+63 bottom and right; ring 1 ends black.
    EXPECT_EQ(dc.Log()[0], "Line (0,0)-(19,0) pen=solid/1/#7F7F7F");
    EXPECT_EQ(dc.Log()[2], "Line (0,19)-(20,19) pen=solid/1/#FFFFFF");
    EXPECT_EQ(dc.Log()[4], "Line (1,1)-(18,1) pen=solid/1/#555555");
    EXPECT_EQ(dc.Log()[6], "Line (1,18)-(19,18) pen=solid/1/#010101");
}

class FolderPicker : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("kpx_folder_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "sub");
        std::ofstream(root / "file.txt") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(FolderPicker, TakesAnExistingFolderOnlyAndKeepsTheTextOtherwise) {
    const struct {
        std::string answer; // empty: cancel
        int result;
        bool taken;
    } cases[] = {
        {(root / "sub").string(), IDOK, true},
        {"", IDCANCEL, false},
        {(root / "file.txt").string(), IDCANCEL, false},
        {(root / "missing").string(), IDCANCEL, false},
    };
    for (const auto& c : cases) {
        ScriptedFileDialogs dialogs;
        c.answer.empty() ? dialogs.Cancel() : dialogs.Answer(c.answer);
        std::string folder = root.string();
        EXPECT_EQ(CFolderDialog(dialogs, folder).DoModal(), c.result) << c.answer;
        EXPECT_EQ(folder, c.taken ? c.answer : root.string());
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].options.title, "选择文件夹");
        EXPECT_EQ(dialogs.Requests()[0].options.initialFolder, root.string());
    }
}

} // namespace
} // namespace kpx
