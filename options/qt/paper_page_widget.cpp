// The window of the "纸张" page.
#include "options/qt/paper_page_widget.h"

#include <QComboBox>
#include <QPaintEvent>
#include <QPainter>

#include "options/owner_draw.h"
#include "options/paper_table.h"
#include "options/qt/option_page_registry.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

const bool registered = RegisterOptionPage(
    kPagePaper, [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CPaperPageWidget>(host, parent);
    });

// Pictures 1136 and 1137: the sheet upright or on its side.
class OrientationPicture : public QWidget {
public:
    OrientationPicture(bool landscape, QWidget* parent) : QWidget(parent), m_landscape(landscape) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        QtDc dc(painter, event->rect());
        DrawOrientationPicture(dc, Rect{0, 0, width(), height()}, m_landscape);
    }

private:
    bool m_landscape;
};

constexpr int kGroupWidth = 166;

} // namespace

CPaperPageWidget::CPaperPageWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    SetShowsPreview(true);
    // Wider than the template's 148 units: the list grows to show its longest entry whole.
    Group(QStringLiteral("纸张大小:"), 7, 4, kGroupWidth, 72);
    // Two units below the template's place: the style draws the frame under the title, where
    // the list would cover it.
    m_sizes = List(CPaperPage::kSizeList, PaperListTexts(), 14, 19, 134,
                   [this](int entry) { m_logic.OnSizeChosen(entry); });
    Label("宽度:", 20, 39, 24);
    BoxEdit(CPaperPage::kWidthBox, 46, 37, 44);
    Label("mm", 94, 39, 16);
    Label("高度:", 20, 57, 24);
    BoxEdit(CPaperPage::kHeightBox, 46, 55, 44);
    Label("mm", 94, 57, 16);
    Group(QStringLiteral("纸张方向:"), 7, 82, kGroupWidth, 56);
    RadioGroup({{CPaperPage::kPortraitRadio, "纵向"}, {CPaperPage::kLandscapeRadio, "横向"}},
               {{64, 96, 44, 10}, {64, 116, 44, 10}},
               [this](int index) { m_logic.OnOrientation(index); });
    m_portrait =
        Place(new OrientationPicture(false, this), CPaperPage::kPortraitPicture, 18, 94, 32, 36);
    m_landscape =
        Place(new OrientationPicture(true, this), CPaperPage::kLandscapePicture, 18, 94, 32, 36);
}

void CPaperPageWidget::Sync() {
    ShowList(m_sizes, m_logic.SizeEntry());
    ShowRadio(CPaperPage::kPortraitRadio, m_logic.Orientation());
    m_portrait->setVisible(m_logic.ShowsPortraitPicture());
    m_landscape->setVisible(!m_logic.ShowsPortraitPicture());
}

} // namespace kpx
