// The window of the "曲线部分" page.
#include "options/qt/image_print_page_widget.h"

#include <QCheckBox>

#include "options/qt/option_page_registry.h"

namespace kpx {

namespace {

// Registers this page's window for kPageImagePrint at static initialisation.
const bool registered = RegisterOptionPage(
    kPageImagePrint,
    [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CImagePrintOptionWidget>(host, parent);
    });

} // namespace

CImagePrintOptionWidget::CImagePrintOptionWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    SetShowsPreview(true);
    m_simple = Check(CImagePrintOption::kSimpleSummaryCheck, " 打印简单的汇总表", 7, 4, 140,
                     [this](bool on) { m_logic.OnSimpleSummaryCheck(on); });
    Group(QStringLiteral("打印内容:"), 7, 18, 148, 50);
    const char* curves[] = {" Q-s   曲线", " s-lgt  曲线", " s-lgQ 曲线"};
    // Each caption pairs by index i with kCurveChecks[i] and m_curves[i]; the checks stand 12
    // units apart, so i = 2 sits at y 31 + 24 = 55.
    for (int i = 0; i < kCurveCheckCount; ++i)
        m_curves[i] = Check(CImagePrintOption::kCurveChecks[i], curves[i], 16, 31 + i * 12, 120,
                            [this, i](bool on) { m_logic.OnCurveCheck(i, on); });
    Group(QStringLiteral("图形长宽比:"), 7, 72, 148, 28);
    // 1056, the first id, names the group: Sync finds these two buttons by it, and OnAspect gets 0
    // for 3 : 2 and 1 for 1 : 1.
    RadioGroup({{1056, "3 : 2"}, {1057, "1 : 1"}}, {{16, 86, 50, 10}, {80, 86, 50, 10}},
               [this](int index) { m_logic.OnAspect(index); });
    Group(QStringLiteral("打印版式:"), 7, 104, 148, 64);
    // The four layout radios are keyed by 1058, the id Sync passes to ShowRadio; the index given
    // to OnLayout follows the list order, so index 2 is the s-lgt和s-lgQ page.
    RadioGroup({{1058, "每条曲线单独打印一页"},
                {1059, "Q-s和s-lgt曲线在同一页"},
                {1152, "s-lgt和s-lgQ曲线在同一页"},
                {1153, "三条曲线打印在同一页"}},
               {{16, 118, 136, 10}, {16, 130, 136, 10}, {16, 142, 136, 10}, {16, 154, 136, 10}},
               [this](int index) { m_logic.OnLayout(index); });
}

void CImagePrintOptionWidget::Sync() {
    // The guard keeps the checks and radios set below from reaching the logic as clicks.
    ExchangeGuard guard(Exchange());
    m_simple->setChecked(m_logic.SimpleSummaryChecked());
    for (int i = 0; i < kCurveCheckCount; ++i) {
        m_curves[i]->setChecked(m_logic.CurveChecked(i));
        // Checked and enabled are read separately, so a curve check can be disabled by the logic
        // and still shown checked.
        m_curves[i]->setEnabled(m_logic.CurveEnabled(i));
    }
    ShowRadio(1056, m_logic.Aspect());
    ShowRadio(1058, m_logic.Layout());
}

} // namespace kpx
