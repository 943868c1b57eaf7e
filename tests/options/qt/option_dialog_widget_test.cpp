// The options dialog's window offscreen: openers, tree, Preview, OK and Cancel, the entry
// point with a recording frame, and the leave and commit rules of checked boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "options/color_chooser.h"
#include "options/qt/option_dialog_widget.h"
#include "options/qt/option_page_widget.h"
#include "options/qt/run_option_dialog.h"
#include "platform/data_exchange.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tests/options/option_rig.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

using test::RecordingFrame;
using test::RecordingView;

// A page with two boxes taking 8..50, as the margin boxes do. With checksBoth, leaving the
// first box also checks the second one's typed text, as the paper page checks the height.
class TwoBoxPage : public COptionPage {
public:
    using COptionPage::COptionPage;
    // Counts every leave, then refuses the box itself on a bad text; with checksBoth, leaving box
    // 1 also checks box 2's last typed text and refuses box 2, so the focus goes there; on
    // acceptance the value times ten goes to marginTop for box 1 and marginBottom otherwise, so
    // "30" gives 300.
    BoxLeave OnLeaveBox(int id, std::string_view text) override {
        ++leaves;
        if (!Check(text))
            return BoxLeave::Refused(id);
        if (checksBoth && id == 1 && !Check(typedSecond))
            return BoxLeave::Refused(2);
        (id == 1 ? Host().GetPageSetup().marginTop : Host().GetPageSetup().marginBottom) =
            *ParseIntField(text, 8, 50).value * 10;
        return BoxLeave::Accepted();
    }
    // Counts every typed notification; only box 2's text is kept, for the cross-check in
    // OnLeaveBox.
    void OnBoxTyped(int id, std::string_view text) override {
        ++typed;
        if (id == 2)
            typedSecond = std::string(text);
    }
    // Parses within 8..50 and, on failure, shows the parser's message in an exclamation box
    // through the host's prompt.
    bool Check(std::string_view text) {
        const FieldResult<int> r = ParseIntField(text, 8, 50);
        if (!r.ok())
            Host().GetPrompt().MessageBox(r.message, "", MB_OK | MB_ICONEXCLAMATION);
        return r.ok();
    }
    bool checksBoth = false;
    std::string typedSecond;
    int leaves = 0;
    int typed = 0;
};

// Puts TwoBoxPage behind the margin slot: two line edits registered as boxes 1 and 2, the ids that
// OnLeaveBox and OnBoxTyped receive.
class TwoBoxWidget : public OptionPageWidget {
public:
    TwoBoxWidget(OptionPageHost& host, QWidget* parent)
        : OptionPageWidget(host, parent), logic(host) {
        SetPage(&logic);
        AddBox(1, Place(new QLineEdit(this), 1, 10, 10, 40, 12));
        AddBox(2, Place(new QLineEdit(this), 2, 10, 30, 40, 12));
    }
    TwoBoxPage logic;
};

class OptionDialogWindowTest : public ::testing::Test {
protected:
    // The document gets the recording view and the scripted prompt, so updates and message boxes
    // raised through it are recorded.
    OptionDialogWindowTest() {
        test::EnsurePaintingApp();
        doc.AddView(&view);
        doc.SetPrompt(&prompt);
    }
    // Wires the fixture's fakes into the dialog; redrawCurvePage only counts its calls in redraws.
    OptionDialogServices Services() {
        OptionDialogServices s;
        s.document = &doc;
        s.frame = &frame;
        s.prompt = &prompt;
        s.fileDialogs = &files;
        s.colorChooser = &colors;
        s.redrawCurvePage = [this] { ++redraws; };
        return s;
    }
    std::unique_ptr<COptionDialogWidget>
    Open(int group, std::array<OptionPageFactory, kOptionPageCount> f = {}) {
        auto dialog = std::make_unique<COptionDialogWidget>(Services(), nullptr, std::move(f));
        // The start group is set before Initialise.
        dialog->Logic().m_nStartPage = group;
        dialog->Initialise();
        // Shown and its events processed, so page visibility and focus are settled before a test
        // looks.
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // Only the margin slot gets a factory, the two-box page.
    static std::array<OptionPageFactory, kOptionPageCount> WithTwoBoxes() {
        std::array<OptionPageFactory, kOptionPageCount> f;
        f[kPageMargin] = [](OptionPageHost& host, QWidget* parent) {
            return std::make_unique<TwoBoxWidget>(host, parent);
        };
        return f;
    }
    static TwoBoxWidget& Boxes(COptionDialogWidget& d) {
        // The cast holds only for dialogs opened with WithTwoBoxes.
        return static_cast<TwoBoxWidget&>(*d.Page(kPageMargin));
    }

    test::SavedExtendedDisplay savedSwitch;
    CTarnDoc doc;
    RecordingView view;
    RecordingFrame frame;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ScriptedColorChooser colors;
    int redraws = 0;
};

TEST_F(OptionDialogWindowTest, TemplateLayoutAndButtonOrder) {
    auto dialog = Open(0);
    // Title, fixed size, and OK as the default button, followed left to right by Preview and
    // Cancel; the tree has four top-level items and every page fills kPageAreaRect.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选项"));
    EXPECT_EQ(dialog->size(), QSize(599, 368));
    const QPushButton* ok = dialog->OkButton();
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog->PreviewButton()->text(), QStringLiteral("预览"));
    EXPECT_EQ(dialog->CancelButton()->text(), QStringLiteral("取消"));
    EXPECT_LT(ok->x(), dialog->PreviewButton()->x());
    EXPECT_LT(dialog->PreviewButton()->x(), dialog->CancelButton()->x());
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 4);
    for (int i = 0; i < kOptionPageCount; ++i) {
        const QWidget* page = dialog->Page(static_cast<OptionPageId>(i));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->geometry(), QRect(kPageAreaRect.left, kPageAreaRect.top,
                                          kPageAreaRect.Width(), kPageAreaRect.Height()));
    }
}

TEST_F(OptionDialogWindowTest, EachOpenerSelectsItsGroup) {
    const struct {
        int group;
        OptionItemId item;
        OptionPageId page;
        bool expanded;
    } cases[] = {
        {0, kItemGeneral, kPageGeneral, false},
        {1, kItemGraphGroup, kPageRoot, true},
        {2, kItemPageGroup, kPageRoot, true},
        {3, kItemPrintGroup, kPageRoot, true},
    };
    for (const auto& c : cases) {
        auto dialog = Open(c.group);
        EXPECT_EQ(dialog->Tree()->currentItem(), dialog->Item(c.item)) << c.group;
        EXPECT_EQ(dialog->Logic().SelectedItem(), c.item);
        EXPECT_TRUE(dialog->Page(c.page)->isVisible()) << c.group;
        EXPECT_FALSE(dialog->PreviewButton()->isEnabled()) << c.group;
        for (OptionItemId group : {kItemGraphGroup, kItemPageGroup, kItemPrintGroup}) {
            // Exactly the selected group is expanded, and only when the case says so.
            EXPECT_EQ(dialog->Item(group)->isExpanded(), c.expanded && group == c.item);
        }
        if (c.page == kPageRoot) {
            // The root page holds one label with its prompt, wide enough for its whole text.
            const auto labels = dialog->Page(kPageRoot)->findChildren<QLabel*>();
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels[0]->text(), QStringLiteral("请点击子项以选择相应的项目"));
            EXPECT_GE(labels[0]->width(), labels[0]->sizeHint().width());
        }
        // One page in front.
        int shown = 0;
        // Counts the visible pages; exactly one stands in front.
        for (int i = 0; i < kOptionPageCount; ++i) {
            shown += dialog->Page(static_cast<OptionPageId>(i))->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(OptionDialogWindowTest, PreviewEnabledOnTheThreeCurvePagesOnly) {
    auto dialog = Open(1);
    // Walks all items; Preview is enabled only on curve style, coordinates and marks, and each
    // item shows its own page.
    for (int i = 0; i < kOptionItemCount; ++i) {
        dialog->Tree()->setCurrentItem(dialog->Item(static_cast<OptionItemId>(i)));
        const bool curve = i == kItemCurveStyle || i == kItemCoord || i == kItemMark;
        EXPECT_EQ(dialog->PreviewButton()->isEnabled(), curve) << kOptionTree[i].text;
        EXPECT_TRUE(dialog->Page(kOptionTree[i].page)->isVisible());
    }
}

TEST_F(OptionDialogWindowTest, PreviewThenCancelRestoresTheCurveColour) {
    const COLORREF before = doc.GetGraphSettings().style.loadColor;
    auto dialog = Open(1);
    dialog->Tree()->setCurrentItem(dialog->Item(kItemCurveStyle));
    // The colour is changed in the dialog's working settings only; Preview copies it to the
    // document and redraws the curve page once.
    dialog->Logic().GetGraphSettings().style.loadColor = RGB(9, 8, 7);
    QTest::mouseClick(dialog->PreviewButton(), Qt::LeftButton);
    EXPECT_EQ(doc.GetGraphSettings().style.loadColor, RGB(9, 8, 7));
    EXPECT_EQ(redraws, 1);
    // Cancel puts back the colour from before Preview, and across Preview and Cancel the view gets
    // one update, kHintDataChanged.
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(doc.GetGraphSettings().style.loadColor, before);
    EXPECT_EQ(dialog->Result(), IDCANCEL);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, kHintDataChanged);
}

TEST_F(OptionDialogWindowTest, EscapeIsCancel) {
    auto dialog = Open(2);
    dialog->Logic().GetGraphSettings().style.loadColor = RGB(9, 8, 7);
    // Escape on the tree cancels, so the working colour never reaches the document.
    QTest::keyClick(dialog->Tree(), Qt::Key_Escape);
    EXPECT_EQ(dialog->Result(), IDCANCEL);
    EXPECT_NE(doc.GetGraphSettings().style.loadColor, RGB(9, 8, 7));
}

// The entry point: a fresh modal dialog; OK gives kHintDataChanged and the summary request with the
// extended-display switch already set.
TEST_F(OptionDialogWindowTest, RunOptionDialogOkTellsViewsAndFrameWithTheSwitchSet) {
    // Cleared first, so only OK can set it to 1.
    g_bExtendedDisplay = 0;
    OptionDialogEnv env{doc, frame, prompt, files, colors, nullptr, nullptr, {}};
    std::optional<OptionItemId> shownItem;
    // The single shot runs once RunOptionDialog's modal loop processes events; the ASSERT inside
    // it leaves only the lambda, and the OK click ends the modal call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<COptionDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownItem = dialog->Logic().SelectedItem();
        dialog->Logic().ExtendedDisplayCheck() = 1;
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    // kStartPrintOptions opens the dialog on the print group.
    EXPECT_EQ(RunOptionDialog(env, kStartPrintOptions), IDOK);
    EXPECT_EQ(shownItem, kItemPrintGroup);
    EXPECT_EQ(g_bExtendedDisplay, 1);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, kHintDataChanged);
    EXPECT_EQ(view.updates[0].extendedDisplay, 1);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].request, kShowSummaryTable);
    EXPECT_EQ(frame.requests[0].extendedDisplay, 1);
    // No message box appeared on the way.
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(OptionDialogWindowTest, TypingIsSilentAndEnterCommitsTheBoxFirst) {
    auto dialog = Open(2, WithTwoBoxes());
    dialog->Tree()->setCurrentItem(dialog->Item(kItemMargin));
    TwoBoxWidget& page = Boxes(*dialog);
    QLineEdit* top = page.Box(1);
    top->setFocus();
    top->clear();
    // One typed character gives one OnBoxTyped call and no message.
    QTest::keyClicks(top, "3");
    EXPECT_EQ(page.logic.typed, 1);
    EXPECT_TRUE(prompt.Boxes().empty()); // a half-typed number says nothing
    // Enter: the box is committed as leaving it would; refused, the dialog stays.
    prompt.Answer(IDOK);
    QTest::keyClick(top, Qt::Key_Return);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个 8 至 50 之间的整数。");
    // A result of 0 means the dialog did not close.
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), top);
    // The refused text is selected, so the next typing replaces it.
    EXPECT_EQ(top->selectedText(), QStringLiteral("3"));
    EXPECT_EQ(doc.GetPageSetup().marginTop, PAGE_SETUP{}.marginTop);
    // Typed on to a good value, Enter takes it in before OK copies the records.
    QTest::keyClicks(top, "30");
    QTest::keyClick(top, Qt::Key_Return);
    EXPECT_EQ(dialog->Result(), IDOK);
    EXPECT_EQ(doc.GetPageSetup().marginTop, 300);
    // Still one message: the good value raised none.
    EXPECT_EQ(prompt.Boxes().size(), 1u);
}

TEST_F(OptionDialogWindowTest, LeavingABadBoxForAnotherBadBoxShowsOneMessage) {
    auto dialog = Open(2, WithTwoBoxes());
    dialog->Tree()->setCurrentItem(dialog->Item(kItemMargin));
    TwoBoxWidget& page = Boxes(*dialog);
    // Box 2 gets its bad text without typing, so only box 1's leave is checked.
    page.Box(2)->setText("x");
    page.Box(1)->setFocus();
    page.Box(1)->setText("");
    prompt.Answer(IDOK);
    // Tab from empty box 1 to bad box 2: one message for the empty text, one leave, and the focus
    // back on box 1 without box 2 being checked.
    QTest::keyClick(page.Box(1), Qt::Key_Tab); // to the other bad box
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个整数。");
    EXPECT_EQ(page.logic.leaves, 1);
    EXPECT_EQ(QApplication::focusWidget(), page.Box(1));
    EXPECT_TRUE(prompt.Unexpected().empty());
}

// The edit drops its selection after the filter has refused it; the window selects again.
TEST_F(OptionDialogWindowTest, ARefusedBoxLeftByTabOrClickKeepsItsTextSelected) {
    const struct {
        const char* how;
        bool click;
    } cases[] = {{"tab", false}, {"click", true}};
    for (const auto& c : cases) {
        // The fixture's prompt lives across cases, so each case counts from the boxes already
        // shown.
        const std::size_t shown = prompt.Boxes().size();
        auto dialog = Open(2, WithTwoBoxes());
        dialog->Tree()->setCurrentItem(dialog->Item(kItemMargin));
        dialog->activateWindow();
        TwoBoxWidget& page = Boxes(*dialog);
        QLineEdit* first = page.Box(1);
        first->setFocus();
        // 77 lies above 50, so leaving the box is refused.
        QTest::keyClicks(first, "77");
        prompt.Answer(IDOK);
        if (c.click)
            QTest::mouseClick(page.Box(2), Qt::LeftButton);
        else
            QTest::keyClick(first, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(prompt.Boxes().size(), shown + 1) << c.how;
        EXPECT_EQ(QApplication::focusWidget(), first) << c.how;
        // After the refusal the text is selected again, whether the box was left by Tab or by a
        // click.
        EXPECT_EQ(first->selectedText(), QStringLiteral("77")) << c.how;
    }
}

TEST_F(OptionDialogWindowTest, TheRefusingCheckNamesTheBoxThatGetsTheFocus) {
    auto dialog = Open(2, WithTwoBoxes());
    dialog->Tree()->setCurrentItem(dialog->Item(kItemMargin));
    dialog->activateWindow();
    TwoBoxWidget& page = Boxes(*dialog);
    // Leaving box 1 now also checks box 2's typed text.
    page.logic.checksBoth = true;
    // The second box holds a bad text that was never left.
    page.Box(2)->setText("xy");
    // setText gives no typed notification, so the page's copy of box 2's text is set by hand.
    page.logic.typedSecond = "xy";
    page.Box(1)->setFocus();
    // 20 is good, so the refusal comes from box 2 alone.
    QTest::keyClicks(page.Box(1), "20");
    prompt.Answer(IDOK);
    // The focus moves as a click on the tree would move it, which leaves box 1.
    dialog->Tree()->setFocus(Qt::MouseFocusReason); // a click on the tree
    QApplication::processEvents();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个整数。");
    // The refusal names box 2, so box 2 gets the focus and its text is selected.
    EXPECT_EQ(QApplication::focusWidget(), page.Box(2));
    EXPECT_EQ(page.Box(2)->selectedText(), QStringLiteral("xy"));
    // Refusal comes before the assignment, so even the good 20 is not stored in the working page
    // setup.
    EXPECT_EQ(dialog->Logic().GetPageSetup().marginTop, PAGE_SETUP{}.marginTop);
    EXPECT_TRUE(prompt.Unexpected().empty());
}

TEST_F(OptionDialogWindowTest, CancelWithABadBoxSaysNothing) {
    auto dialog = Open(2, WithTwoBoxes());
    dialog->Tree()->setCurrentItem(dialog->Item(kItemMargin));
    TwoBoxWidget& page = Boxes(*dialog);
    page.Box(1)->setFocus();
    // 999 lies out of range, yet Cancel raises no message and closes with IDCANCEL.
    page.Box(1)->setText("999");
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(dialog->Result(), IDCANCEL);
}

// Pictures of the dialog on each of its thirteen items, for a look by eye.
TEST_F(OptionDialogWindowTest, ShotsOfEveryItem) {
    const QString dir = QStringLiteral(KPX_TEST_OUTPUT_DIR "/../../../shots");
    QDir().mkpath(dir);
    auto dialog = Open(0);
    for (int i = 0; i < kOptionItemCount; ++i) {
        dialog->Tree()->setCurrentItem(dialog->Item(static_cast<OptionItemId>(i)));
        // Expanded on every pass, so each picture shows the whole tree.
        dialog->Tree()->expandAll();
        QApplication::processEvents();
        // The index is padded to two digits, so item 3 is saved as option_item_03.png.
        const QString name =
            QStringLiteral("%1/option_item_%2.png").arg(dir).arg(i, 2, 10, QChar('0'));
        EXPECT_TRUE(dialog->grab().save(name)) << name.toStdString();
    }
}

} // namespace
} // namespace kpx
