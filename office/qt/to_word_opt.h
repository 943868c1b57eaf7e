// CToWordOpt: the Word report's options "输出到word选项": which of the four sections to write.
#pragma once

#include <QDialog>

#include "office/word_report_command.h"
#include "platform/exchange_guard.h"

class QCheckBox;
class QPushButton;

namespace kpx {

class DataExchange;
class Prompt;

inline constexpr char kToWordOptCaption[] = "输出到word选项";

class CToWordOpt : public QDialog {
    Q_OBJECT

public:
    // allowRawRecords: the raw-record box may be chosen (more than one raw record).
    CToWordOpt(bool allowRawRecords, Prompt& prompt, QWidget* parent = nullptr);

    // Flags, 0 or 1, that UpdateData exchanges with the four boxes; Sections() reads them after
    // OK.
    int m_bSummary = 1;
    int m_bDetail = 0;
    int m_bRawRecords = 0;
    int m_bCurves = 1;

    ReportSections Sections() const;
    bool Accepted() const { return m_accepted; }

    QCheckBox* SummaryBox() const { return m_summary; }       // 1209
    QCheckBox* DetailBox() const { return m_detail; }         // 1163
    QCheckBox* RawRecordsBox() const { return m_rawRecords; } // 1164
    QCheckBox* CurvesBox() const { return m_curves; }         // 1165
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    bool UpdateData(bool saveAndValidate);

public slots:
    void OnOK();
    // Any call of accept() goes through OnOK and its exchange; OnOK then calls QDialog::accept()
    // itself, so this does not recurse.
    void accept() override { OnOK(); }

private:
    void OnInitDialog();
    void DoDataExchange(DataExchange& dx);

    // Read only in OnInitDialog, after the box was first disabled.
    bool m_allowRawRecords;
    bool m_accepted = false;
    // Held by reference, so the prompt must outlive the dialog.
    Prompt& m_prompt;
    // Kept across UpdateData calls and handed to kpx::UpdateData each time.
    ExchangeState m_exchange;
    QCheckBox* m_summary = nullptr;
    QCheckBox* m_detail = nullptr;
    QCheckBox* m_rawRecords = nullptr;
    QCheckBox* m_curves = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The options dialog as the command asks it.
class QtReportOptionsDialog : public ReportOptionsDialog {
public:
    // Both are held for Ask, which makes a new CToWordOpt on each call.
    QtReportOptionsDialog(Prompt& prompt, QWidget* parent) : m_prompt(prompt), m_parent(parent) {}
    bool Ask(bool allowRawRecords, ReportSections& sections) override;

private:
    Prompt& m_prompt;
    QWidget* m_parent;
};

} // namespace kpx
