// What the document and the dialogs ask of the main window, in place of window messages.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

class CmdTarget;

// wParam values of the document's message to the main window.
enum FrameTableRequest : int {
    kShowRawTable = 1,          // lParam: number of channels; make it the active sheet
    kShowModificationTable = 3, // lParam: number of channels; active sheet unchanged
    kShowSummaryTable = 4,
};

class Frame {
public:
    virtual ~Frame() = default;
    // The document's and the options dialog's table requests (FrameTableRequest).
    virtual void ShowTable(int request, int channels) = 0;
    // Enables or greys a menu item by command id and redraws the menu bar.
    virtual void EnableMenuItem(int commandId, bool enabled) = 0;
    virtual void SetStatusText(int pane, std::string_view text) = 0;
    // The program's folder, with a trailing separator.
    virtual std::string ProgramFolder() const = 0;
    // Puts a saved or opened file first in the File menu's recent-file list.
    virtual void AddToRecentFileList(std::string_view /*path*/) {}
    // Inserts (show) or removes a pane's popup (menu resource 200 or 201) as the fourth
    // menu of the menu bar; showing one removes the other.
    virtual void ShowPaneMenu(int /*menuId*/, bool /*show*/) {}
    // Opens the options dialog on a page (1: the curve style page).
    virtual void OpenOptionsDialog(int /*page*/) {}
    // The zoom box shows the curve display scale (0: fit to window).
    virtual void SetZoomText(double /*factor*/) {}
    // The view whose commands come first in the chain (the frame's active view); null for
    // none.
    virtual void SetActiveCommandTarget(CmdTarget* /*target*/) {}
};

// A frame that does nothing, for a document with no window.
class NullFrame : public Frame {
public:
    void ShowTable(int, int) override {}
    void EnableMenuItem(int, bool) override {}
    void SetStatusText(int, std::string_view) override {}
    std::string ProgramFolder() const override { return {}; }
};

} // namespace kpx
