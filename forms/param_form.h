// The pattern the five parameter forms share: members, their controls as data, the document.
#pragma once

#include <string_view>

#include "forms/field_reader.h"
#include "forms/form_controls.h"
#include "platform/exchange_guard.h"

namespace kpx {

class CTarnDoc;
class Prompt;
class View;
struct TEST_HEADER;

// What a form needs of its window. Without one (a form with no window yet, a test) the
// controls are the form's FormControls alone. The window keeps FormControls current: it
// copies every change the user makes into them before the form hears of it, so the form
// reads its controls from FormControls at any time.
class FormHost {
public:
    virtual ~FormHost() = default;
    // The FormControls onto the controls: values, entries, labels, looks.
    virtual void PushControls() = 0;
    virtual void FocusControl(int id) = 0;
    virtual void FocusNext() = 0;
};

class CParamForm {
public:
    CParamForm(CTarnDoc& doc, Prompt& prompt);
    virtual ~CParamForm() = default;
    CParamForm(const CParamForm&) = delete;
    CParamForm& operator=(const CParamForm&) = delete;

    // Controls into members, members into the header.
    virtual void SaveToDocument() = 0;
    // The same for a change the user made in another form: a refused field keeps its header
    // value and nothing is told, as this form is not the one in front.
    void SaveQuietly();
    // Header into members, members into the controls.
    virtual void LoadFromDocument() = 0;
    // The form's window is made: the members into the controls.
    virtual void OnInitDialog() = 0;
    // The user changed a control (typed, clicked, chose); a radio group reports the id of its
    // first button. Changes made while the form writes its own controls are not reported.
    virtual void OnControlChanged(int id) = 0;
    // The user left a control (the focus went elsewhere in the program). A number the user
    // typed outside its field's range is told at once: the range message, the control's last
    // accepted text back (the form hears of it as of a change), the focus back; false then.
    // A text that is no number, and an unchanged text (one the form showed, from a file),
    // wait for the commit.
    bool OnControlLeft(int id);

    // Enter moves to the next field; Escape does nothing: the form never closes.
    void OnOK();
    void OnCancel() {}

    FormControls& Controls() { return m_ctl; }
    const FormControls& Controls() const { return m_ctl; }
    ExchangeState& Exchange() { return m_exchange; }
    void SetHost(FormHost* host) { m_host = host; }
    // The view that sends the form's updates.
    void SetView(View* view) { m_view = view; }
    CTarnDoc& Document() const { return m_doc; }

protected:
    // The controls into the members, with the form's checks; a refused field keeps its member.
    virtual FieldReader ReadControls(ReadMode mode) = 0;
    // The left control was accepted (the date picker's own handling).
    virtual void OnControlFocusLost(int /*id*/) {}

    void PushControls();
    // A commit's first refusal: the form brought forward with the focus on its field, then
    // its message; a save it stops hears only the first form that refuses. Nothing during a
    // quiet save.
    void TellRefusal(const FieldReader& reader);
    // The form's own refusals of a choice (error icon).
    void ErrorBox(std::string_view text);
    void MarkModified();
    // A commit marks the document only when it changed the header: a file just read and
    // committed unchanged must not ask to be saved.
    void MarkModifiedIfChanged(const TEST_HEADER& before);

    CTarnDoc& m_doc;
    Prompt& m_prompt;
    FormControls m_ctl;
    ExchangeState m_exchange;
    FormHost* m_host = nullptr;
    View* m_view = nullptr;
    bool m_quiet = false;
    // Set while a leaving is told: the focus moves of its message box and of the focus going
    // back are no leavings of their own.
    bool m_leaving = false;
};

} // namespace kpx
