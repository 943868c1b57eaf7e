// The curve print page's handlers.
#include "options/print_option_image.h"

namespace kpx {

namespace {
// Mirrors the curve page's choices in fields and writes each change straight into the host's print
// options, redrawing the thumbnail where it changes. kCurveItems ties check index 0..2 to its
// print item, so m_curves[i] and o.print[kCurveItems[i]] name the same curve. OnInitDialog loads
// the fields and then runs ApplyLayout, as a layout change does.
constexpr PrintItem kCurveItems[kCurveCheckCount] = {kPrintQs, kPrintSlgt, kPrintSlgQ};
} // namespace

void CImagePrintOption::OnInitDialog() {
    const PRINT_OPTIONS& o = Host().GetPrintOptions();
    for (int i = 0; i < kCurveCheckCount; ++i)
        m_curves[i] = o.print[kCurveItems[i]];
    m_simple = o.simpleSummary;
    m_aspect = o.curveAspect;
    m_layout = o.curveLayout;
    ApplyLayout();
}

void CImagePrintOption::Redraw() {
    if (Window())
        Window()->RedrawPreview();
}

// The curve checks into their fields; the thumbnail only when the simple summary changed,
// since it shows no curve choice.
void CImagePrintOption::TakeChecks() {
    PRINT_OPTIONS& o = Host().GetPrintOptions();
    for (int i = 0; i < kCurveCheckCount; ++i)
        o.print[kCurveItems[i]] = m_curves[i];
    if (m_simple != o.simpleSummary) {
        o.simpleSummary = m_simple;
        Redraw();
    }
}

void CImagePrintOption::ApplyLayout() {
    Host().GetPrintOptions().curveLayout = m_layout;
    // Layout 1, for example, ticks Q-s and s-lgt and leaves s-lgQ as the user set it; an unknown
    // layout ticks none.
    const auto forced = ForcedCurveChecks(m_layout);
    for (int i = 0; i < kCurveCheckCount; ++i)
        if (forced[i])
            m_curves[i] = 1;
    TakeChecks();
    Redraw();
}

void CImagePrintOption::OnCurveCheck(int index, bool checked) {
    // A forced check is disabled, so a click on it is dropped and cannot untick it.
    if (index < 0 || index >= kCurveCheckCount || !CurveEnabled(index))
        return;
    m_curves[index] = checked ? 1 : 0;
    TakeChecks();
}

void CImagePrintOption::OnSimpleSummaryCheck(bool checked) {
    m_simple = checked ? 1 : 0;
    TakeChecks();
}

void CImagePrintOption::OnAspect(int index) {
    m_aspect = index;
    Host().GetPrintOptions().curveAspect = index;
    Redraw();
}

void CImagePrintOption::OnLayout(int index) {
    m_layout = index;
    ApplyLayout();
}

} // namespace kpx
