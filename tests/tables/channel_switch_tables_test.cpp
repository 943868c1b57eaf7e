// A channel switched in the displacement channels form on a test with raw and modification
// records: every table of the pane, and every page they print, follows at once with what the
// saved file shows when it is opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/param_forms.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/source_table.h"
#include "tables/unload_table.h"
#include "tests/forms/form_rig.h"
#include "tests/shell/temp_folder.h"
#include "tests/tables/pane_rig.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

using test::ExtendedDisplay;
using test::FormRig;
using W = CWeiYiDlg;

// Channels 1 to 4 on the test pile and 5 on an anchor pile, each reading its own value, with
// modification records. The load sensor is the one the forms write back, so that the saved
// file differs from the switched test in its channels alone.
test::RecordFileShape FiveChannels() {
    test::RecordFileShape shape;
    shape.channels = 5;
    shape.settling = true;
    shape.loadSensorType = 1;
    return shape;
}

// The pane on its window and the five parameter forms, on one document.
struct SwitchRig : test::PaneRig {
    SwitchRig() : forms(doc, prompt) {
        EXPECT_TRUE(Create());
        forms.InitialUpdate();
    }

    void Open(const std::string& path) {
        ASSERT_TRUE(doc.OnOpenDocument(path));
        ASSERT_NE(pane->GetSourceTable(), nullptr);
        ASSERT_NE(pane->GetChangeTable(), nullptr);
    }

    // Every cell of the six tables after a fill, then every text of every page each prints,
    // with its place on the paper.
    std::vector<std::string> Shown() {
        const ExtendedDisplay on(true); // the modification records print only with it
        std::vector<std::string> shown;
        for (CMyGrid* table : {static_cast<CMyGrid*>(pane->GetGatherTable()),
                               static_cast<CMyGrid*>(pane->GetLoadTable()),
                               static_cast<CMyGrid*>(pane->GetUnloadTable()),
                               static_cast<CMyGrid*>(pane->GetMZTable()),
                               static_cast<CMyGrid*>(pane->GetSourceTable()),
                               static_cast<CMyGrid*>(pane->GetChangeTable())}) {
            shown.push_back(std::string("--- ") + std::string(table->GetRuntimeClassName()));
            table->FillTable();
            for (int row = 0; row < table->GetRowCount(); ++row) {
                for (int col = 0; col < table->GetColumnCount(); ++col) {
                    shown.push_back(table->GetItemText(row, col));
                }
            }
            const int pages = table->GetPageCount();
            for (int page = 1; page <= pages; ++page) {
                test::PaperDc paper;
                CPrintInfo info;
                info.m_nCurPage = page;
                table->PrintPage(&paper.dc, &info);
                for (const test::TextRun& run : paper.dc.TextRuns()) {
                    shown.push_back(std::to_string(run.x) + "," + std::to_string(run.y) + " " +
                                    run.text);
                }
            }
        }
        return shown;
    }

    // The texts of the raw-record table's first page.
    std::vector<std::string> FirstRawPage() {
        CSourceTable& table = *pane->GetSourceTable();
        if (table.GetPageCount() == 0) {
            return {};
        }
        test::PaperDc paper;
        CPrintInfo info;
        info.m_nCurPage = 1;
        table.PrintPage(&paper.dc, &info);
        std::vector<std::string> texts;
        for (const test::TextRun& run : paper.dc.TextRuns()) {
            texts.push_back(run.text);
        }
        return texts;
    }

    ParamForms forms;
};

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Where the reopened test's texts part from the switched one's; empty when they are alike.
std::string Difference(const std::vector<std::string>& reopened,
                       const std::vector<std::string>& switched) {
    const auto [r, s] =
        std::mismatch(reopened.begin(), reopened.end(), switched.begin(), switched.end());
    if (r == reopened.end() && s == switched.end()) {
        return {};
    }
    return "text " + std::to_string(r - reopened.begin()) + ": reopened \"" +
           (r != reopened.end() ? *r : "(none)") + "\", switched \"" +
           (s != switched.end() ? *s : "(none)") + "\"";
}

TEST(ChannelSwitchTablesTest, TheRecordTablesAndTheirPagesShowAtOnceWhatTheSavedFileShows) {
    struct Case {
        const char* what;
        void (*doIt)(CWeiYiDlg&);
        const char* testPile; // the header block's channel lines after the switch
        const char* anchorPile;
        const char* gauges;
        int channelColumns;
    };
    const Case cases[] = {
        {"S2 to the anchor pile", [](W& form) { FormRig::Choose(form, W::AnchorId(2), 0); },
         "  位移测试通道：s1   s3   s4   ", "  锚桩位移监测通道：s2   s5   ",
         "  位移传感器编号：G-100    G-101    G-102    G-103    G-104    ", 5},
        {"S3 out of use", [](W& form) { FormRig::Click(form, W::CheckId(3)); },
         "  位移测试通道：s1   s2   s4   ", "  锚桩位移监测通道：s5   ",
         "  位移传感器编号：G-100    G-101    G-103    G-104    ", 4},
        {"S6 into use", [](W& form) { FormRig::Click(form, W::CheckId(6)); },
         "  位移测试通道：s1   s2   s3   s4   ", "  锚桩位移监测通道：s5   s6   ",
         "  位移传感器编号：G-100    G-101    G-102    G-103    G-104        ", 6},
        {"S2's gauge retyped, then S3 out of use",
         [](W& form) {
             FormRig::Type(form, W::GaugeId(2), "G-999");
             FormRig::Click(form, W::CheckId(3));
         },
         "  位移测试通道：s1   s2   s4   ", "  锚桩位移监测通道：s5   ",
         "  位移传感器编号：G-100    G-999    G-103    G-104    ", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string source = folder.Path() + "test.RWB";
        test::WriteFileBytes(source, test::RecordTestFile(FiveChannels()));
        std::vector<std::string> switched;
        {
            SwitchRig rig;
            rig.Open(source);
            const std::vector<std::string> before = rig.Shown();
            c.doIt(rig.forms.Displacement());
            switched = rig.Shown();
            EXPECT_NE(switched, before);
            const std::vector<std::string> page = rig.FirstRawPage();
            EXPECT_TRUE(Holds(page, c.testPile)) << c.testPile;
            EXPECT_TRUE(Holds(page, c.anchorPile)) << c.anchorPile;
            EXPECT_TRUE(Holds(page, c.gauges)) << c.gauges;
            EXPECT_EQ(rig.pane->GetSourceTable()->GetChannelColumnCount(), c.channelColumns);
            EXPECT_EQ(rig.pane->GetChangeTable()->GetChannelColumnCount(), c.channelColumns);
            ASSERT_TRUE(rig.doc.OnSaveDocument(folder.Path() + "switched.KPX"));
        }
        SwitchRig reopened;
        reopened.Open(folder.Path() + "switched.KPX");
        EXPECT_EQ(Difference(reopened.Shown(), switched), "");
    }
}

} // namespace
} // namespace kpx
