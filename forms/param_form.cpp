// The pattern the five parameter forms share.
#include "forms/param_form.h"

#include <cstring>

#include "platform/prompt.h"
#include "record/tarn_doc.h"

namespace kpx {

CParamForm::CParamForm(CTarnDoc& doc, Prompt& prompt) : m_doc(doc), m_prompt(prompt) {}

void CParamForm::OnOK() {
    if (m_host)
        m_host->FocusNext();
}

bool CParamForm::OnControlLeft(int id) {
    if (m_leaving)
        return true;
    const FieldReader reader = ReadControls(ReadMode::Silent);
    if (reader.Accepted(id)) {
        m_ctl.Accept(id);
        OnControlFocusLost(id);
        return true;
    }
    // A text that is no number is told at the commit, as the framework tells it; one that
    // the user changed into a number beyond its range is told now.
    if (!reader.RefusedOutsideRange(id) || m_ctl.Text(id) == m_ctl.AcceptedText(id))
        return true;
    m_leaving = true;
    m_prompt.MessageBox(reader.MessageOf(id), {}, MB_OK | MB_ICONEXCLAMATION);
    m_ctl.SetText(id, m_ctl.AcceptedText(id));
    PushControls();
    // The handlers that follow each keystroke take the old value back as well.
    OnControlChanged(id);
    if (m_host)
        m_host->FocusControl(id);
    m_leaving = false;
    return false;
}

void CParamForm::PushControls() {
    if (m_host)
        m_host->PushControls();
}

void CParamForm::SaveQuietly() {
    const bool was = m_quiet;
    m_quiet = true;
    SaveToDocument();
    m_quiet = was;
}

void CParamForm::TellRefusal(const FieldReader& reader) {
    if (m_quiet || reader.Mode() != ReadMode::Checked || !reader.First())
        return;
    // Also stops a save; another form has spoken for it already.
    if (!m_doc.NoteCommitRefusal())
        return;
    // The field in front first: a message for a form the user cannot see names nothing.
    if (m_host)
        m_host->FocusControl(reader.First()->controlId);
    m_prompt.MessageBox(reader.First()->message, {}, MB_OK | MB_ICONEXCLAMATION);
}

void CParamForm::ErrorBox(std::string_view text) {
    m_prompt.MessageBox(text, {}, MB_OK | MB_ICONERROR);
}

void CParamForm::MarkModified() {
    m_doc.SetModifiedFlag(true);
}

void CParamForm::MarkModifiedIfChanged(const TEST_HEADER& before) {
    if (std::memcmp(&before, &m_doc.m_TestHeader, sizeof before) != 0)
        MarkModified();
}

} // namespace kpx
