// The options dialog and the font list's tip on screens of device-pixel ratio 1, 1.5 and 2:
// every tree item grabbed and saved under shots/ as option_item_<i>_<s>.png (and
// font_list_tip_<s>.png), and checked: the picture has the screen's resolution, and no text
// of a page (static texts, checks and radios, number boxes, font lists) or of the tip is
// wider than the place it has.
//
// A program of its own: it picks its platform's screens before its application exists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>

#include "options/color_chooser.h"
#include "options/qt/font_combo.h"
#include "options/qt/form_page_widget.h"
#include "options/qt/option_dialog_widget.h"
#include "options/qt/tip_wnd.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/sys_colors.h"
#include "record/tarn_doc.h"
#include "tests/options/option_rig.h"
#include "tests/options/qt/list_tip_picture.h"
#include "tests/qt_scaled_screens.h"

namespace kpx {
namespace {

QString ShotPath(const QString& name) {
    const QString dir = QStringLiteral(KPX_TEST_OUTPUT_DIR "/../../../shots");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// "1", "1_5", "2"
QString ScaleName(double s) {
    return QString::number(s).replace('.', '_');
}

// The room a line edit gives its text: its width less the frame and the edit's margins.
int TextRoom(const QLineEdit& edit) {
    const int frame = edit.hasFrame()
                          ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit)
                          : 0;
    const QMargins margins = edit.textMargins();
    return edit.width() - 2 * frame - 4 - margins.left() - margins.right();
}

// The texts of a page that are wider than their places, one line each.
std::vector<std::string> ClippedTexts(const OptionPageWidget& page) {
    std::vector<std::string> clipped;
    if (const auto* form = dynamic_cast<const FormPageWidget*>(&page)) {
        const QFontMetrics fm(page.font(), &page);
        for (const PageStatics::Item& item : form->Statics().Items()) {
            // A group's title sits on its frame, eight pixels in.
            const int room = item.group ? item.rect.width() - 16 : item.rect.width();
            if (fm.horizontalAdvance(item.text) > room)
                clipped.push_back("static " + item.text.toStdString());
        }
    }
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        // A push button's size hint has a minimum width of the style's; its text needs less.
        const bool push = qobject_cast<const QPushButton*>(button) != nullptr;
        const int needs =
            push ? button->fontMetrics().horizontalAdvance(button->text()) +
                       2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                 : button->sizeHint().width();
        if (needs > button->width())
            clipped.push_back("button " + button->text().toStdString());
    }
    for (const QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        // Folder boxes scroll through their paths; numbers and face names must fit.
        const bool numeric = (edit->alignment() & Qt::AlignRight) != 0;
        const bool face = qobject_cast<const CFontCombo*>(edit->parentWidget()) != nullptr;
        if ((numeric || face) &&
            edit->fontMetrics().horizontalAdvance(edit->text()) > TextRoom(*edit))
            clipped.push_back("box " + edit->text().toStdString());
    }
    // A list shows any of its entries whole when chosen.
    for (const QComboBox* list : page.findChildren<QComboBox*>()) {
        if (list->isEditable() || !list->isVisible())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        const int room =
            list->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                .width();
        for (int i = 0; i < list->count(); ++i) {
            if (list->fontMetrics().horizontalAdvance(list->itemText(i)) > room)
                clipped.push_back("list " + list->itemText(i).toStdString());
        }
    }
    return clipped;
}

class OptionsScale : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        test::ScaledScreensApp(QDir(QStringLiteral(KPX_TEST_OUTPUT_DIR))
                                   .filePath(QStringLiteral("options_scale_screens.json")));
        if (!test::HaveScaledScreens()) {
            GTEST_SKIP() << "the offscreen platform did not take the three screens";
        }
        screen = test::ScreenOf(GetParam());
        ASSERT_NE(screen, nullptr);
        doc.SetPrompt(&prompt);
    }

    double s = GetParam();
    QScreen* screen = nullptr;
    test::SavedExtendedDisplay savedSwitch;
    CTarnDoc doc;
    test::RecordingFrame frame;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ScriptedColorChooser colors;
};

TEST_P(OptionsScale, EveryItemAtTheScreensResolutionWithNoTextClipped) {
    OptionDialogServices services;
    services.document = &doc;
    services.frame = &frame;
    services.prompt = &prompt;
    services.fileDialogs = &files;
    services.colorChooser = &colors;
    COptionDialogWidget dialog(services);
    dialog.Logic().m_nStartPage = kStartNone;
    dialog.Initialise();
    dialog.setScreen(screen);
    dialog.move(screen->geometry().topLeft() + QPoint(40, 30));
    dialog.show();
    QApplication::processEvents();
    dialog.Tree()->expandAll();
    for (int i = 0; i < kOptionItemCount; ++i) {
        const auto item = static_cast<OptionItemId>(i);
        dialog.Tree()->setCurrentItem(dialog.Item(item));
        QApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        EXPECT_EQ(shot.width(), static_cast<int>(std::lround(dialog.width() * s)));
        EXPECT_EQ(shot.height(), static_cast<int>(std::lround(dialog.height() * s)));
        const QString name =
            QStringLiteral("option_item_%1_%2.png").arg(i, 2, 10, QChar('0')).arg(ScaleName(s));
        EXPECT_TRUE(shot.save(ShotPath(name))) << name.toStdString();
        const OptionPageWidget* page = dialog.FrontPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ClippedTexts(*page), std::vector<std::string>{}) << kOptionTree[i].text;
    }
    EXPECT_TRUE(prompt.Unexpected().empty());
}

TEST_P(OptionsScale, FontListTipShowsTheWholeName) {
    QWidget window;
    window.setScreen(screen);
    window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(100, 100), QSize(400, 300)));
    auto* fonts = new CFontCombo(&window);
    fonts->setGeometry(20, 20, 220, 22);
    fonts->FillFontList();
    window.show();
    QApplication::processEvents();
    fonts->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = fonts->view();
    ASSERT_TRUE(list->isVisible());
    // The widest of the first rows, so that a tip too narrow for its name would show.
    int row = 0;
    for (int r = 0; r < std::min(12, fonts->count()); ++r) {
        if (fonts->itemText(r).size() > fonts->itemText(row).size())
            row = r;
    }
    list->setCurrentIndex(list->model()->index(row, 0));
    fonts->OnTimer();
    CTipWnd* tip = fonts->Tip();
    ASSERT_TRUE(tip->isVisible());
    const QWidget* popup = list->window();
    EXPECT_EQ(tip->x(), popup->mapToGlobal(QPoint(0, 0)).x() + popup->width() + 1);
    // Inside its border the tip keeps a margin of its own colour on both sides: the name is
    // not cut.
    const QImage picture = tip->grab().toImage();
    const QRgb back =
        qRgb(GetRValue(GetSysColor(COLOR_INFOBK)), GetGValue(GetSysColor(COLOR_INFOBK)),
             GetBValue(GetSysColor(COLOR_INFOBK)));
    const int inset = static_cast<int>(std::ceil(2 * s));
    int inked = 0;
    for (int y = inset; y < picture.height() - inset; ++y) {
        for (const int x : {inset, picture.width() - 1 - inset})
            inked += (picture.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(inked, 0) << fonts->itemText(row).toStdString();
    EXPECT_EQ(picture.width(), static_cast<int>(std::lround(tip->width() * s)));

    // The list and its tip as the screen shows them, at the screen's resolution.
    const QImage shot = test::ListAndTipPicture(window, popup, *tip, s);
    EXPECT_TRUE(shot.save(ShotPath(QStringLiteral("font_list_tip_%1.png").arg(ScaleName(s)))));
    fonts->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Screens, OptionsScale, ::testing::ValuesIn(test::kScreenScales),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "x" + ScaleName(info.param).toStdString();
                         });

} // namespace
} // namespace kpx
