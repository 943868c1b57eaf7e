// The new-test command's questions and its modal wizard.
#include "record/qt/wizard_new_test_ui.h"

#include <cstdio>

#include "platform/prompt.h"
#include "record/qt/new_file_wizard.h"
#include "record/tarn_doc.h"

namespace kpx {

std::string SaveModifiedQuestion(const std::string& pathName, const std::string& title) {
    const std::string& name = pathName.empty() ? title : pathName;
    // Measures the formatted length with a null buffer first; a negative result, which snprintf
    // gives on an encoding error, becomes an empty question rather than a huge allocation.
    const int n = std::snprintf(nullptr, 0, kMsgSaveModifiedFormat, name.c_str());
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    // The buffer has one byte more than the text because snprintf always writes a terminating
    // zero; the resize below drops that byte so the string's size is the text's length.
    std::snprintf(text.data(), text.size(), kMsgSaveModifiedFormat, name.c_str());
    text.resize(text.size() - 1);
    return text;
}

WizardNewTestUi::WizardNewTestUi(CTarnDoc& doc, Prompt& prompt, QWidget* owner)
    : m_doc(doc), m_prompt(prompt), m_owner(owner) {}

bool WizardNewTestUi::SaveModified() {
    const std::string question = SaveModifiedQuestion(m_doc.GetPathName(), m_doc.GetTitle());
    switch (m_prompt.MessageBox(question, {}, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A failed or cancelled save returns false, so the caller stops just as it would on
        // Cancel.
        return m_doc.DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool WizardNewTestUi::RunWizard(NewTestValues& values) {
    CNewFileWizard wizard(m_prompt, m_owner, values);
    // When a runner is set it replaces exec() completely, so its return value alone decides
    // whether the values are taken.
    const int result = m_runner ? m_runner(wizard) : wizard.exec();
    if (result != QDialog::Accepted)
        return false;
    // Only an accepted wizard writes to values; on any other result the caller's values are left
    // as they were.
    values = wizard.Values();
    return true;
}

} // namespace kpx
