// Each reading-edit dialog built, shown modally and read back.
#include "curves/qt/qt_reading_edit_dialogs.h"

#include <string>

#include "curves/qt/add_num_dialog.h"
#include "curves/qt/change_gap.h"
#include "curves/qt/change_value_dialog.h"
#include "curves/qt/moveto_dialog.h"
#include "curves/qt/mul_num_dialog.h"

namespace kpx {

// parent becomes the parent of every dialog this object shows; prompt is passed to each one.
QtReadingEditDialogs::QtReadingEditDialogs(QWidget* parent, Prompt& prompt)
    : m_parent(parent), m_prompt(prompt) {}

int QtReadingEditDialogs::Run(QDialog& dialog) {
    return m_runner ? m_runner(dialog) : dialog.exec();
}

// The result code is ignored: the answer is whatever the member holds after closing, the typed
// value on OK or 0 on Cancel. The check is set before running, so OK refuses a value that fails
// it.
double QtReadingEditDialogs::AddNum(double preset, const ResultCheck& check) {
    CAddNumDialog dialog(preset, m_prompt, m_parent);
    dialog.SetResultCheck(check);
    Run(dialog);
    return dialog.Value();
}

// On Cancel the member holds 1.0, the factor the commands skip.
double QtReadingEditDialogs::MulNum(double preset, const ResultCheck& check) {
    CMulNumDialog dialog(preset, m_prompt, m_parent);
    dialog.SetResultCheck(check);
    Run(dialog);
    return dialog.Value();
}

// On Cancel the preset comes back unchanged.
double QtReadingEditDialogs::Moveto(double preset, const ResultCheck& check) {
    CMovetoDialog dialog(preset, m_prompt, m_parent);
    dialog.SetResultCheck(check);
    Run(dialog);
    return dialog.Value();
}

// There is no check here; Load() reads the member after closing, and the interface documents it as
// -1 on Cancel.
int QtReadingEditDialogs::ChangeValue(int preset, std::string_view unit) {
    CChangeValueDialog dialog(preset, std::string(unit), m_prompt, m_parent);
    Run(dialog);
    return dialog.Load();
}

bool QtReadingEditDialogs::ChangeGap(CTarnDoc& doc) {
    CChangeGap dialog(doc, m_prompt, m_parent);
    // This is the only one of these dialogs whose answer is the result code itself.
    return Run(dialog) == QDialog::Accepted;
}

} // namespace kpx
