// The window of the "页边距" page.
#include "options/qt/margin_page_widget.h"

#include "options/qt/option_page_registry.h"
#include "options/qt/updown_page_widget.h"

namespace kpx {

namespace {

// Registers the margin page's window for kPageMargin at static initialisation.
const bool registered = RegisterOptionPage(
    kPageMargin, [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CMarginPageWidget>(host, parent);
    });

} // namespace

CMarginPageWidget::CMarginPageWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    SetShowsPreview(true);
    Group(QStringLiteral("页边距:"), 7, 4, 148, 94);
    const char* labels[] = {"顶部:", "底部:", "左边:", "右边:", "表格行高:"};
    for (int f = 0; f < CMarginPage::kFieldCount; ++f) {
        const bool row = f == CMarginPage::kRow;
        // The four margins stack 19 units apart from y 20 (f = 3 at 77); the row height sits below
        // the group frame, which ends at 98, at y 112 with its own x.
        const int y = row ? 112 : 20 + f * 19;
        const int x = row ? 14 : 30;
        Label(labels[f], x, y + 2, row ? 38 : 24);
        // The box follows its label, 26 units right for a margin and 40 for the wider row label; a
        // margin box thus starts at x 56.
        QLineEdit* box = BoxEdit(CMarginPage::kBoxes[f], x + (row ? 40 : 26), y, 50);
        // The row height and the margins keep to different ranges from CMarginPage.
        const int min = row ? CMarginPage::kRowMin : CMarginPage::kMarginMin;
        const int max = row ? CMarginPage::kRowMax : CMarginPage::kMarginMax;
        const int spinId = CMarginPage::kSpins[f];
        m_spins[f] = UpDown(spinId, box, min, max,
                            [this, spinId](int step) { m_logic.OnSpin(spinId, step); });
        Label("mm", x + (row ? 94 : 80), y + 2, 16);
    }
}

void CMarginPageWidget::Sync() {
    // Only the spin positions are shown again; the box texts stay the logic's own writes.
    for (int f = 0; f < CMarginPage::kFieldCount; ++f)
        m_spins[f]->SetPosition(m_logic.SpinPosition(static_cast<CMarginPage::Field>(f)));
}

} // namespace kpx
