// The one way into the options dialog: the main frame's openers call RunOptionDialog.
//
//   CMainFrame::OnOptions     -> RunOptionDialog(env, kStartNone)   ("常规" is selected here)
//   CMainFrame::OnPageSetup   -> RunOptionDialog(env, kStartPageSetup)
//   CMainFrame::OnPrintSetup  -> RunOptionDialog(env, kStartPrintOptions)
//   CImage::OnCurveStyle      -> Frame::OpenOptionsDialog(1) -> RunOptionDialog(env, 1)
#pragma once

#include <functional>

#include "options/option_tree.h"

class QWidget;

namespace kpx {

class CTarnDoc;
class ColorChooser;
class FileDialogs;
class Frame;
class ProfileStore;
class Prompt;

struct OptionDialogEnv {
    CTarnDoc& document; // the document of the main window's curve pane
    // Takes the summary request (ShowTable(kShowSummaryTable, 0)) on OK; its ProgramFolder()
    // gives the start-up folders of restore defaults.
    Frame& frame;
    Prompt& prompt;
    FileDialogs& fileDialogs; // a QtFileDialogs: ChooseFolder is titled "选择文件夹", "选择"
    ColorChooser& colorChooser;            // a QtColorChooser (options/qt/qt_color_chooser.h)
    const ProfileStore* profile = nullptr; // section "常规", key "安装位置"; null: empty
    QWidget* parent = nullptr;             // the main window, which owns the dialog
    // The curve pane's CDownView::RedrawActivePage, for Preview; empty: Preview repaints
    // nothing but still hands the settings to the document.
    std::function<void()> redrawCurvePage;
};

// Makes a fresh dialog for one modal run on the start group and destroys it. Returns IDOK or
// IDCANCEL (the openers do not look at it).
int RunOptionDialog(const OptionDialogEnv& env, int startGroup);

} // namespace kpx
