// The curve pages of the report.
#include "curves/curve_page_printer.h"

#include "curves/image_view.h"
#include "curves/print_placement.h"

namespace kpx {

void CurvePagePrinter::SetView(int controlId, CImage* view) {
    // An unknown control id is ignored; passing null empties the slot, so View then returns null
    // for it.
    switch (controlId) {
    case kQsViewId:
        m_qs = view;
        break;
    case kSlgtViewId:
        m_slgt = view;
        break;
    case kSlgQViewId:
        m_slgq = view;
        break;
    default:
        break;
    }
}

CImage* CurvePagePrinter::View(int controlId) const {
    switch (controlId) {
    case kQsViewId:
        return m_qs;
    case kSlgtViewId:
        return m_slgt;
    case kSlgQViewId:
        return m_slgq;
    default:
        return nullptr;
    }
}

int CurvePagePrinter::PageCount(int section, const PRINT_OPTIONS& options) {
    // An item counts as chosen when its print flag is non-zero.
    auto chosen = [&](int item) { return options.print[item] != 0 ? 1 : 0; };
    const int layout = options.curveLayout;
    switch (section) {
    // Section 6 depends on the Q-s choice under layouts 0 and 2 and is always one page under
    // layouts 1 and 3; section 7 follows the s-lgt choice only in layout 0 and is always a page in
    // layout 2; section 8 follows the s-lgQ choice in layouts 0 and 1. Every other layout or
    // section gives no page.
    case 6:
        if (layout == 0 || layout == 2)
            return chosen(kPrintQs);
        return layout == 1 || layout == 3 ? 1 : 0;
    case 7:
        if (layout == 0)
            return chosen(kPrintSlgt);
        return layout == 2 ? 1 : 0;
    case 8:
        return layout == 0 || layout == 1 ? chosen(kPrintSlgQ) : 0;
    default:
        return 0;
    }
}

void CurvePagePrinter::PrintSection(int section, const PRINT_OPTIONS& options, Dc& dc,
                                    CPrintInfo& info) const {
    const CurveSection curves = CurvesOfSection(section, options.curveLayout);
    for (int i = 0; i < curves.count; ++i) {
        // A control id whose view was never set maps to null and is skipped.
        if (CImage* view = View(curves.views[i]))
            view->OnPrint(dc, info);
    }
}

} // namespace kpx
