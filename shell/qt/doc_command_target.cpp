// Document commands with their dialogs; each lets the focused field finish first.
#include "shell/qt/doc_command_target.h"

#include "calibration/qt/calib_qt_tool.h"
#include "curves/channel_setup_command.h"
#include "platform/command_ids.h"
#include "platform/qt/qt_file_dialogs.h"
#include "record/qt/wizard_new_test_ui.h"
#include "record/tarn_doc.h"
#include "shell/qt/main_frame.h"
#include "upload/qt/upload_dlg.h"

namespace kpx {

// The calibration tool is given the file dialogs made on the line above, so m_calibrationFiles
// must exist first; being declared before m_calibration, it is also destroyed after the tool. The
// document gets only a raw pointer to the tool, which the destructor takes back.
DocCommandTarget::DocCommandTarget(CMainFrame& frame, CTarnDoc& doc, ProfileStore& profile,
                                   Prompt& prompt, CurveDialogs& curveDialogs)
    : m_frame(frame), m_doc(doc), m_profile(profile), m_prompt(prompt),
      m_curveDialogs(curveDialogs) {
    m_newTest = std::make_unique<WizardNewTestUi>(doc, prompt, &frame);
    m_calibrationFiles = std::make_unique<QtFileDialogs>(&frame);
    m_calibration = std::make_unique<QtCalibrationTool>(prompt, *m_calibrationFiles, &frame);
    doc.SetCalibrationTool(m_calibration.get());
}

DocCommandTarget::~DocCommandTarget() {
    // Cleared in the body, before the unique_ptr members destroy the tool, so the document is
    // never left holding a pointer to a deleted tool.
    m_doc.SetCalibrationTool(nullptr);
}

// Lists exactly the ids OnCommand handles, so the two switches must change together.
bool DocCommandTarget::HasCommand(int id) const {
    switch (id) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_NEW_TEST:
    case ID_UPLOAD:
    case ID_CHANNEL_SETUP:
    case ID_ADD_UNLOADING:
    case ID_RESTORE_FROM_RAW:
    case ID_NO_OPERATION:
    case ID_CALIBRATION_TOOL:
        return true;
    default:
        return false;
    }
}

// Every handled command first lets the focused field finish, either here or inside OnFileSave and
// OnNewTest, so the document reads the typed value. Save, the wizard, upload and channel setup
// report true whatever their outcome; the four document commands return what the document's
// handler says.
bool DocCommandTarget::OnCommand(int id) {
    switch (id) {
    case ID_FILE_SAVE:
        OnFileSave(false);
        return true;
    case ID_FILE_SAVE_AS:
        OnFileSave(true);
        return true;
    case ID_NEW_TEST:
        OnNewTest();
        return true;
    case ID_UPLOAD:
        m_frame.FinishEditing();
        RunUploadDialog(m_doc, m_prompt, &m_profile, &m_frame);
        return true;
    case ID_CHANNEL_SETUP:
        m_frame.FinishEditing();
        RunChannelSetup(m_doc, m_curveDialogs);
        return true;
    case ID_ADD_UNLOADING:
    case ID_RESTORE_FROM_RAW:
    case ID_NO_OPERATION:
    case ID_CALIBRATION_TOOL:
        m_frame.FinishEditing();
        return m_doc.OnDocCommand(id);
    default:
        return false;
    }
}

bool DocCommandTarget::OnUpdateCommand(CmdUI& ui) {
    // Enabled and checked states come wholly from the document, even for the ids this target
    // handles itself.
    return m_doc.OnUpdateDocCommand(ui);
}

void DocCommandTarget::OnFileSave(bool saveAs) {
    m_frame.FinishEditing();
    if (saveAs) {
        m_doc.DoSave(std::string());
    } else {
        m_doc.DoFileSave();
    }
    // Refreshed after either kind of save, because the title shows the document's name and a save
    // can change it.
    m_frame.UpdateFrameTitle();
}

void DocCommandTarget::OnNewTest() {
    m_frame.FinishEditing();
    m_doc.OnFileNew(*m_newTest);
    // The wizard runs inside OnFileNew through m_newTest; the title follows afterwards because the
    // new test can carry a new name.
    m_frame.UpdateFrameTitle();
}

} // namespace kpx
