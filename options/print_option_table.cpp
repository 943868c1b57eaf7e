// The table print page's handlers.
#include "options/print_option_table.h"

#include <stdexcept>

#include "options/print_option_rules.h"

namespace kpx {

namespace {

// Keeps the table page's seven checks in m_checks in kChecks order, while Field maps each check id
// to the int it controls in the host's print options. IndexOf turns an id into that array
// position, or -1, so Checked and OnCheck ignore unknown ids. Every check click rewrites all seven
// fields from m_checks. Choosing a title overwrites both the zero-minute field and its mirror in
// m_checks.
int IndexOf(int id) {
    for (std::size_t i = 0; i < CTablePrintOption::kChecks.size(); ++i)
        if (CTablePrintOption::kChecks[i] == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

int& CTablePrintOption::Field(int id) const {
    PRINT_OPTIONS& o = Host().GetPrintOptions();
    switch (id) {
    case 1132:
        return o.print[kPrintSummary];
    case 1133:
        return o.print[kPrintLoading];
    case 1134:
        return o.print[kPrintUnloading];
    case 1154:
        return o.print[kPrintAnchor];
    case 1135:
        return o.print[kPrintRaw];
    case 1136:
        return o.print[kPrintModification];
    case kZeroMinuteCheck:
        return o.zeroMinuteRows;
    default:
        // Reached only with an id outside kChecks; every caller shown passes kChecks entries.
        throw std::out_of_range("no check of this id on the page");
    }
}

void CTablePrintOption::OnInitDialog() {
    for (std::size_t i = 0; i < kChecks.size(); ++i)
        m_checks[i] = Field(kChecks[i]);
    const PRINT_OPTIONS& o = Host().GetPrintOptions();
    m_title = o.titleIndex;
    m_annotation = o.annotation;
}

bool CTablePrintOption::Checked(int id) const {
    const int i = IndexOf(id);
    return i >= 0 && m_checks[static_cast<std::size_t>(i)] != 0;
}

void CTablePrintOption::OnCheck(int id, bool checked) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    m_checks[static_cast<std::size_t>(i)] = checked ? 1 : 0;
    for (std::size_t k = 0; k < kChecks.size(); ++k)
        Field(kChecks[k]) = m_checks[k];
}

void CTablePrintOption::OnAnnotation(int index) {
    m_annotation = index;
    Host().GetPrintOptions().annotation = index;
}

void CTablePrintOption::OnTitleChosen(int index) {
    m_title = index;
    PRINT_OPTIONS& o = Host().GetPrintOptions();
    o.titleIndex = index;
    o.zeroMinuteRows = ZeroMinuteRowsForTitle(index);
    // kZeroMinuteCheck is the last entry of kChecks, so IndexOf gives 6 here and never -1.
    m_checks[static_cast<std::size_t>(IndexOf(kZeroMinuteCheck))] = o.zeroMinuteRows;
}

} // namespace kpx
