// The document's calibration-table tool on screen: CLvDingToolDlg run modally.
#pragma once

#include <functional>

#include <QPointer>

#include "record/tarn_doc.h"

class QWidget;

namespace kpx {

class CLvDingToolDlg;
class FileDialogs;
class Prompt;

class QtCalibrationTool : public CalibrationTool {
public:
    QtCalibrationTool(Prompt& prompt, FileDialogs& dialogs, QWidget* owner = nullptr);

    // A new dialog on folder for one modal run.
    void Open(const std::string& folder) override;

    // Runs the prepared dialog until it closes; exec() unless replaced, as tests do to work
    // it and close it.
    using Runner = std::function<int(CLvDingToolDlg&)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

private:
    Prompt& m_prompt;
    FileDialogs& m_dialogs;
    QPointer<QWidget> m_owner;
    Runner m_runner;
};

} // namespace kpx
