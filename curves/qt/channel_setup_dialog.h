// The channel-setup dialog "位移通道设置": a use and an anchor-pile number for channels 1 to 12.
#pragma once

#include <QDialog>
#include <array>

#include "curves/channel_setup_values.h"
#include "platform/exchange_guard.h"

class QComboBox;
class QLineEdit;

namespace kpx {

class Prompt;

class CChannelSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Works on info, the caller's copy of the project info; OK writes the rows into it.
    CChannelSetupDialog(PROJECT_INFO& info, Prompt& prompt, QWidget* parent);

    QComboBox* UseBox(int row) const { return m_uses[static_cast<std::size_t>(row)]; }
    QLineEdit* AnchorEdit(int row) const { return m_anchors[static_cast<std::size_t>(row)]; }

public slots:
    void OnOK();
    void accept() override { OnOK(); }

private:
    void OnSelChangeUse();

    PROJECT_INFO& m_info;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    std::array<ChannelSetupRow, kChannelSetupRows> m_rows;
    std::array<QComboBox*, kChannelSetupRows> m_uses{};
    std::array<QLineEdit*, kChannelSetupRows> m_anchors{};
};

} // namespace kpx
