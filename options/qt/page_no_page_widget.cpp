// The window of the "页码" page.
#include "options/qt/page_no_page_widget.h"

#include <QComboBox>
#include <QLineEdit>

#include "options/qt/option_page_registry.h"
#include "options/qt/updown_page_widget.h"

namespace kpx {

namespace {

// Registers the factory during static initialisation; the bool exists only to run the call.
const bool registered = RegisterOptionPage(
    kPagePageNo, [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CPageNoPageWidget>(host, parent);
    });

// Copies the C strings into the std::string vector that List takes.
template <std::size_t N> std::vector<std::string> Entries(const std::array<const char*, N>& texts) {
    return {texts.begin(), texts.end()};
}

} // namespace

// m_logic is built after the FormPageWidget base, so SetLogic must come first in the body, before
// any control's callback can reach it.
CPageNoPageWidget::CPageNoPageWidget(OptionPageHost& host, QWidget* parent)
    : FormPageWidget(host, parent), m_logic(host) {
    SetLogic(&m_logic);
    SetShowsPreview(true);
    Group(QStringLiteral("是否打印页码:"), 7, 4, 148, 66);
    const auto& modes = kPageNumberModeTexts;
    // The four radio ids pair with mode texts 0 to 3 in order. Sync shows the mode by passing the
    // first id, 1056, together with Mode().
    RadioGroup({{1056, modes[0]}, {1057, modes[1]}, {1058, modes[2]}, {1059, modes[3]}},
               {{16, 19, 130, 10}, {16, 31, 130, 10}, {16, 43, 130, 10}, {16, 55, 130, 10}},
               [this](int index) { m_logic.OnModeChosen(index); });
    Label("页码格式:", 7, 80, 42);
    m_formats = List(CPageNoPage::kFormatList, Entries(kPageNumberFormatTexts), 52, 78, 103,
                     [this](int index) { m_logic.OnFormatChosen(index); });
    Label("页码位置:", 7, 98, 42);
    m_positions = List(CPageNoPage::kPositionList, Entries(kPageNumberPositionTexts), 52, 96, 103,
                       [this](int index) { m_logic.OnPositionChosen(index); });
    Label("起始页码:", 7, 116, 42);
    // The first-page edit is a checked box, and the spin attached to it is bounded by kMin and
    // kMax. Each step goes to OnSpin under the spin's id, not the box's.
    QLineEdit* first = BoxEdit(CPageNoPage::kFirstBox, 52, 114, 50);
    m_firstSpin = UpDown(CPageNoPage::kFirstSpin, first, CPageNoPage::kMin, CPageNoPage::kMax,
                         [this](int step) { m_logic.OnSpin(CPageNoPage::kFirstSpin, step); });
    Label("总  页  码:", 7, 134, 42);
    m_total = BoxEdit(CPageNoPage::kTotalBox, 52, 132, 50);
    m_totalSpin = UpDown(CPageNoPage::kTotalSpin, m_total, CPageNoPage::kMin, CPageNoPage::kMax,
                         [this](int step) { m_logic.OnSpin(CPageNoPage::kTotalSpin, step); });
}

// Writes the logic's current state into the controls. The total edit and its spin are enabled or
// disabled together from TotalEnabled().
void CPageNoPageWidget::Sync() {
    ShowRadio(1056, m_logic.Mode());
    ShowList(m_formats, m_logic.Format());
    ShowList(m_positions, m_logic.Position());
    m_firstSpin->SetPosition(m_logic.SpinPosition(CPageNoPage::kFirstSpin));
    m_totalSpin->SetPosition(m_logic.SpinPosition(CPageNoPage::kTotalSpin));
    m_total->setEnabled(m_logic.TotalEnabled());
    m_totalSpin->setEnabled(m_logic.TotalEnabled());
}

} // namespace kpx
