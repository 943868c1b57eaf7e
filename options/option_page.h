// The contract between the options dialog and its pages, without Qt: what a page gets from the
// dialog, and what the dialog asks of a page.
//
// A page edits the dialog's working records directly, control by control; nothing reaches the
// document before OK (except the curve settings on Preview, which the dialog does). A page:
//  - is made once, hidden, when the dialog initialises, in the order of OptionPageId, and then
//    takes the working records into its controls (OnInitDialog);
//  - is shown and hidden by the tree (the dialog does that);
//  - checks its boxes when the user leaves them: typing parses silently (never a message);
//    leaving a box (or OK, button or Enter, committing the box that has the focus) runs the
//    range checks, and a refusal shows one message, names the box that takes the focus with
//    its text selected (the one left, or another box whose text is at fault) and keeps the
//    record's last accepted value;
//  - "Apply"s as its own rules say: writes its fields into the working records and has the
//    thumbnail redrawn (OptionPageWindow::RedrawPreview).
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi_types.h"
#include "record/settings_records.h"

namespace kpx {

class ColorChooser;
class Dc;
class FileDialogs;
class ProfileStore;
class Prompt;

// Set while a box's check runs. The focus moves while its message box is up and when the
// refused box takes the focus back; none of those moves is a leaving of a box, so that two
// refused boxes never hand the focus and their messages back and forth.
class BoxCheckState {
public:
    bool IsChecking() const { return m_depth > 0; }

private:
    friend class BoxCheckScope;
    int m_depth = 0;
};

class BoxCheckScope {
public:
    explicit BoxCheckScope(BoxCheckState& state) : m_state(state) { ++m_state.m_depth; }
    ~BoxCheckScope() { --m_state.m_depth; }
    BoxCheckScope(const BoxCheckScope&) = delete;
    BoxCheckScope& operator=(const BoxCheckScope&) = delete;

private:
    BoxCheckState& m_state;
};

// The outcome of leaving a box: accepted, or refused with the box that gets the focus back.
class BoxLeave {
public:
    static BoxLeave Accepted() { return BoxLeave(true, 0); }
    static BoxLeave Refused(int focusBox) { return BoxLeave(false, focusBox); }

    explicit operator bool() const { return m_accepted; }
    // The box the window focuses with its text selected; 0 when accepted.
    int FocusBox() const { return m_focusBox; }

private:
    BoxLeave(bool accepted, int focusBox) : m_accepted(accepted), m_focusBox(focusBox) {}
    bool m_accepted;
    int m_focusBox;
};

// What every page gets from the dialog (COptionDialog implements it).
class OptionPageHost {
public:
    virtual ~OptionPageHost() = default;

    // The working records: whole copies of the document's, taken when the dialog opened.
    virtual GRAPH_SETTINGS& GetGraphSettings() = 0;
    virtual PAGE_SETUP& GetPageSetup() = 0;
    virtual PRINT_OPTIONS& GetPrintOptions() = 0;
    virtual FOLDER_PATHS& GetFolders() = 0;
    // The general page's copy of g_bExtendedDisplay (check 1162), g_bExtendedDisplay when the
    // dialog opened. OK sets g_bExtendedDisplay from it before the views are told, so restore
    // defaults clears it before it runs OnOK.
    virtual int& ExtendedDisplayCheck() = 0;

    // The page thumbnail from the working page setup and print options, drawn into area (the
    // dialog's preview area in the caller's coordinates; see PreviewAreaInPage).
    virtual void DrawPagePreview(Dc& dc, const Rect& area) const = 0;
    // OK as the button gives it: the records into the document, the views told, the summary
    // request, the dialog ends. For restore defaults.
    virtual void OnOK() = 0;

    virtual Prompt& GetPrompt() = 0;
    virtual FileDialogs& GetFileDialogs() = 0; // folders: ChooseFolder("选择文件夹", start)
    virtual ColorChooser& GetColorChooser() = 0;
    // The profile (section "常规", key "安装位置"); null when the program runs without one.
    virtual const ProfileStore* GetProfile() const = 0;
    // The program's folder with a trailing separator; the start-up folders sit beside it
    // ("率定表文件", "测试文件").
    virtual std::string ProgramFolder() const = 0;

    virtual BoxCheckState& BoxChecks() = 0;
};

// What a page's logic may ask of its window. The window's writes into its own controls are
// marked (ExchangeGuard), so they raise no change handlers.
class OptionPageWindow {
public:
    virtual ~OptionPageWindow() = default;
    // Writes the text of a box (an edit or an editable list) by its control id.
    virtual void SetBoxText(int id, std::string_view text) = 0;
    // Redraws the thumbnail on the preview area (Apply).
    virtual void RedrawPreview() = 0;
};

// The plain base of a page's logic. A page adds its own members, handlers and control data;
// only these calls are the dialog's.
class COptionPage {
public:
    explicit COptionPage(OptionPageHost& host) : m_host(host) {}
    virtual ~COptionPage() = default;
    COptionPage(const COptionPage&) = delete;
    COptionPage& operator=(const COptionPage&) = delete;

    OptionPageHost& Host() const { return m_host; }
    void SetWindow(OptionPageWindow* window) { m_window = window; }
    OptionPageWindow* Window() const { return m_window; }

    // Takes the working records into the page's members and controls.
    virtual void OnInitDialog() {}
    // The text of box id changed by the user (EN_UPDATE): parse silently, never a message.
    virtual void OnBoxTyped(int /*id*/, std::string_view /*text*/) {}
    // Box id is left, or OK commits it as leaving would. Runs its checks; a refusal shows its
    // message through Host().GetPrompt() once and names the box the window then focuses
    // (usually id itself). A box without checks is accepted.
    virtual BoxLeave OnLeaveBox(int /*id*/, std::string_view /*text*/) {
        return BoxLeave::Accepted();
    }

private:
    OptionPageHost& m_host;
    OptionPageWindow* m_window = nullptr;
};

} // namespace kpx
