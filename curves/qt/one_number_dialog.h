// The shared body of the four dialogs that ask a reading-edit command for one number.
#pragma once

#include <string>
#include <utility>

#include <QDialog>

#include "curves/number_dialog_member.h"
#include "platform/exchange_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kpx {

class Prompt;

// Its texts above edit 1054, an optional unit after it, OK and Cancel at the right. Showing
// puts the member into the edit, selected, so typing replaces it; OK (and Enter) takes the
// edit back and stays open on a refused text; Cancel (and Escape, and closing the window)
// applies the dialog's cancel rule.
class OneNumberDialog : public QDialog {
    Q_OBJECT

public:
    const NumberDialogMember& Member() const { return m_member; }

    QLineEdit* ValueEdit() const { return m_edit; }
    // The unit text after the edit; null when the dialog has none.
    QLabel* UnitLabel() const { return m_unit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Writes the member into the controls, or takes them back (false on a refused text).
    bool UpdateData(bool saveAndValidate);
    // OK refuses, with the bound's message and the dialog open, a value the check refuses.
    void SetResultCheck(ResultCheck check) { m_member.SetResultCheck(std::move(check)); }

public slots:
    void OnOK();
    void OnCancel();
    // Every way of closing goes through the dialog's own handlers.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    OneNumberDialog(NumberDialogMember member, Prompt& prompt, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    NumberDialogMember m_member;

private:
    void OnInitDialog();

    Prompt& m_prompt;
    ExchangeState m_exchange;
    QLineEdit* m_edit = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
