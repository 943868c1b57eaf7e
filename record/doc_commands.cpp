// The document's new-document step and its own commands with their enable rules.
#include <memory>

#include "platform/command.h"
#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/view.h"
#include "record/doc_save.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// Sixteen default grades, numbered 0 to 15.
constexpr int kDefaultGrades = 16;
// Grades up to this one load at 100 per step; later ones unload at 3000 - 200*i. For example,
// grade 10 reads 1000, grade 11 reads 800 and grade 15 reads 0.
constexpr int kDefaultLastLoadingGrade = 10;
constexpr char kMsgNoCalibrationFolder[] =
    "请选择数据文件所在的位置 ！\n 工具 --》选项 --》常规 --》率定表文件位置";

} // namespace

bool CTarnDoc::OnNewDocument() {
    // The document is emptied and unnamed before the default test is built, so nothing from the
    // previous file remains.
    DeleteContents();
    SetModifiedFlag(false);
    SetPathName("");
    SetTitle(kNewDocumentTitle);

    for (int i = 0; i < kDefaultGrades; ++i) {
        READING_REC reading{};
        reading.grade = i;
        reading.loading = i <= kDefaultLastLoadingGrade ? 1 : 0;
        reading.load = i <= kDefaultLastLoadingGrade ? 100 * i : 3000 - 200 * i;
        auto grade = std::make_unique<COneGradeData>();
        grade->Add(reading);
        // Grade 0 holds one reading; every later grade holds two identical ones.
        if (i > 0)
            grade->Add(reading);
        m_TestData.AddTail(std::move(grade));
    }
    m_nOrigin = kOriginAnalysis;
    // A new test is written back as kind 2, an analysis file without raw records.
    m_nKindToWrite = 2;
    // Reading times are computed only after all sixteen grades exist.
    RecalcReadingTimes();
    // A new document has no raw records, so upload starts disabled.
    GetFrame().EnableMenuItem(ID_UPLOAD, false);
    return true;
}

bool CTarnDoc::RunFileNew() {
    if (!OnNewDocument())
        return false;
    // A snapshot: a view may leave the document during its update.
    const std::vector<View*> views = GetViews();
    for (View* view : views)
        view->OnInitialUpdate();
    return true;
}

void CTarnDoc::OnAddUnloading() {
    // Unloading is added only while every grade is still a loading grade.
    if (!CanAddUnloading(m_TestData))
        return;
    AppendUnloadingGrades();
    // The test changed, so closing or opening another file must offer to save it.
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, kHintDataChanged);
}

void CTarnDoc::OnRestoreFromRaw() {
    // This needs raw records; if the user answers anything but OK, nothing changes.
    if (!CanRestoreFromRaw(m_InstrumentInfo))
        return;
    Prompt& prompt = GetPrompt();
    prompt.Beep(0);
    const PromptBox box = RestoreQuestion();
    if (prompt.MessageBox(box.text, box.caption, box.flags) != IDOK)
        return;
    // Defaults, grades and marks are cleared before the rebuild, so the rebuilt grades come only
    // from the raw records.
    ResetProjectDefaults();
    m_TestData.DeleteAllGrades();
    ClearMarks();
    RebuildFromRaw();
}

void CTarnDoc::ApplyChannelSetup(const PROJECT_INFO& edited) {
    m_ProjectInfo = edited;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, kHintDataChanged);
}

void CTarnDoc::OnCalibrationTool() {
    const std::string& folder = m_Folders.calibrationFolder;
    if (folder.empty()) {
        GetPrompt().MessageBox(kMsgNoCalibrationFolder, "", MB_OK | MB_ICONERROR);
        return;
    }
    // With no tool object, the command does nothing.
    if (m_pCalibrationTool)
        m_pCalibrationTool->Open(folder);
}

// Returns false for ids it does not handle, so the caller can route them elsewhere.
bool CTarnDoc::OnDocCommand(int id) {
    switch (id) {
    case ID_ADD_UNLOADING:
        OnAddUnloading();
        return true;
    case ID_RESTORE_FROM_RAW:
        OnRestoreFromRaw();
        return true;
    case ID_NO_OPERATION:
        OnNoOperation();
        return true;
    case ID_CALIBRATION_TOOL:
        OnCalibrationTool();
        return true;
    default:
        return false;
    }
}

bool CTarnDoc::OnUpdateDocCommand(CmdUI& ui) const {
    const std::optional<bool> enabled = DocCommandEnabled(*this, ui.Id());
    // An id without a rule is left to other handlers.
    if (!enabled)
        return false;
    ui.Enable(*enabled);
    return true;
}

bool CanAddUnloading(const CTestData& grades) {
    return grades.GetGradeCount() == grades.GetLoadGradeCount();
}

bool CanRestoreFromRaw(const INSTRUMENT_INFO& info) {
    return info.rawCount != 0;
}

bool CanSave(const Document& doc) {
    return doc.IsModified();
}

std::optional<bool> DocCommandEnabled(const CTarnDoc& doc, int id) {
    switch (id) {
    case ID_ADD_UNLOADING:
        return CanAddUnloading(doc.GetTestData());
    case ID_RESTORE_FROM_RAW:
        return CanRestoreFromRaw(doc.GetInstrumentInfo());
    case ID_FILE_SAVE:
        return CanSave(doc);
    case ID_NEW_TEST:
    // These commands are always enabled.
    case ID_CALIBRATION_TOOL:
    case ID_CHANNEL_SETUP:
    case ID_NO_OPERATION:
        return true;
    default:
        return std::nullopt; // the upload item among them: its reader set it
    }
}

} // namespace kpx
