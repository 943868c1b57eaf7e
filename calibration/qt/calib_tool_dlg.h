// The calibration-table dialog "率定表工具" (resource 217): controls over CalibToolState.
#pragma once

#include <string>

#include <QDialog>

#include "calibration/calib_tool.h"
#include "platform/exchange_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kpx {

class CalibCellEdit;
class DataExchange;
class FileDialogs;
class Prompt;

class CLvDingToolDlg : public QDialog {
    Q_OBJECT

public:
    CLvDingToolDlg(const std::string& folder, Prompt& prompt, FileDialogs& dialogs,
                   QWidget* parent = nullptr);

    CalibToolState& State() { return m_state; }

    QRadioButton* TypeRadio(int type) const { return m_type[type]; }
    QRadioButton* SourceRadio(int source) const { return m_source[source]; }
    QLineEdit* NumberEdit() const { return m_number; }
    QLineEdit* DateEdit() const { return m_date; }
    QLineEdit* RangeEdit() const { return m_range; }
    QLineEdit* IntervalEdit() const { return m_interval; }
    QLabel* RangeLabel() const { return m_rangeLabel; }
    QLabel* IntervalLabel() const { return m_intervalLabel; }
    QPushButton* NewEntriesButton() const { return m_newEntries; }
    QTableWidget* List() const { return m_list; }
    QLineEdit* CellEdit() const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    bool UpdateData(bool saveAndValidate);

public slots:
    void OnOK();
    void accept() override { OnOK(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoDataExchange(DataExchange& dx);
    void OnInitDialog();
    void OnDblclkList(int row, int column);
    // False when the cell refused the editor's text.
    bool OnKillfocusCellEdit();
    void OnCancelCellEdit();
    void OnNewEntries();
    void OnTableType();
    void OnTableSource();
    // Reads the controls, runs a handler, shows the result.
    template <typename Handler> void Run(Handler handler);
    // Members, labels, button, columns and, when they changed, the rows into the controls.
    void ShowState();
    // The parameter field the state refused takes the focus, its text selected.
    void FocusRefusedField();
    void FillRows();
    void ShowRow(int row);
    void PlaceCellEdit();

    CalibToolState m_state;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    int m_shownRevision = -1;

    QRadioButton* m_type[2] = {};
    QRadioButton* m_source[2] = {};
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_range = nullptr;
    QLineEdit* m_interval = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QPushButton* m_newEntries = nullptr;
    QTableWidget* m_list = nullptr;
    CalibCellEdit* m_cellEdit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
