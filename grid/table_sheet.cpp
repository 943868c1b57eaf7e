// The table pane's strip: switching and resizing hand the shared bar to the active table.
#include "grid/table_sheet.h"

namespace kpx {

void CTableSheet::ActivateSheet(SheetWindow* sheet) {
    CMySheet::ActivateSheet(sheet);
    if (sheet != nullptr) {
        sheet->UpdateScrollBars();
    }
    Invalidate();
}

void CTableSheet::RecalcLayout(SheetsParent* parent) {
    if (parent == nullptr) {
        return;
    }
    // The base gives the tabs the whole strip until the bar takes its part back.
    const TabFitHold hold(*this);
    CMySheet::RecalcLayout(parent);
    if (GetWindow() != nullptr) {
        GetWindow()->MoveWindow(GetBarRect(parent));
    }
    if (SheetWindow* active = GetActiveSheet()) {
        active->UpdateScrollBars();
    }
    RecalcScrollBar();
}

} // namespace kpx
