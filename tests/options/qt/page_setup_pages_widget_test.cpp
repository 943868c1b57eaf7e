// The page setup and print pages in the options dialog, offscreen: checked boxes with their
// messages and focus, spins, lists, and Enter after typing a margin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "options/qt/margin_page_widget.h"
#include "options/qt/page_no_page_widget.h"
#include "options/qt/updown_page_widget.h"
#include "tests/options/qt/pages_window_rig.h"

namespace kpx {
namespace {

using test::PagesWindowTest;

// One row of the refusal table. The test's name suffix comes from what. The typed text goes into
// the box with control id box on page item. The message is the exact text the single prompt must
// show once the box is left.
struct BoxCase {
    const char* what;
    OptionItemId item;
    int box;
    const char* text;
    const char* message;
};

// Lets googletest print a failing parameter as its short name instead of the raw bytes of the
// struct.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.what;
}

class CheckedBoxTest : public PagesWindowTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(CheckedBoxTest, RefusalTellsOnceKeepsTheRecordAndTakesTheFocusBack) {
    const BoxCase& c = GetParam();
    // The total box is enabled only when the page-number format is 4 (see
    // PageNumbersTotalFollowsFormatFour). Without this setup the total_201 case would type into a
    // disabled box.
    doc.GetPageSetup().pageNumberFormat = 4; // the total box is enabled
    auto dialog = Open(kStartPageSetup);
    OptionPageWidget& page = Select(*dialog, c.item);
    // A copy taken before typing, so that after the refusal the working record can be compared
    // field by field with what it held before.
    const PAGE_SETUP before = dialog->Logic().GetPageSetup();
    QLineEdit* box = page.Box(c.box);
    ASSERT_NE(box, nullptr);
    TypeInto(box, c.text);
    EXPECT_TRUE(prompt.Boxes().empty()); // typing says nothing
    // Queues the answer for the one box expected when Tab leaves the field. A second box would
    // show up in Unexpected() at the end.
    prompt.Answer(IDOK);
    // Leaving the box is what checks it. Tab moves the focus away, and the page must refuse and
    // pull the focus back.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, c.message);
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(QApplication::focusWidget(), box);
    // After the refusal the whole refused text is selected so the user can type over it. A blank
    // text leaves nothing to select, so the expected selection is then the empty string.
    EXPECT_EQ(box->selectedText(), QString::fromUtf8(c.text).trimmed().isEmpty()
                                       ? QString()
                                       : QString::fromUtf8(c.text));
    // Painting the page while the box holds refused text must not push that text into the record.
    page.repaint();
    QApplication::processEvents();
    EXPECT_TRUE(SamePageSetup(dialog->Logic().GetPageSetup(), before));
    EXPECT_TRUE(prompt.Unexpected().empty());
}

// Bounds per box, read from the messages: paper width and height 50 to 500, margins 8 to 50, row 4
// to 20, first and total page 1 to 200. Out-of-range text gets the ranged message. Text that is
// not an integer at all (letters, 2.5, empty) gets the plain integer message instead.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CheckedBoxTest,
    testing::Values(
        BoxCase{"width_600", kItemPaper, 1134, "600", "请输入一个 50 至 500 之间的整数。"},
        BoxCase{"width_letters", kItemPaper, 1134, "abc", "请输入一个整数。"},
        BoxCase{"height_49", kItemPaper, 1135, "49", "请输入一个 50 至 500 之间的整数。"},
        BoxCase{"top_7", kItemMargin, 1140, "7", "请输入一个 8 至 50 之间的整数。"},
        BoxCase{"right_51", kItemMargin, 1143, "51", "请输入一个 8 至 50 之间的整数。"},
        BoxCase{"left_decimal", kItemMargin, 1142, "2.5", "请输入一个整数。"},
        BoxCase{"row_3", kItemMargin, 1144, "3", "请输入一个 4 至 20 之间的整数。"},
        BoxCase{"row_21", kItemMargin, 1144, "21", "请输入一个 4 至 20 之间的整数。"},
        BoxCase{"first_0", kItemPageNo, 1147, "0", "请输入一个 1 至 200 之间的整数。"},
        BoxCase{"first_empty", kItemPageNo, 1147, "", "请输入一个整数。"},
        BoxCase{"total_201", kItemPageNo, 1149, "201", "请输入一个 1 至 200 之间的整数。"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.what); });

// The Return key on a margin box closes the dialog with IDOK only after taking the typed value.
// Typing 30 in the top margin is stored as 300, ten stored units per displayed unit, and no prompt
// appears.
TEST_F(PagesWindowTest, EnterAfterTypingAMarginTakesItBeforeOk) {
    auto dialog = Open(kStartPageSetup);
    OptionPageWidget& page = Select(*dialog, kItemMargin);
    QLineEdit* top = page.Box(1140);
    TypeInto(top, "30");
    QTest::keyClick(top, Qt::Key_Return);
    EXPECT_EQ(dialog->Result(), IDOK);
    EXPECT_EQ(doc.GetPageSetup().marginTop, 300);
    EXPECT_TRUE(prompt.Boxes().empty());
}

// The stored bottom margin of 80 shows as 8, the lowest allowed value, so the down step keeps it
// at 80. The row height of 200 shows as 20, the highest, so the up step keeps it at 200. One up
// step moves bottom to 90 (shown as 9), and the left margin stays 250, so only the bottom field
// changed.
TEST_F(PagesWindowTest, MarginSpinChangesOnlyItsOwnFieldAndStopsAtTheEnds) {
    doc.GetPageSetup().marginBottom = 80;
    doc.GetPageSetup().rowHeight = 200;
    auto dialog = Open(kStartPageSetup);
    auto& page = static_cast<CMarginPageWidget&>(Select(*dialog, kItemMargin));
    const PAGE_SETUP& working = dialog->Logic().GetPageSetup();
    ClickStep(page.Spin(CMarginPage::kBottom), -1);
    EXPECT_EQ(working.marginBottom, 80);
    ClickStep(page.Spin(CMarginPage::kBottom), +1);
    EXPECT_EQ(working.marginBottom, 90);
    EXPECT_EQ(page.Box(1141)->text(), QStringLiteral("9"));
    EXPECT_EQ(working.marginLeft, 250);
    ClickStep(page.Spin(CMarginPage::kRow), +1);
    EXPECT_EQ(working.rowHeight, 200);
    // The arrow keys of a box step its spin.
    page.Box(1142)->setFocus();
    // Up on the left box adds one displayed unit: 250 becomes 260.
    QTest::keyClick(page.Box(1142), Qt::Key_Up);
    EXPECT_EQ(working.marginLeft, 260);
    EXPECT_TRUE(prompt.Boxes().empty());
}

// The stored paper is 2970 by 2100 with orientation 1, and the size list shows the A4 entry for
// it. Entry 3 gives 2570 by 1820, whose width shows as 257. Clicking radio 1056 sets orientation 0
// and swaps the sides, so the width becomes 1820. Controls 1136 and 1137 trade visibility with the
// orientation.
TEST_F(PagesWindowTest, PaperListOrientationAndTypedSize) {
    doc.GetPageSetup().paperWidth = 2970;
    doc.GetPageSetup().paperHeight = 2100;
    doc.GetPageSetup().orientation = 1;
    auto dialog = Open(kStartPageSetup);
    OptionPageWidget& page = Select(*dialog, kItemPaper);
    auto* sizes = qobject_cast<QComboBox*>(page.Control(1133));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("A4 图纸"));
    EXPECT_TRUE(page.Control(1056) && !static_cast<QRadioButton*>(page.Control(1056))->isChecked());
    EXPECT_FALSE(page.Control(1136)->isVisible());
    EXPECT_TRUE(page.Control(1137)->isVisible());
    Choose(sizes, 3);
    const PAGE_SETUP& working = dialog->Logic().GetPageSetup();
    EXPECT_EQ(working.paperWidth, 2570);
    EXPECT_EQ(working.paperHeight, 1820);
    EXPECT_EQ(page.Box(1134)->text(), QStringLiteral("257"));
    Click(page.Control(1056));
    EXPECT_EQ(working.paperWidth, 1820);
    EXPECT_EQ(working.orientation, 0);
    EXPECT_TRUE(page.Control(1136)->isVisible());
    // A typed width of 200 that is taken on Tab becomes 2000. The list then moves to entry 6, off
    // the size it showed before.
    TypeInto(page.Box(1134), "200");
    QTest::keyClick(page.Box(1134), Qt::Key_Tab);
    EXPECT_EQ(working.paperWidth, 2000);
    EXPECT_EQ(sizes->currentIndex(), 6);
    EXPECT_TRUE(prompt.Boxes().empty());
}

// With a stored height of 0, leaving the width box brings one prompt. The focus then goes to the
// height box, not back to the width box. The working width stays 2100 rather than taking the typed
// 2000.
TEST_F(PagesWindowTest, ZeroStoredHeightSendsTheFocusToTheHeightBox) {
    doc.GetPageSetup().paperHeight = 0;
    auto dialog = Open(kStartPageSetup);
    OptionPageWidget& page = Select(*dialog, kItemPaper);
    page.repaint(); // the thumbnail of a zero-height page
    TypeInto(page.Box(1134), "200");
    prompt.Answer(IDOK);
    QTest::keyClick(page.Box(1134), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page.Box(1135));
    EXPECT_EQ(dialog->Logic().GetPageSetup().paperWidth, 2100);
}

// Position 9 matches no entry of list 1148, so that list shows no selection (index -1). The total
// box and its spin stay disabled until format entry 4 is chosen.
TEST_F(PagesWindowTest, PageNumbersTotalFollowsFormatFour) {
    doc.GetPageSetup().pageNumberPosition = 9; // no entry shows it
    auto dialog = Open(kStartPageSetup);
    auto& page = static_cast<CPageNoPageWidget&>(Select(*dialog, kItemPageNo));
    EXPECT_FALSE(page.Box(1149)->isEnabled());
    EXPECT_FALSE(page.TotalSpin()->isEnabled());
    Choose(qobject_cast<QComboBox*>(page.Control(1146)), 4);
    EXPECT_TRUE(page.Box(1149)->isEnabled());
    TypeInto(page.Box(1149), "200");
    // The spin follows the text as it is typed, but the record's totalPages keeps 1 until the box
    // is left.
    EXPECT_EQ(page.TotalSpin()->Position(), 200);
    EXPECT_EQ(dialog->Logic().GetPageSetup().totalPages, 1);
    Click(page.Control(1057)); // "全部不打印"
    const PAGE_SETUP& working = dialog->Logic().GetPageSetup();
    EXPECT_EQ(working.pageNumberMode, 1);
    EXPECT_EQ(working.pageNumberPosition, 9);
    EXPECT_EQ(working.totalPages, 200); // the box was left for the radio
    EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(1148))->currentIndex(), -1);
}

// Unchecking 1173 clears printHeader and disables the header box. The header text stays in the
// record, so checking the box again brings it back.
TEST_F(PagesWindowTest, HeaderCheckDisablesItsBoxAndKeepsTheText) {
    doc.GetPageSetup().printHeader = 1;
    doc.GetPageSetup().headerText = "页眉";
    auto dialog = Open(kStartPageSetup);
    OptionPageWidget& page = Select(*dialog, kItemHeaderFooter);
    EXPECT_TRUE(page.Box(1171)->isEnabled());
    EXPECT_EQ(page.Box(1171)->text(), QStringLiteral("页眉"));
    Click(page.Control(1173));
    EXPECT_FALSE(page.Box(1171)->isEnabled());
    EXPECT_EQ(dialog->Logic().GetPageSetup().printHeader, 0);
    EXPECT_EQ(dialog->Logic().GetPageSetup().headerText, "页眉");
}

// With curveLayout 0, clicking 1153 forces checks 1138 to 1140 on and locks them. Clicking 1059
// unlocks 1140, and clicking it then clears print[kPrintSlgQ]. On the table page, title entry 4
// checks 1217 and entry 5 unchecks it, which leaves zeroMinuteRows at 0.
TEST_F(PagesWindowTest, LayoutForcesTheCurveChecksAndTitleSetsZeroMinutes) {
    doc.GetPrintOptions().curveLayout = 0;
    auto dialog = Open(kStartPrintOptions);
    OptionPageWidget& image = Select(*dialog, kItemImagePrint);
    Click(image.Control(1153));
    for (int id : {1138, 1139, 1140}) {
        auto* check = static_cast<QCheckBox*>(image.Control(id));
        EXPECT_TRUE(check->isChecked()) << id;
        EXPECT_FALSE(check->isEnabled()) << id;
    }
    Click(image.Control(1059));
    auto* slgq = static_cast<QCheckBox*>(image.Control(1140));
    ASSERT_TRUE(slgq->isEnabled());
    Click(slgq);
    EXPECT_EQ(dialog->Logic().GetPrintOptions().print[kPrintSlgQ], 0);

    OptionPageWidget& table = Select(*dialog, kItemTablePrint);
    auto* titles = qobject_cast<QComboBox*>(table.Control(1159));
    ASSERT_EQ(titles->count(), kReportTitleCount);
    Choose(titles, 4);
    EXPECT_TRUE(static_cast<QCheckBox*>(table.Control(1217))->isChecked());
    Choose(titles, 5);
    EXPECT_FALSE(static_cast<QCheckBox*>(table.Control(1217))->isChecked());
    EXPECT_EQ(dialog->Logic().GetPrintOptions().zeroMinuteRows, 0);
}

} // namespace
} // namespace kpx

namespace kpx {
namespace {

// Every page's controls lie on the page and clear of the thumbnail; the dialog on each page
// is written beside the test for a look.
TEST_F(PagesWindowTest, ControlsStayOnTheirPageAndOffTheThumbnail) {
    // Opened with no start group, so every listed page is reached only through Select.
    auto dialog = Open(kStartNone);
    const QString shots = QStringLiteral(KPX_TEST_OUTPUT_DIR "/shots");
    QDir().mkpath(shots);
    const Rect preview = PreviewAreaInPage();
    for (OptionItemId item :
         {kItemGeneral, kItemCurveStyle, kItemCoord, kItemMark, kItemPaper, kItemMargin,
          kItemPageNo, kItemHeaderFooter, kItemImagePrint, kItemTablePrint}) {
        OptionPageWidget& page = Select(*dialog, item);
        const bool thumbnail = item == kItemPaper || item == kItemMargin || item == kItemPageNo ||
                               item == kItemHeaderFooter || item == kItemImagePrint;
        for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls are skipped, but 1136 and 1137 are checked even when hidden. Only
            // one of them shows for each orientation, and both must fit whichever is shown.
            if (child->isHidden() && child->objectName() != QStringLiteral("1136") &&
                child->objectName() != QStringLiteral("1137"))
                continue;
            const QRect g = child->geometry();
            EXPECT_TRUE(page.rect().contains(g))
                << item << " " << child->objectName().toStdString();
            if (thumbnail) {
                // Only pages that draw a thumbnail are held to its left edge. The general, curve
                // style, coordinate, mark and table pages may use the full width.
                EXPECT_LE(g.right(), preview.left)
                    << item << " " << child->objectName().toStdString();
            }
        }
        // Each picture is named by the item's numeric id, so one file per page is overwritten on
        // each run.
        dialog->grab().save(shots + QStringLiteral("/page_%1.png").arg(static_cast<int>(item)));
    }
}

} // namespace
} // namespace kpx
