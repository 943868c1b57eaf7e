// The mark dialog "标记": how the point is defined, one typed value, the other two
// interpolated along the loading curve.
#pragma once

#include <QDialog>
#include <array>

#include "curves/marked_dialog_values.h"
#include "platform/exchange_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kpx {

class Prompt;

class CMarkedDialog : public QDialog {
    Q_OBJECT
public:
    CMarkedDialog(const CTestData& data, std::string unit, Prompt& prompt, QWidget* parent);

    const MarkedDialogValues& Values() const { return m_values; }
    bool IsValid() const { return m_values.valid; }

    QLineEdit* LoadEdit() const { return m_edits[0]; }
    QLineEdit* SettlementEdit() const { return m_edits[1]; }
    QLineEdit* RatioEdit() const { return m_edits[2]; }
    QRadioButton* TypeButton(int type) const { return m_types[static_cast<std::size_t>(type)]; }
    QLabel* UnitLabel() const { return m_unit; }
    QPushButton* OkButton() const { return m_ok; }

    // The members into the controls, or the controls back (false on a refused text).
    bool UpdateData(bool saveAndValidate);

public slots:
    void OnOK();
    void OnCancel();
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    void OnMarkType();
    void OnChange(int edit, const QString& text);
    void EnableEdits();

    MarkedDialogValues m_values;
    std::string m_unitText;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    std::array<QRadioButton*, 4> m_types{};
    std::array<QLineEdit*, 3> m_edits{};
    QLabel* m_unit = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kpx
