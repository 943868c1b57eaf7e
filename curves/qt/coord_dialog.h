// The coordinates dialog "设定坐标尺寸": automatic or own axis limits and the direction of
// the settlement axis.
#pragma once

#include <QDialog>
#include <array>

#include "curves/coord_dialog_values.h"
#include "platform/exchange_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kpx {

class CTestData;
class Prompt;

class CCoordDialog : public QDialog {
    Q_OBJECT
public:
    CCoordDialog(const CTestData& data, const CoordValues& presets, Prompt& prompt,
                 QWidget* parent);

    const CoordValues& Values() const { return m_values; }
    bool Accepted() const { return m_accepted; }

    QLineEdit* Edit(int field) const { return m_edits[static_cast<std::size_t>(field)]; }
    QRadioButton* AxisButton(int mode) const { return m_axis[static_cast<std::size_t>(mode)]; }
    QRadioButton* DirectionButton(int d) const { return m_direction[static_cast<std::size_t>(d)]; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    bool UpdateData(bool saveAndValidate);

public slots:
    void OnOK();
    void OnCancel();
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAxisMode();
    void OnKillFocus(int field);
    // The refusal's box; Retry puts the focus back into the field.
    void Refuse(int field, std::string_view message);
    bool TakeField(int field);

    const CTestData& m_data;
    CoordValues m_values;
    bool m_accepted = false;
    // One refusal at a time: its box must not set off the next field's check.
    bool m_refusing = false;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    std::array<QLineEdit*, 3> m_edits{};
    std::array<QRadioButton*, 2> m_axis{};
    std::array<QRadioButton*, 2> m_direction{};
    QLabel* m_unit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
