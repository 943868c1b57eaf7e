// Metafile export: the picture read back record by record, its independence of the screen,
// the names and sizes, and failed writes.
#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "curves/export_dialog_values.h"
#include "curves/print_placement.h"
#include "platform/command_ids.h"
#include "platform/recording_dc.h"
#include "platform/replace_file.h"
#include "tests/curves/curve_rig.h"
#include "tests/curves/drawn_text_boxes.h"
#include "tests/curves/wmf_reader.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using test::CurveRig;
using test::FillTest;
using test::FourGrades;
using test::ReadWmf;
using test::SpyWindow;
using test::WmfPicture;
using ::testing::Contains;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Each test gets the four-grade data with one mark and its own empty folder, which is removed
// afterwards.
class CurveExportTest : public ::testing::Test {
protected:
    // rig is declared before view, so it is built first and its context is ready when the view
    // takes it.
    CurveExportTest() : view(rig.context) {
        FillTest(rig.doc, FourGrades());
        rig.doc.AddMark(600, 3.0);
        // The process id keeps apart the folders of test processes that run at the same time.
        dir = fs::temp_directory_path() / ("kpx_curve_export_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~CurveExportTest() override {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    CurveRig rig;
    CQ_s view;
    fs::path dir;
};

TEST_F(CurveExportTest, ThePictureReadsBackWithItsFrameTextsAndFonts) {
    // Factor 1.5 divides the 2000-unit height, so 2000 / 1.5 gives width 1333. At 254 units per
    // inch a unit is 0.1 mm, so the picture is 200 mm high.
    const WmfPicture p = ReadWmf(view.RenderMetafile(1, 1.5));
    ASSERT_TRUE(p.complete);
    ASSERT_TRUE(p.placeable);
    EXPECT_THAT(std::vector<int>(p.box, p.box + 4), ::testing::ElementsAre(0, 0, 1333, 2000));
    EXPECT_EQ(p.unitsPerInch, 254);
    ASSERT_GE(p.records.size(), 3u);
    // The three leading records fix the coordinate system before any drawing.
    EXPECT_EQ(p.records[0].function, test::kWmfSetMapMode);
    EXPECT_EQ(p.records[0].Param(0), 8); // anisotropic: the player fits the window
    EXPECT_EQ(p.records[1].function, test::kWmfSetWindowOrg);
    EXPECT_EQ(p.records[1].Param(0), 0);
    EXPECT_EQ(p.records[1].Param(1), 0);
    EXPECT_EQ(p.records[2].function, test::kWmfSetWindowExt);
    // The window extent holds y before x, and the negative height makes y grow upwards.
    EXPECT_EQ(p.records[2].Param(0), -2000); // y up
    EXPECT_EQ(p.records[2].Param(1), 1333);

    const std::vector<std::string> texts = test::WmfUtf8Texts(p);
    // The mark added at 600 and 3.0 appears in its padded readouts.
    for (const char* t : {"曲线", "Q-s", "Q (kN)", "s (mm)", "400", "800", "  600 kN", "  3.00 mm"})
        EXPECT_THAT(texts, Contains(t)) << t;
    bool chinese = false, latin = false;
    for (const test::WmfFont& f : test::WmfFonts(p)) {
        chinese |= f.charSet == 134 && f.height > 0;              // the suffix: cell height
        latin |= f.face == "Times New Roman" && f.height == -120; // the name: 60 × 2 em
    }
    EXPECT_TRUE(chinese);
    EXPECT_TRUE(latin);
}

TEST_F(CurveExportTest, BlackAndWhiteHasNoColourAndTheScreenKeepsItsColours) {
    // In black and white every colour in the picture must be pure black or white. Painting the
    // screen afterwards must still show the document's own colours, so the export leaves none of
    // its settings in the view.
    const WmfPicture p = ReadWmf(view.RenderMetafile(0, 1.5));
    for (const std::uint32_t colour : test::WmfColours(p))
        EXPECT_TRUE(test::IsBlackOrWhite(colour)) << std::hex << colour;
    SpyWindow window;
    view.SetWindow(&window);
    RecordingDc dc(RecordingDc::Screen(800, 600));
    view.Paint(dc);
    EXPECT_EQ(view.Layout().axisColor, rig.doc.GetGraphSettings().layout.axisColor);
    EXPECT_NE(view.Style().loadColor, 0u);
    view.SetWindow(nullptr);
}

TEST_F(CurveExportTest, NeverShownScrolledAndZoomedViewsWriteTheSameBytes) {
    // These bytes are rendered before the view has a window, then compared with those after
    // scrolling and a 3.0 zoom: the picture depends on none of them.
    const std::vector<std::uint8_t> unseen = view.RenderMetafile(1, 1.5);
    SpyWindow window;
    window.scroll = {300, 200};
    view.SetWindow(&window);
    rig.doc.GetGraphSettings().displayScale = 3.0;
    RecordingDc dc(RecordingDc::Screen(800, 600));
    view.Paint(dc);
    // Cleared so that any scroll size the export might set shows up below.
    window.scrollSizes.clear();
    EXPECT_EQ(view.RenderMetafile(1, 1.5), unseen);
    // The screen's scroll range is left alone, and the view repaints with its own scale.
    EXPECT_TRUE(window.scrollSizes.empty());
    EXPECT_TRUE(window.WholeRepaint());
    view.Paint(dc);
    EXPECT_EQ(view.ZoomX(), 3.0);
    view.SetWindow(nullptr);
}

TEST_F(CurveExportTest, PictureSizesByAspectAndTheUpliftPicture) {
    struct Case {
        double factor;
        int width;
    };
    // The height stays 2000 and the width is 2000 / factor.
    for (const Case c : {Case{1.5, 1333}, Case{1.0, 2000}, Case{0.5, 4000}}) {
        const WmfPicture p = ReadWmf(view.RenderMetafile(1, c.factor));
        EXPECT_EQ(p.box[2], c.width);
        EXPECT_EQ(p.box[3], 2000);
    }
    // Direction 2 draws the uplift picture with its own axis names.
    rig.doc.GetProjectInfo().testDirection = 2;
    const WmfPicture uplift = ReadWmf(view.RenderMetafile(1, 1.5));
    const std::vector<std::string> texts = test::WmfUtf8Texts(uplift);
    EXPECT_THAT(texts, Contains("U-δ"));
    EXPECT_THAT(texts, Contains("δ(mm)"));
    // Its GBK bytes go out in a font that says so, or players read them as Western text.
    const auto fonts = test::WmfFonts(uplift);
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const test::WmfFont& f) {
        return f.face == "Times New Roman" && f.height == -120 && f.charSet == 134;
    }));
}

// The smallest and the largest aspect the export dialog takes, and the report's: every text of
// all three curves stays inside the picture (a picture 20 mm wide once lost its title's end,
// the displacement labels and the axis name).
TEST_F(CurveExportTest, EveryTextFitsThePictureAtEveryAspect) {
    Cs_lgt slgt(rig.context);
    Cs_lgQ slgq(rig.context);
    for (CImage* curve : std::initializer_list<CImage*>{&view, &slgt, &slgq}) {
        for (const unsigned ratio : {kExportRatioMin, kExportRatioDefault, 300u, kExportRatioMax}) {
            const double factor = ExportFactor(ratio);
            RecordingDc dc(RecordingDc::Printer(2540, 300000, 30000));
            curve->PrepareMetafileDC(dc, kExportColour, factor);
            curve->OnDraw(dc);
            // The picture's box comes from ExportPictureScale for the same factor. Its far corner,
            // with y negative because y grows upwards, is turned into device units to compare with
            // the drawn text boxes.
            const PictureScale picture = ExportPictureScale(factor, 1000, 1000);
            Point corner{picture.width, -picture.height};
            dc.LPtoDP(&corner);
            // The ink: blanks that pad a text leave none.
            const std::vector<test::DrawnText> texts = test::DrawnTextBoxes(dc);
            for (const test::DrawnText& t : texts) {
                const std::string what = std::to_string(curve->ControlId()) + " " +
                                         std::to_string(ratio) + " \"" + t.text + "\"";
                EXPECT_GE(t.box.left, 0) << what;
                EXPECT_LE(t.box.right, corner.x) << what;
                EXPECT_GE(t.box.top, 0) << what;
                EXPECT_LE(t.box.bottom, corner.y) << what;
            }
            // More than ten texts per picture keeps the checks above from passing on an empty
            // drawing.
            EXPECT_GT(texts.size(), 10u) << ratio;
        }
    }
}

TEST_F(CurveExportTest, TheCommandProposesTheNameAndRespectsBothCancels) {
    rig.doc.SetTitle("新文件.KPX");
    // Cancelling the file dialog ends the command before the export options are asked for.
    rig.fileDialogs.Cancel();
    view.OnCommand(ID_EXPORT_IMAGE);
    ASSERT_EQ(rig.fileDialogs.Requests().size(), 1u);
    const FileDialogOptions& o = rig.fileDialogs.Requests()[0].options;
    // The proposed name is the title's stem with _Qs.WMF.
    EXPECT_EQ(o.fileName, "新文件_Qs.WMF");
    EXPECT_EQ(o.title, "导出图像文件");
    EXPECT_EQ(o.filter, "WINDOWS 图元文件(*.WMF)|*.WMF");
    EXPECT_TRUE(o.overwritePrompt);
    EXPECT_TRUE(rig.curveDialogs.shown.empty()); // no options after a cancelled file dialog

    const fs::path target = dir / "P1_Qs.WMF";
    rig.fileDialogs.Answer(target.string());
    // A cancelled options dialog must not create the chosen file.
    rig.curveDialogs.CancelExport();
    view.OnCommand(ID_EXPORT_IMAGE);
    EXPECT_FALSE(fs::exists(target));

    rig.fileDialogs.Answer(target.string());
    // Ratio 100 gives factor 1.0, hence the full 2000-unit width.
    rig.curveDialogs.AnswerExport(0, 100);
    view.OnCommand(ID_EXPORT_IMAGE);
    const WmfPicture p = ReadWmf(ReadAll(target));
    EXPECT_TRUE(p.complete);
    EXPECT_EQ(p.box[2], 2000);
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    rig.doc.SetPathName((dir / "P1.KPX").string());
    // The path without extension gets _Qs.WMF added, and width 1333 is the factor 1.5 picture.
    EXPECT_TRUE(view.ExportMetafileForWord((dir / "P1").string()));
    EXPECT_EQ(ReadWmf(ReadAll(dir / "P1_Qs.WMF")).box[2], 1333);
}

// Behaves as a positional write on a disk that fills. The call at offset 0 writes half the bytes
// and every later one fails with ENOSPC, so the file can never be finished.
ssize_t FailingWrite(int, const void*, std::size_t n, off_t offset) {
    if (offset > 0) {
        errno = ENOSPC;
        return -1;
    }
    return static_cast<ssize_t>(n / 2); // part of the first block, then the disk is full
}

TEST_F(CurveExportTest, AFailedWriteSaysSoAndLeavesNoPartialFile) {
    // A folder that does not exist.
    EXPECT_FALSE(view.WriteMetafile((dir / "missing" / "a.WMF").string(), 1, 1.5));
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "建立文件失败！");
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(rig.prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);

    // A disk that fills up: the old file stays whole and nothing else is left behind.
    const fs::path old = dir / "old.WMF";
    // The old file's contents must survive the failed rewrite.
    std::ofstream(old, std::ios::binary) << "previous picture";
    FileCalls calls;
    calls.writeAt = FailingWrite;
    EXPECT_FALSE(view.WriteMetafile(old.string(), 1, 1.5, &calls));
    EXPECT_EQ(rig.prompt.Boxes().size(), 2u);
    const std::vector<std::uint8_t> kept = ReadAll(old);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous picture");
    // Only old.WMF may remain in the folder, with no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace kpx
