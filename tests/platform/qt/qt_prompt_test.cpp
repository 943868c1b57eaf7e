// QtPrompt shows the flags' buttons and icon and answers with the pressed button's code.
#include "platform/qt/qt_prompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

// Record of what the runner saw in the box; buttons are sorted after collection so the comparison
// does not depend on the order the box lays them out in.
struct Seen {
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString defaultButton;
};

// Looks at the box, then presses the button with the given text (none: closes it).
QtPrompt::Runner Inspect(Seen& seen, const QString& press) {
    // Seen is captured by reference and must outlive the returned runner, while press is copied.
    // Every button whose text equals press is clicked; an empty press matches no button, so no
    // click happens.
    return [&seen, press](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        seen.icon = box.icon();
        seen.title = box.windowTitle();
        seen.text = box.text();
        if (box.defaultButton())
            seen.defaultButton = box.defaultButton()->text();
        for (QAbstractButton* b : box.buttons()) {
            if (b->text() == press)
                b->click();
        }
    };
}

// The empty-press cases fix what an unclicked box answers: IDOK for MB_OK, IDNO for MB_YESNO,
// IDCANCEL once cancel is offered. MB_ICONWARNING and MB_ICONEXCLAMATION both map to Warning;
// MB_ICONERROR and MB_ICONSTOP both map to Critical.
TEST(QtPrompt, FlagsChooseButtonsAndIconAndThePressedButtonGivesTheResult) {
    test::EnsureQtApp();
    struct Case {
        unsigned flags;
        QStringList buttons; // sorted
        QMessageBox::Icon icon;
        QString press;
        int result;
    } cases[] = {
        {MB_OK, {"确定"}, QMessageBox::NoIcon, "确定", IDOK},
        {MB_OK | MB_ICONERROR, {"确定"}, QMessageBox::Critical, "", IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, {"取消", "确定"}, QMessageBox::Warning, "取消", IDCANCEL},
        {MB_OKCANCEL, {"取消", "确定"}, QMessageBox::NoIcon, "确定", IDOK},
        {MB_YESNO | MB_ICONQUESTION, {"否(&N)", "是(&Y)"}, QMessageBox::Question, "否(&N)", IDNO},
        {MB_YESNO | MB_ICONEXCLAMATION,
         {"否(&N)", "是(&Y)"},
         QMessageBox::Warning,
         "是(&Y)",
         IDYES},
        {MB_YESNO, {"否(&N)", "是(&Y)"}, QMessageBox::NoIcon, "", IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION,
         {"取消", "否(&N)", "是(&Y)"},
         QMessageBox::Question,
         "",
         IDCANCEL},
        {MB_YESNOCANCEL, {"取消", "否(&N)", "是(&Y)"}, QMessageBox::NoIcon, "否(&N)", IDNO},
        {MB_RETRYCANCEL | MB_ICONSTOP,
         {"取消", "重试(&R)"},
         QMessageBox::Critical,
         "重试(&R)",
         IDRETRY},
        {MB_ICONINFORMATION, {"确定"}, QMessageBox::Information, "确定", IDOK},
    };
    // Each case gets a fresh prompt and Seen, so no runner or collected button list carries over;
    // the flags are streamed on failure to name the case.
    for (const Case& c : cases) {
        QtPrompt prompt;
        Seen seen;
        prompt.SetRunner(Inspect(seen, c.press));
        EXPECT_EQ(prompt.MessageBox("您真的决定删除这一级数据吗?", "警告", c.flags), c.result)
            << c.flags;
        EXPECT_EQ(seen.buttons, c.buttons) << c.flags;
        EXPECT_EQ(seen.icon, c.icon) << c.flags;
        EXPECT_EQ(seen.title, "警告");
    }
}

TEST(QtPrompt, AnEmptyCaptionIsTheProgramNameAndTextIsShownAsWritten) {
    test::EnsureQtApp();
    QtPrompt prompt;
    Seen seen;
    prompt.SetRunner(Inspect(seen, "是(&Y)"));
    const char* text = "请选择数据文件所在的位置 ！\n 工具 --》选项 --》常规 --》<率定表文件位置>";
    // An empty caption is passed, so the title the box shows is the program name, not the empty
    // string.
    EXPECT_EQ(prompt.MessageBox(text, "", MB_YESNO), IDYES);
    EXPECT_EQ(seen.title, "KPX");
    EXPECT_EQ(seen.text, QString::fromUtf8(text));
    EXPECT_EQ(seen.defaultButton, "是(&Y)") << "the first button is the default";
}

} // namespace
} // namespace kpx
