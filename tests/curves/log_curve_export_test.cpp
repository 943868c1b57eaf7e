// The s-lgQ and s-lgt views leave the screen: their metafiles read back record by record,
// in black and white under their own names, and their places on printed pages of layouts
// 3 (portrait) and 1 (landscape), with one header per page.
#include "curves/curve_page_printer.h"
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/command_ids.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "tests/curves/log_view_rig.h"
#include "tests/curves/wmf_reader.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using test::CurveRig;
using test::FillReadings;
using test::ReadWmf;
using test::WmfPicture;
using ::testing::Contains;

// Where a text was drawn, in device pixels; (-1, -1) when it was not.
Point TextAt(const RecordingDc& dc, std::string_view text) {
    // Only an exact match counts, so a text drawn with padding blanks is not found under its bare
    // words. The first matching run is returned.
    for (const RecordingDc::TextRun& run : dc.TextRuns()) {
        if (run.text == text)
            return {run.x, run.y};
    }
    return {-1, -1};
}

class LogCurveExportTest : public ::testing::Test {
protected:
    // Seven grades, two of them unloading, with the site name and pile number stored in GBK. The
    // printer finds each view under its control id.
    LogCurveExportTest() : qs(rig.context), slgq(rig.context), slgt(rig.context) {
        FillReadings(rig.doc, {{1, 0, 1, 0.0},
                               {1, 200, 8, 0.8},
                               {1, 400, 8, 2.1},
                               {1, 600, 8, 4.3},
                               {1, 800, 8, 7.9},
                               {0, 400, 4, 7.2},
                               {0, 0, 4, 5.0}});
        PROJECT_INFO& p = rig.doc.GetProjectInfo();
        CopyToField(p.siteName, Utf8ToGbk("滨江大桥"));
        CopyToField(p.pileNo, Utf8ToGbk("S-12"));
        printer.SetView(61458, &qs);
        printer.SetView(61449, &slgt);
        printer.SetView(61450, &slgq);
        // The folder name includes the process id, so runs in parallel do not share files.
        dir = fs::temp_directory_path() / ("kpx_log_export_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~LogCurveExportTest() override {
        // The error_code form keeps a failed removal from throwing inside the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A page of the given size at 300 dpi, prepared as the report printing prepares it.
    static std::unique_ptr<RecordingDc> Page(int widthPx, int heightPx) {
        // At 300 dpi, 2480 × 3508 pixels is an A4 sheet. MM_LOMETRIC gives logical units of 0.1 mm
        // with y growing upwards.
        auto dc = std::make_unique<RecordingDc>(RecordingDc::Printer(300, widthPx, heightPx));
        dc->SetMapMode(MM_LOMETRIC);
        return dc;
    }
    std::unique_ptr<RecordingDc> PrintSection(int section, int widthPx, int heightPx) {
        auto dc = Page(widthPx, heightPx);
        CPrintInfo info;
        printer.PrintSection(section, rig.doc.GetPrintOptions(), *dc, info);
        return dc;
    }

    CurveRig rig;
    CQ_s qs;
    Cs_lgQ slgq;
    Cs_lgt slgt;
    CurvePagePrinter printer;
    fs::path dir;
};

// Mode 0 must give a complete picture with a 0, 0, 1333, 2000 box, carrying the listed titles,
// axis names and values, drawn only in black and white. Mode 1 must keep colour.
TEST_F(LogCurveExportTest, BothPicturesReadBackInBlackAndWhite) {
    struct Case {
        CImage* view;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {&slgq, {"s-lgQ", "曲线", "Q (kN)", "s (mm)", "200", "800"}},
        {&slgt, {"s-lgt", "曲线", "t (min)", "s (mm)", "5", "240", "200 kN", "800 kN"}},
    };
    for (const Case& c : cases) {
        const WmfPicture p = ReadWmf(c.view->RenderMetafile(0, 1.5));
        ASSERT_TRUE(p.complete);
        EXPECT_THAT(std::vector<int>(p.box, p.box + 4), ::testing::ElementsAre(0, 0, 1333, 2000));
        const std::vector<std::string> texts = test::WmfUtf8Texts(p);
        for (const char* t : c.texts)
            EXPECT_THAT(texts, Contains(t)) << t;
        EXPECT_TRUE(test::WmfMonochrome(p));
        // The colour picture keeps the curve's colours.
        EXPECT_FALSE(test::WmfMonochrome(ReadWmf(c.view->RenderMetafile(1, 1.5))));
    }
    // The unloading grades are on neither log curve.
    EXPECT_THAT(test::WmfUtf8Texts(ReadWmf(slgt.RenderMetafile(0, 1.0))),
                ::testing::Not(Contains("0 kN")));
}

// The Word export appends _slgQ or _slgt to the base name and writes a complete monochrome
// picture. The export command then offers the same file names in its save dialog; cancelling gives
// no message box.
TEST_F(LogCurveExportTest, WordExportsAndTheCommandUseTheViewsNames) {
    rig.doc.SetPathName((dir / "P1.KPX").string());
    const std::string base = (dir / "P1").string();
    EXPECT_TRUE(slgq.ExportMetafileForWord(base));
    EXPECT_TRUE(slgt.ExportMetafileForWord(base));
    for (const char* name : {"P1_slgQ.WMF", "P1_slgt.WMF"}) {
        std::ifstream f(dir / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
        const WmfPicture p = ReadWmf(bytes);
        EXPECT_TRUE(p.complete) << name;
        EXPECT_EQ(p.box[2], 1333) << name;
        EXPECT_TRUE(test::WmfMonochrome(p)) << name;
    }
    rig.fileDialogs.Cancel();
    slgt.OnCommand(ID_EXPORT_IMAGE);
    rig.fileDialogs.Cancel();
    slgq.OnCommand(ID_EXPORT_IMAGE);
    ASSERT_EQ(rig.fileDialogs.Requests().size(), 2u);
    EXPECT_EQ(fs::path(rig.fileDialogs.Requests()[0].options.fileName).filename(), "P1_slgt.WMF");
    EXPECT_EQ(fs::path(rig.fileDialogs.Requests()[1].options.fileName).filename(), "P1_slgQ.WMF");
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// With layout 3 on a portrait page, the header is printed once. The midpoints 1240 and 1754 split
// the page into quarters, placing Q-s top left, s-lgt top right and s-lgQ bottom left.
TEST_F(LogCurveExportTest, APortraitPageInLayoutThreeHoldsAllThreeUnderOneHeader) {
    rig.doc.GetPrintOptions().curveLayout = 3;
    const auto dc = PrintSection(6, 2480, 3508);
    const std::vector<std::string> texts = dc->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  工程名称： 滨江大桥"), 1);
    const Point q = TextAt(*dc, "Q-s"), t = TextAt(*dc, "s-lgt"), g = TextAt(*dc, "s-lgQ");
    ASSERT_GE(q.x, 0);
    ASSERT_GE(t.x, 0);
    ASSERT_GE(g.x, 0);
    // Q-s top left, s-lgt top right, s-lgQ bottom left.
    EXPECT_LT(q.x, 1240);
    EXPECT_LT(q.y, 1754);
    EXPECT_GT(t.x, 1240);
    EXPECT_LT(t.y, 1754);
    EXPECT_LT(g.x, 1240);
    EXPECT_GT(g.y, 1754);
    // Every #rrggbb colour in the drawing log, on any primitive, must be black or white.
    for (const std::string& line : dc->Log()) {
        for (std::size_t at = line.find('#'); at != std::string::npos;
             at = line.find('#', at + 1)) {
            const std::string colour = line.substr(at, 7);
            EXPECT_TRUE(colour == "#000000" || colour == "#FFFFFF") << line;
        }
    }
}

// The paper is given in tenths of a millimetre, landscape. In layout 1, section 7 has no page and
// section 8 has one. Section 6 puts Q-s left of the midpoint 1754 and s-lgt right of it, without
// s-lgQ.
TEST_F(LogCurveExportTest, ALandscapePageInLayoutOneSplitsQsAndSlgtAndSlgqPrintsAlone) {
    PAGE_SETUP& page = rig.doc.GetPageSetup();
    page.paperWidth = 2970;
    page.paperHeight = 2100;
    page.orientation = 1;
    rig.doc.GetPrintOptions().curveLayout = 1;
    EXPECT_EQ(CurvePagePrinter::PageCount(7, rig.doc.GetPrintOptions()), 0);
    EXPECT_EQ(CurvePagePrinter::PageCount(8, rig.doc.GetPrintOptions()), 1);
    auto dc = PrintSection(6, 3508, 2480);
    std::vector<std::string> texts = dc->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  工程名称： 滨江大桥"), 1);
    EXPECT_LT(TextAt(*dc, "Q-s").x, 1754);
    EXPECT_GT(TextAt(*dc, "s-lgt").x, 1754);
    EXPECT_EQ(TextAt(*dc, "s-lgQ").x, -1);

    // Section 8 prints s-lgQ alone with its own header.
    dc = PrintSection(8, 3508, 2480);
    texts = dc->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  工程名称： 滨江大桥"), 1);
    EXPECT_THAT(texts, Contains("s-lgQ"));
    EXPECT_THAT(texts, ::testing::Not(Contains("s-lgt")));
    // In layout 2 the s-lgt page carries the header and s-lgQ, below or right of it, none.
    rig.doc.GetPrintOptions().curveLayout = 2;
    dc = PrintSection(7, 3508, 2480);
    texts = dc->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  工程名称： 滨江大桥"), 1);
    EXPECT_GT(TextAt(*dc, "s-lgQ").x, TextAt(*dc, "s-lgt").x);
}

} // namespace
} // namespace kpx
