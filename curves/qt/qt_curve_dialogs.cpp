// Each curve dialog built, shown modally and read back.
#include "curves/qt/qt_curve_dialogs.h"

#include <string>

#include "curves/qt/channel_setup_dialog.h"
#include "curves/qt/coord_dialog.h"
#include "curves/qt/export_dialog.h"
#include "curves/qt/marked_dialog.h"

namespace kpx {

// The parent is held in a QPointer, which reads as null once that widget is destroyed.
QtCurveDialogs::QtCurveDialogs(QWidget* parent, Prompt& prompt)
    : m_parent(parent), m_prompt(prompt) {}

// An installed m_runner takes the place of exec(), as tests do; callers compare the returned code
// with QDialog::Accepted.
int QtCurveDialogs::Run(QDialog& dialog) {
    return m_runner ? m_runner(dialog) : dialog.exec();
}

// load and settlement are written only when the dialog is accepted and still valid. On false the
// caller's values are left as they were.
bool QtCurveDialogs::Mark(const CTestData& data, std::string_view unit, int& load,
                          double& settlement) {
    CMarkedDialog dialog(data, std::string(unit), m_prompt, m_parent);
    if (Run(dialog) != QDialog::Accepted || !dialog.IsValid())
        return false;
    load = dialog.Values().load;
    settlement = dialog.Values().settlement;
    return true;
}

// values is the dialog's starting point and is overwritten only on acceptance.
bool QtCurveDialogs::Coordinates(const CTestData& data, CoordValues& values) {
    CCoordDialog dialog(data, values, m_prompt, m_parent);
    if (Run(dialog) != QDialog::Accepted || !dialog.Accepted())
        return false;
    values = dialog.Values();
    return true;
}

// On any result other than Accepted, colourMode and ratio keep the caller's values.
bool QtCurveDialogs::ExportOptions(int& colourMode, unsigned& ratio) {
    CExportDialog dialog(m_prompt, m_parent);
    if (Run(dialog) != QDialog::Accepted)
        return false;
    colourMode = dialog.ColourMode();
    ratio = dialog.Ratio();
    return true;
}

bool QtCurveDialogs::ChannelSetup(PROJECT_INFO& info) {
    // The dialog edits a copy, so Cancel leaves info untouched; the copy goes back only on
    // Accepted.
    PROJECT_INFO copy = info;
    CChannelSetupDialog dialog(copy, m_prompt, m_parent);
    if (Run(dialog) != QDialog::Accepted)
        return false;
    info = copy;
    return true;
}

} // namespace kpx
