// The hyperlink control on screen: fitting, colours by state, clicks and their failures.
#include "Freshet/qt/hyper_link.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/prompt.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx::freshet {
namespace {

class HyperLinkTest : public ::testing::Test {
protected:
    // The comma expression runs EnsurePaintingApp before any widget is built, because app is
    // declared before parent; the int holds 0 and exists only for that ordering.
    HyperLinkTest() : app((kpx::test::EnsurePaintingApp(), 0)) {
        parent.resize(400, 100);
        link = new CHyperLink(&parent);
        link->setGeometry(100, 20, 200, 40);
        link->SetPrompt(&prompt);
        // The opener records each URL it is handed and returns openSucceeds, so a test makes
        // opening fail by clearing that flag before a click, without starting any real
        // application.
        link->SetOpener([this](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return openSucceeds;
        });
    }

    // Sends enter or leave events straight to the link, so its hover state changes without a
    // visible window or a real mouse.
    void Hover(bool in) {
        if (in) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(link, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(link, &leave);
        }
    }

    int app;
    QWidget parent;
    CHyperLink* link = nullptr;
    ScriptedPrompt prompt;
    std::vector<std::string> opened;
    bool openSucceeds = true;
};

TEST_F(HyperLinkTest, TargetAndTextFillEachOther) {
    link->SetLinkTarget("https://www.example.com/");
    link->PreSubclassWindow(); // the static's text is empty: it shows the target
    EXPECT_EQ(link->text(), "https://www.example.com/");
    EXPECT_EQ(link->LinkTarget(), "https://www.example.com/");
    EXPECT_EQ(link->toolTip(), "https://www.example.com/");
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    CHyperLink other(&parent);
    other.setText("http://text.example/");
    other.PreSubclassWindow(); // no target yet: the text is the target
    EXPECT_EQ(other.LinkTarget(), "http://text.example/");
    // Setting a target after the text only refreshes the tooltip; the shown text stays as it was,
    // as the next two checks assert.
    other.SetLinkTarget("http://later.example/");
    EXPECT_EQ(other.toolTip(), "http://later.example/");
    EXPECT_EQ(other.text(), "http://text.example/");
}

TEST_F(HyperLinkTest, FittingKeepsTheEdgeItsAlignmentNames) {
    link->setText("http://www.example.com/");
    // The expected width is measured with the underlined font the link uses; for example, a
    // 150-pixel text in the 200-wide box gives a right-aligned left edge of 300 - 150 = 150 and a
    // centred one of 100 + 25 = 125.
    const int textWidth = QFontMetrics([&] {
                              QFont f = link->font();
                              f.setUnderline(true);
                              return f;
                          }())
                              .size(Qt::TextSingleLine, link->text())
                              .width();
    const struct {
        Qt::Alignment alignment;
        int left;
    } cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, 100},
        {Qt::AlignRight | Qt::AlignTop, 300 - textWidth},
        {Qt::AlignHCenter | Qt::AlignTop, 100 + (200 - textWidth) / 2},
    };
    for (const auto& c : cases) {
        // Each case restores the 200-wide box first, because fitting shrinks the geometry and a
        // later case would otherwise start from the fitted width.
        link->setGeometry(100, 20, 200, 40);
        link->setAlignment(c.alignment);
        link->PreSubclassWindow();
        EXPECT_EQ(link->geometry().left(), c.left);
        EXPECT_EQ(link->geometry().width(), textWidth);
        EXPECT_EQ(link->geometry().top(), 20);
    }
    link->setGeometry(100, 20, 200, 40);
    link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link->FitToText();
    const int h = link->geometry().height();
    // Vertical centring keeps the box's middle: a 40-high box fitted to a height of, say, 16 moves
    // its top to 20 + 12 = 32.
    EXPECT_EQ(link->geometry().top(), 20 + (40 - h) / 2);
}

TEST_F(HyperLinkTest, ColoursFollowHoverAndVisit) {
    link->SetLinkTarget("https://www.example.com/");
    link->PreSubclassWindow();
    const QColor blue(0, 0, 238), purple(85, 26, 139);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), blue);
    Hover(true);
    EXPECT_TRUE(link->Hovering());
    const QColor hover = link->palette().color(QPalette::WindowText);
    EXPECT_NE(hover, blue);
    Hover(false);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), blue);
    // The click goes through the recording opener and marks the link visited; from then on the
    // resting colour is purple, while hovering shows the same colour as before the visit.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/"});
    EXPECT_TRUE(link->Visited());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), purple);
    Hover(true);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), hover);
    Hover(false);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), purple);
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(HyperLinkTest, HoverIsAVisibleChange) {
    link->SetLinkTarget("https://www.example.com/");
    link->PreSubclassWindow();
    const QColor normal = link->palette().color(QPalette::WindowText);
    Hover(true);
    const QColor hover = link->palette().color(QPalette::WindowText);
    // The distance is the largest single-channel difference, so a change of 128 in one channel
    // passes even if the other two stay equal.
    auto distance = [](const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
    };
    // Against both the link's blue and the visited purple, at least one channel moves far.
    EXPECT_GE(distance(hover, normal), 128) << hover.name().toStdString();
    EXPECT_GE(distance(hover, QColor(85, 26, 139)), 128) << hover.name().toStdString();
}

TEST_F(HyperLinkTest, TabReachesItAndEnterOrSpaceOpensIt) {
    auto* before = new QLineEdit(&parent);
    before->setGeometry(0, 70, 80, 20);
    link->SetLinkTarget("https://www.example.com/");
    link->PreSubclassWindow();
    // The window must be shown and active for Tab to move real keyboard focus; otherwise hasFocus
    // stays false.
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    // Return, keypad Enter and Space are each checked separately, with opened cleared per key, so
    // a double open would show as two entries.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        opened.clear();
        QTest::keyClick(link, key);
        EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/"}) << key;
    }
    EXPECT_TRUE(link->Visited());
    // Other keys do nothing.
    opened.clear();
    QTest::keyClick(link, Qt::Key_A);
    // Ctrl+Space must not open the link either, so only an unmodified Space counts.
    QTest::keyClick(link, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(HyperLinkTest, FailedOpeningsBeepAndSayWhy) {
    const struct {
        const char* target;
        bool opens;
        const char* text;
        bool handedOver;
    } cases[] = {
        {"https://www.example.com/", false,
         "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
         "filename extension.",
         true},
        {"file:///etc/passwd", true,
         "Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file.",
         false},
    };
    // The web link reaches the opener and fails there, while the file URL is turned away before
    // the opener is called; both show one exclamation box with a matching beep, and neither marks
    // the link visited.
    for (const auto& c : cases) {
        opened.clear();
        // A fresh prompt clears the boxes and beeps of the previous case, so the size-one checks
        // count only this case.
        prompt = ScriptedPrompt();
        openSucceeds = c.opens;
        link->SetLinkTarget(c.target);
        link->PreSubclassWindow();
        link->OnClicked();
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, c.text);
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_ICONEXCLAMATION);
        EXPECT_EQ(prompt.Beeps(), std::vector<unsigned>{MB_ICONEXCLAMATION});
        EXPECT_EQ(opened.size(), c.handedOver ? 1u : 0u);
        EXPECT_FALSE(link->Visited());
    }
}

} // namespace
} // namespace kpx::freshet
