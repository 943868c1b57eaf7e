// The curve side of report printing: which curve pages there are and what each holds.
#pragma once

#include "platform/print_info.h"
#include "record/settings_records.h"

namespace kpx {

class CImage;
class Dc;

// The report's curve sections are 6 to 8. The table pane counts their pages with PageCount
// and, for a page of such a section, calls PrintSection on the page prepared in 0.1 mm with
// y up and the paper's corner at the origin.
class CurvePagePrinter {
public:
    // The view printed for a control id (61458 Q-s, 61449 s-lgt, 61450 s-lgQ); null for none.
    void SetView(int controlId, CImage* view);
    CImage* View(int controlId) const;

    // 0 or 1: the pages of a curve section by the layout and the chosen curves.
    static int PageCount(int section, const PRINT_OPTIONS& options);
    // The section's curves on the current page, each in its box, the first with the header.
    void PrintSection(int section, const PRINT_OPTIONS& options, Dc& dc, CPrintInfo& info) const;

private:
    CImage* m_qs = nullptr;
    CImage* m_slgt = nullptr;
    CImage* m_slgq = nullptr;
};

} // namespace kpx
