// The image-export options "图像导出选项": colour or black and white, and the aspect in percent
// with arrows that step by ten.
#pragma once

#include <QDialog>

#include "platform/exchange_guard.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kpx {

class Prompt;

class CExportDialog : public QDialog {
    Q_OBJECT
public:
    CExportDialog(Prompt& prompt, QWidget* parent);

    unsigned Ratio() const { return m_ratio; }
    int ColourMode() const { return m_colour; }
    int SpinPosition() const { return m_position; }

    QLineEdit* RatioEdit() const { return m_edit; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }
    QRadioButton* ColourButton(int mode) const { return mode == 0 ? m_mono : m_colourButton; }
    QPushButton* OkButton() const { return m_ok; }

    bool UpdateData(bool saveAndValidate);
    // A spin notification: the position moved by delta.
    void OnDeltaposSpin(int delta);

public slots:
    void OnOK();
    void accept() override { OnOK(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnKillFocusRatio();

    Prompt& m_prompt;
    ExchangeState m_exchange;
    unsigned m_ratio;
    int m_colour = 0;
    int m_position = 0;
    bool m_checking = false;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QRadioButton* m_mono = nullptr;
    QRadioButton* m_colourButton = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kpx
