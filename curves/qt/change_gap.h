// The dialog "修改采样间隔时间": the document's loading and unloading reading intervals.
#pragma once

#include <array>

#include <QDialog>

#include "curves/reading_edit_texts.h"
#include "platform/exchange_guard.h"

class QLineEdit;
class QPushButton;

namespace kpx {

class CTarnDoc;
class Prompt;

// Twelve loading edits over twelve unloading edits, digits only; the first of each row is
// the grade's first reading and stays disabled. OK writes the document's project and header
// intervals; Cancel writes nothing. The caller recomputes the reading times after OK.
class CChangeGap : public QDialog {
    Q_OBJECT

public:
    CChangeGap(CTarnDoc& doc, Prompt& prompt, QWidget* parent = nullptr);

    // i = 0..11.
    QLineEdit* LoadEdit(int i) const { return m_edits.at(i); }
    QLineEdit* UnloadEdit(int i) const { return m_edits.at(kGapsPerRow + i); }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void OnOK();
    void accept() override { OnOK(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    CTarnDoc* m_pDoc;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    std::array<QLineEdit*, kGapEditCount> m_edits{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
