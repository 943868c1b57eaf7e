// The new-test wizard: maximum load, grades, first multiple, unloading and the two schedules.
#pragma once

#include <array>

#include <QDialog>

#include "platform/exchange_guard.h"
#include "record/new_test.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kpx {

class DataExchange;
class Prompt;

class CNewFileWizard : public QDialog {
    Q_OBJECT

public:
    // prompt shows the range messages and the refusal; values are the members on entry.
    explicit CNewFileWizard(Prompt& prompt, QWidget* parent = nullptr,
                            const NewTestValues& values = {});

    // The members; after OK the values the new test is built from.
    const NewTestValues& Values() const { return m_values; }

    QCheckBox* IncludeUnloadingBox() const { return m_includeUnloading; }
    QLineEdit* MaxLoadEdit() const { return m_maxLoad; }
    QLineEdit* GradeCountEdit() const { return m_gradeCount; }
    QLineEdit* FirstMultipleEdit() const { return m_firstMultiple; }
    QLineEdit* LoadIntervalEdit(int i) const { return m_loadIntervals.at(i); }
    QLineEdit* UnloadIntervalEdit(int i) const { return m_unloadIntervals.at(i); }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Exchanges the four controls with ranges; false when a field was refused.
    bool UpdateData(bool saveAndValidate);

public slots:
    // The OK button and the Enter key.
    void OnOK();
    // Every way of accepting goes through OnOK's checks.
    void accept() override { OnOK(); }

private:
    void DoDataExchange(DataExchange& dx);
    // The framework's initialisation fills the four controls; the intervals follow.
    void OnInitDialog();

    Prompt& m_prompt;
    ExchangeState m_exchange;
    NewTestValues m_values;

    QCheckBox* m_includeUnloading = nullptr;
    QLineEdit* m_maxLoad = nullptr;
    QLineEdit* m_gradeCount = nullptr;
    QLineEdit* m_firstMultiple = nullptr;
    std::array<QLineEdit*, kWizardIntervalCount> m_loadIntervals{};
    std::array<QLineEdit*, kWizardIntervalCount> m_unloadIntervals{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
