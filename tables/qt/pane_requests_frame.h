// A frame whose only part is the table pane: the document's table requests reach the pane's
// view as the main frame passes them on, for programs that show or print the tables without
// the main window.
#pragma once

#include "platform/frame.h"
#include "tables/left_view.h"
#include "tables/qt/table_pane_widget.h"

namespace kpx {

class PaneRequestsFrame : public NullFrame {
public:
    void ShowTable(int request, int channels) override {
        if (pane != nullptr) {
            pane->View().ShowTable(request, channels);
        }
    }
    TablePaneWidget* pane = nullptr;
};

} // namespace kpx
