// The document's link of the command chain on the window side: save, save as, the new-test
// wizard, upload, channel setup, the calibration tool, and the document's own commands.
#pragma once

#include <memory>

#include "platform/command.h"

namespace kpx {

class CMainFrame;
class CTarnDoc;
class CurveDialogs;
class ProfileStore;
class Prompt;
class QtCalibrationTool;
class QtFileDialogs;
class WizardNewTestUi;

class DocCommandTarget : public CmdTarget {
public:
    DocCommandTarget(CMainFrame& frame, CTarnDoc& doc, ProfileStore& profile, Prompt& prompt,
                     CurveDialogs& curveDialogs);
    ~DocCommandTarget() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    bool HasCommand(int id) const override;

    // The wizard's window side, for tests that fill it.
    WizardNewTestUi& NewTestUi() { return *m_newTest; }

private:
    void OnFileSave(bool saveAs);
    void OnNewTest();

    CMainFrame& m_frame;
    CTarnDoc& m_doc;
    ProfileStore& m_profile;
    Prompt& m_prompt;
    CurveDialogs& m_curveDialogs;
    std::unique_ptr<WizardNewTestUi> m_newTest;
    std::unique_ptr<QtFileDialogs> m_calibrationFiles;
    std::unique_ptr<QtCalibrationTool> m_calibration;
};

} // namespace kpx
