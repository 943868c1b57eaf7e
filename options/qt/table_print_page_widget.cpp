// The window of the "表格部分" page.
#include "options/qt/table_print_page_widget.h"

#include <QCheckBox>
#include <QComboBox>

#include "options/print_option_rules.h"
#include "options/qt/option_page_registry.h"
#include "record/settings_records.h"

namespace kpx {

namespace {

// Registers the factory during static initialisation; the bool only runs the call.
const bool registered = RegisterOptionPage(
    kPageTablePrint,
    [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CTablePrintOptionWidget>(host, parent);
    });

// The text and top-left corner, in dialog units, of one check box. The width of 108 is given at
// the Check call.
struct CheckPlace {
    const char* text;
    int x, y;
};

// In the order of CTablePrintOption::kChecks.
constexpr CheckPlace kCheckPlaces[] = {
    {"汇总表", 16, 19},
    {"加载详细数据表", 16, 32},
    {"卸载详细数据表", 16, 45},
    {"锚桩汇总表", 136, 19},
    {"原始记录表", 136, 32},
    {"修改记录表", 136, 45},
    {"加(卸)详细表0分钟", 16, 58},
};

} // namespace

CTablePrintOptionWidget::CTablePrintOptionWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    Group(QStringLiteral("打印内容:"), 7, 4, 241, 70);
    // m_checks, kChecks and kCheckPlaces are paired by index, and m_checks.size() bounds the loop.
    // kChecks and kCheckPlaces therefore need at least that many entries, in the same order.
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        const int id = CTablePrintOption::kChecks[i];
        const CheckPlace& place = kCheckPlaces[i];
        m_checks[i] = Check(id, place.text, place.x, place.y, 108,
                            [this, id](bool on) { m_logic.OnCheck(id, on); });
    }
    Label("表格标题:", 7, 86, 42);
    // Copies the report titles into the std::string vector that List takes.
    std::vector<std::string> titles(kReportTitles.begin(), kReportTitles.end());
    m_titles = List(CTablePrintOption::kTitleList, titles, 52, 84, 140,
                    [this](int index) { m_logic.OnTitleChosen(index); });
    // Passes AnnotationGroupTitle() through PageText to give the group title.
    Group(PageText(AnnotationGroupTitle()), 7, 104, 241, 50);
    RadioGroup({{1056, "每页都打印"}, {1057, "每页都不打印"}, {1058, "仅首页打印(原始记录除外)"}},
               {{16, 119, 90, 10}, {136, 119, 90, 10}, {16, 135, 180, 10}},
               [this](int index) { m_logic.OnAnnotation(index); });
}

void CTablePrintOptionWidget::Sync() {
    // The guard marks these setChecked calls and list and radio writes as the page's own, so
    // change handlers can tell them from the user's.
    ExchangeGuard guard(Exchange());
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(m_logic.Checked(CTablePrintOption::kChecks[i]));
    ShowList(m_titles, m_logic.TitleIndex());
    // The annotation choice is shown from the first radio id, 1056.
    ShowRadio(1056, m_logic.Annotation());
}

} // namespace kpx
