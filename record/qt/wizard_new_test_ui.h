// The window side of the new-test command: the save-modified question and the modal wizard.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

#include "record/new_test.h"

class QWidget;

namespace kpx {

class CNewFileWizard;
class CTarnDoc;
class Prompt;

// The framework's question before a modified document is replaced; %s is its path name, or
// its title when it has none.
inline constexpr char kMsgSaveModifiedFormat[] = "是否保存对 %s 的更改？";

class WizardNewTestUi : public NewTestUi {
public:
    WizardNewTestUi(CTarnDoc& doc, Prompt& prompt, QWidget* owner = nullptr);

    // Yes saves (Save As for an untitled document) and goes on only when that succeeded; No
    // drops the changes; Cancel stops.
    bool SaveModified() override;
    bool RunWizard(NewTestValues& values) override;

    // Runs the prepared wizard until it closes and returns its result code; exec() unless
    // replaced, as tests do to fill and close it.
    using Runner = std::function<int(CNewFileWizard&)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

private:
    CTarnDoc& m_doc;
    Prompt& m_prompt;
    QPointer<QWidget> m_owner;
    Runner m_runner;
};

// The text of the save-modified question for a document.
std::string SaveModifiedQuestion(const std::string& pathName, const std::string& title);

} // namespace kpx
