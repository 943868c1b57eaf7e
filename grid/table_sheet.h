// CTableSheet: the table pane's strip, which keeps the shared scroll bar on the active table.
#pragma once

#include "grid/sheets_with_bar.h"

namespace kpx {

class CTableSheet : public CMySheet {
public:
    void ActivateSheet(SheetWindow* sheet) override;
    void RecalcLayout(SheetsParent* parent) override;
};

} // namespace kpx
