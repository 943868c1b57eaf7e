// The five forms on screen: refused fields with their messages and the focus back, the
// pressure-method refusals, typing limits, keys, and the handlers reached through clicks.
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/param_forms.h"
#include "platform/local_time.h"
#include "tests/forms/distinct_header.h"
#include "tests/forms/qt/pane_rig.h"

namespace kpx {
namespace {

// Each form's index in the pane's tab order; Show, Control, Click and FormWidget all take it as
// their form argument.
constexpr int kProject = 0, kChannels = 1, kStandard = 2, kLoad = 3, kAlarm = 4;

// Replaces an edit's text the way a user does: select all, then type it key by key.
void Type(QLineEdit* edit, const QString& text) {
    // Focus comes first so the key events reach this edit; select-all and Delete then empty it, so
    // the new text replaces the old instead of joining it. Each character goes in as its own key
    // press carrying only its text, so any per-keystroke limit drops characters just as it would
    // for a user. An empty text only clears the edit.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Gives FromLocal's value for a local wall-clock time, or 0 when it gives none, so two failed
// conversions would compare equal.
std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
    return FromLocal(y, mo, d, h, mi, s).value_or(0);
}

// Each test gets a fresh PaneRig: a new unmodified document, the pane shown and active, and a
// scripted prompt that records every box.
class FormWidgets : public ::testing::Test, protected test::PaneRig {
protected:
    // The form is shown first so the button is on screen to take the click, which lands near its
    // left edge at half its height. The ASSERT only returns from Click, and the streamed id names
    // the control that is missing.
    void Click(int form, int id) {
        Show(form);
        auto* button = Control<QAbstractButton>(form, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
};

// Puts a text into an edit as the form itself shows one (a file's value): leaving the edit
// leaves it for the commit to tell.
void ShowAsTheForm(ParamFormWidget* form, int id, const char* text) {
    // The text goes into the form's control values and is then pushed to the widgets, the way
    // loaded values arrive. No leave-the-edit check runs, so only the commit can refuse it.
    form->Form().Controls().SetText(id, text);
    form->PushControls();
}

TEST_F(FormWidgets, ARefusedFieldTellsItsMessageTakesTheFocusAndKeepsItsHeaderValue) {
    struct Case {
        int form;
        int id;
        const char* text;
        const char* message;
    };
    // Each case pairs a text with the single message the commit must show for it, naming the
    // value's kind and its range.
    const Case cases[] = {
        {kProject, CParaDialog::kJackCount, "abc", "请输入一个整数。"},
        {kProject, CParaDialog::kJackCount, "256", "请输入一个 0 至 255 之间的整数。"},
        {kProject, CParaDialog::kDiameter, "8.5",
         "请输入一个整数。"}, // bore: locked under its method
        {kProject, CParaDialog::kCalibrationK, "2e8", "请输入一个 0 至 1e+08 之间的数字。"},
        {kProject, CParaDialog::kRegressionB, "b", "请输入一个数字。"},
        {kStandard, CShiYanDlg::kGrades, "300", "请输入一个 0 至 255 之间的整数。"},
        {kStandard, CShiYanDlg::kUnloadIntervalIds[4], "65536",
         "请输入一个 0 至 65535 之间的整数。"},
        {kStandard, CShiYanDlg::kMaxLoad, "1e3", "请输入一个整数。"},
        {kLoad, CHeZaiDlg::kPressurisingTime, "2001", "请输入一个 0 至 2000 之间的整数。"},
        {kLoad, CHeZaiDlg::kLatitude, "-1", "请输入一个 0 至 360 之间的整数。"},
        {kAlarm, CjiXianDlg::kFirstRatio, "40000", "请输入一个 0 至 32767 之间的整数。"},
        {kAlarm, CjiXianDlg::kLimitIds[2], "五", "请输入一个数字。"},
    };
    // The first commit makes the header match the controls, so the snapshot can show that a
    // refused commit changes no byte of it.
    Commit();
    const TEST_HEADER committed = doc.m_TestHeader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit* edit = Control<QLineEdit>(c.form, c.id);
        ASSERT_NE(edit, nullptr);
        Show(c.form);
        // The accepted value is kept so that it can be typed back at the end, and the next case
        // starts from a form with nothing refused.
        const QString good = edit->text();
        // A typed text is told when its edit is left; one the form shows waits for the commit.
        edit->setFocus();
        // Resetting the prompt drops the boxes recorded so far, so Messages() only sees what
        // follows.
        prompt = ScriptedPrompt{};
        ShowAsTheForm(pane->FormWidget(c.form), c.id, c.text);
        // The refused field's view goes behind another tab (the alarm form when the field is on
        // the project form), so the commit itself has to bring it forward.
        Show(kProject == c.form ? kAlarm : kProject); // the field's view in the back
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        prompt = ScriptedPrompt{};
        Commit();
        // Exactly one box: the first refusal ends the commit before any other field is checked or
        // written.
        ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(pane->Strip()->ActiveSheet(), pane->ViewWidget(c.form));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), edit->text());
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
        // The header is compared as raw bytes against the snapshot; a refused commit must leave
        // every field as it was, not only the refused one.
        EXPECT_EQ(std::memcmp(&committed, &doc.m_TestHeader, sizeof committed), 0);
        // Typing the good value back clears the refusal before the next case.
        Type(edit, good);
    }
}

TEST_F(FormWidgets, TabFromATypedNumberBeyondItsRangeTellsItAndPutsTheOldValueBack) {
    struct Case {
        int form;
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {kProject, CParaDialog::kPileLength, "1e40", "请输入一个 0 至 1000 之间的数字。"},
        {kProject, CParaDialog::kPileLength, "-1e39", "请输入一个 0 至 1000 之间的数字。"},
        {kProject, CParaDialog::kPileLength, "1001", "请输入一个 0 至 1000 之间的数字。"},
        {kStandard, CShiYanDlg::kCriterion, "-1", "请输入一个 0 至 100 之间的数字。"},
        {kStandard, CShiYanDlg::kGrades, "256", "请输入一个 0 至 255 之间的整数。"},
        {kAlarm, CjiXianDlg::kLimitIds[0], "1e40", "请输入一个 0 至 1000 之间的数字。"},
        {kLoad, CHeZaiDlg::kLongitude, "1e40", "请输入一个 0 至 360 之间的整数。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Show(c.form);
        QLineEdit* edit = Control<QLineEdit>(c.form, c.id);
        ASSERT_NE(edit, nullptr);
        // The value in force before typing, which the refusal on leaving has to restore.
        const QString old = edit->text();
        Type(edit, QString::fromUtf8(c.text));
        prompt = ScriptedPrompt{};
        // Tab leaves the edit, which is when a typed number is checked against its range;
        // processEvents lets the queued handling and its box run before the checks.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        // Both the text and its selection come back as the old value, ready to be typed over.
        EXPECT_EQ(edit->text(), old);
        EXPECT_EQ(edit->selectedText(), old);
        // The keystrokes on the way ("1" of "1e40") are undone where they reached.
        if (c.id == CParaDialog::kPileLength) {
            // The restored text is parsed the same way and compared with the document's pile
            // length, so a value that reached the document while it was being typed is rolled back
            // too.
            EXPECT_DOUBLE_EQ(doc.GetProjectInfo().pileLength, old.toDouble());
        }
        // Passing through again says nothing more.
        prompt = ScriptedPrompt{};
        // The restored value is in range, so leaving the edit again shows no second box.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompt.Boxes().empty());
    }
}

TEST_F(FormWidgets, TabFromATextThatIsNoNumberLeavesItForTheCommit) {
    Show(kProject);
    QLineEdit* edit = Control<QLineEdit>(kProject, CParaDialog::kPileLength);
    // The text is not a number, so the range check on leaving has nothing to compare and lets it
    // stand.
    Type(edit, QStringLiteral("nan"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(edit->text(), QStringLiteral("nan"));
    // The commit refuses it as "not a number" and gives the edit the focus.
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个数字。"});
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(FormWidgets, ATextLongerThanItsFieldFromAFileIsToldAtTheCommit) {
    // siteName is filled right to its end with no terminating zero; the form still loads all of
    // it, 65 characters, one more than the 64 the commit accepts.
    std::memset(doc.m_TestHeader.siteName, 'A', sizeof doc.m_TestHeader.siteName);
    doc.m_TestHeader.serialNo[0] = 0;
    // This hint makes every form reload its controls from the header, as a file being opened
    // would.
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    auto* site = Control<QLineEdit>(kProject, CParaDialog::kSite);
    EXPECT_EQ(site->text(), QString(65, 'A'));
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"输入的字符请不要多于 64 个。"});
    EXPECT_EQ(QApplication::focusWidget(), site);
    // After the refusal the header still holds all 65 characters: a refused commit writes nothing
    // back.
    EXPECT_EQ(std::string(doc.m_TestHeader.siteName, 65), std::string(65, 'A'));
}

TEST_F(FormWidgets, ARefusedMethodShowsItsErrorBoxAndTheRadioGoesBack) {
    struct Case {
        int field;
        const char* text;
        int method;
        const char* message;
    };
    const Case cases[] = {
        {CParaDialog::kBore, "0", CParaDialog::kCylinderMethod, "油缸内径不能小于等于0"},
        {CParaDialog::kCalibrationK, "0", CParaDialog::kCalibrationMethod,
         "率定方程中k 系数不能小于等于0"},
        {CParaDialog::kRegressionK, "-1", CParaDialog::kRegressionMethod,
         "回归方程中k 系数不能小于等于0"},
    };
    // The table method needs none of the coefficients below, so choosing it first gives an
    // accepted starting state with no box.
    Click(kProject, CParaDialog::kTableMethod);
    ASSERT_TRUE(prompt.Boxes().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case makes exactly one coefficient invalid for the method that needs it.
        Type(Control<QLineEdit>(kProject, c.field), QString::fromUtf8(c.text));
        prompt = ScriptedPrompt{};
        // Choosing a method whose coefficient is zero or negative gives an error box, not the
        // exclamation box of a refused field, and the selection returns to the table method.
        Click(kProject, c.method);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(Control<QRadioButton>(kProject, CParaDialog::kTableMethod)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(kProject, c.method)->isChecked());
        // The controls keep their table-method state: the jack number stays read-only and
        // pressureCalc keeps the 1 it held after the table method was chosen.
        EXPECT_TRUE(Control<QLineEdit>(kProject, CParaDialog::kJackNo)->isReadOnly());
        EXPECT_EQ(doc.m_TestHeader.pressureCalc, 1);
    }
}

TEST_F(FormWidgets, EditsStopTypingAtTheirFieldsWidth) {
    Show(kChannels);
    auto* gauge = Control<QLineEdit>(kChannels, CWeiYiDlg::GaugeId(4));
    // Forty characters are typed into channel 4's gauge number, and only the first 31 are kept.
    Type(gauge, QString(40, '7'));
    EXPECT_EQ(gauge->text(), QString(31, '7'));
    Show(kProject);
    auto* site = Control<QLineEdit>(kProject, CParaDialog::kSite);
    // The site field counts bytes, not characters: 3 one-byte letters plus 30 two-byte characters
    // make 63 bytes, and a 31st would make 65, which is past 64, so the typing stops there.
    Type(site, QString(3, 'x') + QString(40, QChar(0x5DE5))); // "工", two GBK bytes each
    EXPECT_EQ(site->text(), QString(3, 'x') + QString(30, QChar(0x5DE5)));
    auto* pileNo = Control<QLineEdit>(kProject, CParaDialog::kPileNo);
    // Seven two-byte characters make 14 bytes, and an eighth would make 16; the pile number holds
    // 15 bytes (the 15 'W' below fit), so the eighth is refused.
    Type(pileNo, QString::fromUtf8("桩号桩号桩号桩号"));
    EXPECT_EQ(pileNo->text(), QString::fromUtf8("桩号桩号桩号桩"));
    // Every truncated value is within its limit, so the commit shows no box.
    Commit();
    EXPECT_TRUE(prompt.Boxes().empty());
    // The channel-4 gauge number reaches index 3 of gaugeNo, because GaugeId counts channels from
    // 1.
    EXPECT_EQ(doc.m_TestHeader.gaugeNo[3], std::string(31, '7'));
}

// A field full to its width is shown whole: nothing scrolled out at the left.
TEST_F(FormWidgets, TheSiteAndPileNumberEditsShowAllTheyHold) {
    Show(kProject);
    // setText leaves the cursor at the end and scrolls there if the text is too wide. The cursor
    // position just inside the left edge is 0 only when the first character is still visible.
    const auto showsAll = [](QLineEdit* edit, const QString& text) {
        edit->setText(text); // the cursor at the end, scrolled there when it does not fit
        return edit->cursorPositionAt(
                   QPoint(edit->contentsRect().left() + 4, edit->height() / 2)) == 0;
    };
    auto* site = Control<QLineEdit>(kProject, CParaDialog::kSite);
    // 32 two-byte characters are the site field's full 64 bytes; 15 wide letters fill the pile
    // number.
    EXPECT_TRUE(showsAll(site, QString(32, QChar(0x5DE5))));
    auto* pileNo = Control<QLineEdit>(kProject, CParaDialog::kPileNo);
    EXPECT_TRUE(showsAll(pileNo, QString(15, QLatin1Char('W'))));
    EXPECT_TRUE(showsAll(pileNo, QStringLiteral("ZH-2024-0315#17")));
}

// Every number a box of the test standard form accepts is shown whole, the highest too:
// a right-aligned text too wide for its box loses its first digits.
TEST_F(FormWidgets, TheStandardFormsNumberBoxesShowTheirHighestValueWhole) {
    // Every bound is checked on the standard form's own view, shown at the pane's size.
    Show(kStandard);
    std::vector<std::pair<int, QString>> boxes = {
        {CShiYanDlg::kLastHold, QStringLiteral("999999")},
        {CShiYanDlg::kMaxLoad, QStringLiteral("2147483647")},
    };
    // Each of the 12 load and 12 unload interval boxes accepts up to 65535, the bound its range
    // message gives.
    for (std::size_t i = 0; i < 12; ++i) {
        boxes.push_back({CShiYanDlg::kLoadIntervalIds[i], QStringLiteral("65535")});
        boxes.push_back({CShiYanDlg::kUnloadIntervalIds[i], QStringLiteral("65535")});
    }
    for (const auto& [id, highest] : boxes) {
        auto* edit = Control<QLineEdit>(kStandard, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(highest); // the cursor at the end, scrolled there when it does not fit
        edit->grab();           // a paint settles the scroll
        // Position 0 under the left edge means the first digit is still shown after the paint has
        // set the scroll.
        EXPECT_EQ(
            edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)), 0)
            << id << " " << highest.toStdString();
    }
}

// An averaged channel's button stands pressed in, plainly apart from a raised one.
TEST_F(FormWidgets, AveragedChannelButtonsStandPressedIn) {
    TEST_HEADER& h = doc.m_TestHeader;
    // Both channels are enabled so both buttons can be clicked; only the first is averaged, so the
    // two are shown side by side in opposite states.
    h.channelEnabled[0] = h.channelEnabled[1] = 1;
    h.averaged[0] = 1;
    h.averaged[1] = 0;
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    Show(kProject);
    auto* on = Control<QPushButton>(kProject, CParaDialog::kFirstAverage);
    auto* off = Control<QPushButton>(kProject, CParaDialog::kFirstAverage + 1);
    // The averaged state is the button's checked state, set from the header when the forms reload.
    ASSERT_TRUE(on->isChecked() && !off->isChecked());
    ASSERT_TRUE(on->isEnabled() && off->isEnabled());
    const QImage a = on->grab().toImage();
    const QImage b = off->grab().toImage();
    const auto lightness = [](const QImage& image, int x, int y) {
        return image.pixelColor(x, y).lightness();
    };
    // The faces: 40 levels apart at least.
    const int aFace = lightness(a, a.width() / 4, a.height() / 4);
    const int bFace = lightness(b, b.width() / 4, b.height() / 4);
    EXPECT_GE(std::abs(aFace - bFace), 40) << aFace << " " << bFace;
    // Sunken: the top edge darker than the bottom one; raised the other way round.
    EXPECT_LT(lightness(a, a.width() / 2, 0), lightness(a, a.width() / 2, a.height() - 1));
    EXPECT_GT(lightness(b, b.width() / 2, 0), lightness(b, b.width() / 2, b.height() - 1));
}

TEST_F(FormWidgets, EnterMovesToTheNextFieldAndEscapeDoesNothing) {
    Show(kProject);
    auto* site = Control<QLineEdit>(kProject, CParaDialog::kSite);
    site->setFocus();
    // Both Return and the keypad Enter move to the next field in tab order.
    QTest::keyClick(site, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(kProject, CParaDialog::kPileNo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(kProject, CParaDialog::kPileLength));
    // Escape neither moves the focus nor hides the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(kProject, CParaDialog::kPileLength));
    EXPECT_TRUE(pane->FormWidget(kProject)->isVisible());
    Show(kAlarm);
    auto* limit = Control<QLineEdit>(kAlarm, CjiXianDlg::kLimitIds[3]);
    limit->setFocus();
    // On the alarm form, Enter steps from one limit to the next in their order, and no box is
    // shown on the way.
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(kAlarm, CjiXianDlg::kLimitIds[4]));
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FormWidgets, KpaConvertsTheLoadsAndLocksThePlateAreaUntilKnAgain) {
    // The foundation kind shows the plate area and hides the pile length.
    Click(kProject, CParaDialog::kFoundation);
    auto* area = Control<QLineEdit>(kProject, CParaDialog::kPlateArea);
    EXPECT_TRUE(area->isVisible());
    EXPECT_FALSE(Control<QLineEdit>(kProject, CParaDialog::kPileLength)->isVisible());
    Type(area, "4");
    // A grade load taken in kN before switching units.
    const int load = doc.GetTestData().GetGradeLoad(2);
    Click(kProject, CParaDialog::kKpa);
    // Under kPa the load is divided by the 4 typed as plate area, with integer division: 400
    // becomes 100.
    EXPECT_EQ(doc.GetTestData().GetGradeLoad(2), load / 4);
    EXPECT_FALSE(area->isEnabled());
    // Back in kN the grade load is the one before the switch, and the plate area can be edited
    // again.
    Click(kProject, CParaDialog::kKn);
    EXPECT_EQ(doc.GetTestData().GetGradeLoad(2), load);
    EXPECT_TRUE(area->isEnabled());
    // With the area empty, kPa is refused with the plate-area message and kN stays chosen.
    Type(area, "");
    Click(kProject, CParaDialog::kKpa);
    EXPECT_EQ(Messages(), std::vector<std::string>{"压板面积不能小于等于0"});
    EXPECT_TRUE(Control<QRadioButton>(kProject, CParaDialog::kKn)->isChecked());
}

TEST_F(FormWidgets, CheckingS5EnablesItsRadiosAndTheProjectFormsButton5) {
    // Ticking channel 5 enables only that row's radios: row 6 stays disabled. It also marks the
    // document modified.
    Click(kChannels, CWeiYiDlg::CheckId(5));
    for (int id : {CWeiYiDlg::AnchorId(5), CWeiYiDlg::TestPileId(5), CWeiYiDlg::ExtendId(5),
                   CWeiYiDlg::ShortenId(5)})
        EXPECT_TRUE(Control<QRadioButton>(kChannels, id)->isEnabled()) << id;
    EXPECT_FALSE(Control<QRadioButton>(kChannels, CWeiYiDlg::AnchorId(6))->isEnabled());
    EXPECT_TRUE(doc.IsModified());
    // The averaging buttons count from kFirstAverage at offset 0, so +4 is channel 5; +5 (channel
    // 6) stays disabled.
    auto* button5 = Control<QPushButton>(kProject, CParaDialog::kFirstAverage + 4);
    EXPECT_TRUE(button5->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(kProject, CParaDialog::kFirstAverage + 5)->isEnabled());
    // The use radios of a row are one group, apart from the direction radios.
    Click(kChannels, CWeiYiDlg::TestPileId(5));
    Click(kChannels, CWeiYiDlg::ShortenId(5));
    EXPECT_TRUE(Control<QRadioButton>(kChannels, CWeiYiDlg::TestPileId(5))->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(kChannels, CWeiYiDlg::ShortenId(5))->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(kChannels, CWeiYiDlg::TestPileId(4))->isChecked());
}

TEST_F(FormWidgets, ClickingUpliftRefillsTheListAndNoHidesTheReplenishBlock) {
    // Uplift refills the standard list with 3 entries, selects the uplift entry, sets
    // testDirection to 2 and marks the document modified.
    Click(kStandard, CShiYanDlg::kUplift);
    auto* list = Control<QComboBox>(kStandard, CShiYanDlg::kStandardList);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), QString::fromUtf8("JGJ106-2014 单桩竖向抗拔静载试验"));
    EXPECT_EQ(doc.m_TestHeader.testDirection, 2);
    EXPECT_TRUE(doc.IsModified());

    Show(kStandard);
    list->setFocus();
    // Choosing by keyboard runs the same handler as a click: index 1 fills in its check count.
    QTest::keyClick(list, Qt::Key_Down); // the next entry, as the keyboard chooses it
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>(kStandard, CShiYanDlg::kCheckCount)->text(), "1");

    // No replenish hides the whole drop block; Replenish shows it again with only the kN drop,
    // because the by-value choice stands.
    Click(kLoad, CHeZaiDlg::kNoReplenish);
    for (int id :
         {CHeZaiDlg::kDropKn, CHeZaiDlg::kDropPercent, CHeZaiDlg::kByValue, CHeZaiDlg::kUnitLabel})
        EXPECT_FALSE(pane->FormWidget(kLoad)->Control(id)->isVisible()) << id;
    Click(kLoad, CHeZaiDlg::kReplenish);
    EXPECT_TRUE(Control<QLineEdit>(kLoad, CHeZaiDlg::kDropKn)->isVisible());
    EXPECT_FALSE(Control<QLineEdit>(kLoad, CHeZaiDlg::kDropPercent)->isVisible());
}

TEST_F(FormWidgets, ThePickedDateReachesTheProjectBlockWithItsTimeOfDay) {
    const std::int64_t before = Local(2021, 3, 4, 9, 30, 15);
    // The stored test date carries a time of day, and kHintDataChanged shows it in the date
    // control.
    doc.GetProjectInfo().testDate = before;
    doc.UpdateAllViews(nullptr, kHintDataChanged);
    Show(kProject);
    auto* date = Control<QDateEdit>(kProject, CParaDialog::kDate);
    EXPECT_EQ(date->date(), QDate(2021, 3, 4));
    date->setFocus();
    // The date is changed while the control has the focus; moving the focus to the site edit,
    // followed by processEvents, lets the change reach the document.
    date->setDate(QDate(2021, 3, 9));
    Control<QLineEdit>(kProject, CParaDialog::kSite)->setFocus();
    QCoreApplication::processEvents();
    // Only the day changes: the time of day comes from the date that was stored before.
    EXPECT_EQ(doc.GetProjectInfo().testDate, Local(2021, 3, 9, 9, 30, 15));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FormWidgets, AFileLoadedThenSavedThroughTheControlsKeepsEveryFieldButTheSensorType) {
    // A header whose fields all hold distinct values, so a field swapped, dropped or left
    // unwritten by the form round trip shows up as a byte difference.
    const TEST_HEADER file = test::DistinctHeader();
    doc.m_TestHeader = file;
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    Commit();
    EXPECT_TRUE(prompt.Boxes().empty());
    TEST_HEADER expected = file;
    // The sensor type is the one field the controls do not carry over: after the commit it is
    // always 1.
    expected.loadSensorType = 1;
    const auto* a = reinterpret_cast<const unsigned char*>(&expected);
    const auto* b = reinterpret_cast<const unsigned char*>(&doc.m_TestHeader);
    // A byte-by-byte comparison reports the offset of each byte that differs.
    for (std::size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(a[i], b[i]) << "byte " << i;
    // What the controls show.
    EXPECT_EQ(Control<QLineEdit>(kProject, CParaDialog::kSite)->text(),
              QString::fromUtf8("南京某工地三期"));
    EXPECT_EQ(Control<QLineEdit>(kLoad, CHeZaiDlg::kLongitude)->text(), "118.796877");
    EXPECT_EQ(Control<QComboBox>(kLoad, CHeZaiDlg::kUploadMode)->currentText(),
              QString::fromUtf8("Calder模式"));
    EXPECT_TRUE(Control<QRadioButton>(kStandard, CShiYanDlg::kUplift)->isChecked());
}

} // namespace
} // namespace kpx

namespace kpx {
namespace {

// The ids of the edits that Tab reaches from the first one, in order.
std::vector<int> TabWalk(ParamFormWidget* form, const std::vector<int>& ids) {
    // Map from each control's widget to its id, so the walk can tell which control holds the
    // focus.
    std::map<QWidget*, int> byWidget;
    for (int id : ids)
        byWidget[form->Control(id)] = id;
    form->Control(ids.front())->setFocus();
    std::vector<int> reached;
    // The 200-step cap ends the walk if Tab cycles without ever reaching every id.
    for (int step = 0; step < 200; ++step) {
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on a child of a control (for example a date edit's inner editor), so
        // the walk climbs parents until it finds a known control.
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            const auto it = byWidget.find(w);
            if (it != byWidget.end()) {
                // Several focus stops inside one control are recorded once.
                if (reached.empty() || reached.back() != it->second)
                    reached.push_back(it->second);
                break;
            }
        }
        // The walk ends as soon as the focus leaves the form.
        if (!form->isAncestorOf(focus))
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        // The walk stops once it has as many entries as there are ids; the test then compares
        // their order with the given order.
        if (reached.size() == ids.size())
            break;
    }
    return reached;
}

TEST_F(FormWidgets, TabGoesThroughTheFieldsInTheTemplatesOrder) {
    using P = CParaDialog;
    Show(kProject);
    // The project form's expected order: date first, the averaging buttons last.
    const std::vector<int> project = {
        P::kDate,        P::kSite,        P::kPileNo,   P::kPileLength,   P::kDiameter,
        P::kBore,        P::kJackCount,   P::kJackNo,   P::kCalibrationK, P::kCalibrationB,
        P::kRegressionK, P::kRegressionB, P::kSerialNo, P::kSensorNo,     P::kFirstAverage};
    EXPECT_EQ(TabWalk(pane->FormWidget(kProject), project), project);
    // The tab order reads the form from the top down: nothing after the equations lies above
    // them.
    ParamFormWidget* form = pane->FormWidget(kProject);
    // Edges are measured in form coordinates, so views with different parents can be compared.
    const auto top = [form](int id) {
        QWidget* w = form->Control(id);
        return w->mapTo(form, QPoint(0, 0)).y();
    };
    const auto bottom = [form](int id) {
        QWidget* w = form->Control(id);
        return w->mapTo(form, QPoint(0, w->height())).y();
    };
    // The equations sit below the jack number, and the serial and sensor numbers below both
    // equations, so tab order follows reading order.
    EXPECT_LT(bottom(P::kJackNo), top(P::kCalibrationK));
    EXPECT_GT(top(P::kSerialNo), bottom(P::kCalibrationB));
    EXPECT_GT(top(P::kSerialNo), bottom(P::kRegressionB));
    EXPECT_GT(top(P::kSensorNo), bottom(P::kSerialNo));
    using S = CShiYanDlg;
    Show(kStandard);
    std::vector<int> standard = {S::kGrades,       S::kFirstMultiple, S::kCheckInterval,
                                 S::kCheckCount,   S::kCriterion,     S::kUnloadMinutes,
                                 S::kUnloadGrades, S::kLastHold,      S::kMaxLoad,
                                 S::kStartJudging, S::kReuseTime};
    // The interval boxes follow the scalar fields: all load intervals first, then all unload
    // intervals.
    for (int id : S::kLoadIntervalIds)
        standard.push_back(id);
    for (int id : S::kUnloadIntervalIds)
        standard.push_back(id);
    EXPECT_EQ(TabWalk(pane->FormWidget(kStandard), standard), standard);
}

} // namespace
} // namespace kpx
