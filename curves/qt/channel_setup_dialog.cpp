// The channel-setup dialog's rows and exchange.
#include "curves/qt/channel_setup_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "curves/qt/dialog_parts.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// The edits' ids in row order, as the resource binds them.
constexpr int kAnchorIds[kChannelSetupRows] = {1131, 1140, 1141, 1142, 1132, 1133,
                                               1134, 1135, 1136, 1137, 1138, 1139};

} // namespace

// Fills m_rows from the caller's info through ChannelRowsOf and builds twelve rows of number, use
// box and anchor edit. It then writes the rows into the controls and enables the edits once for
// the loaded uses.
CChannelSetupDialog::CChannelSetupDialog(PROJECT_INFO& info, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_info(info), m_prompt(prompt), m_rows(ChannelRowsOf(info)) {
    setWindowTitle(QtText("位移通道设置"));
    setObjectName("159");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QtText("位移通道号"), this), 0, 0);
    grid->addWidget(new QLabel(QtText("测试用途"), this), 0, 1);
    grid->addWidget(new QLabel(QtText("锚桩编号"), this), 0, 2);
    for (int k = 0; k < kChannelSetupRows; ++k) {
        grid->addWidget(new QLabel(QString::number(k + 1), this), k + 1, 0);
        // The use boxes are named 1119 + k, so row 0 is 1119 and row 11 is 1130. The anchor edits
        // take their names from kAnchorIds, which are not consecutive.
        m_uses[k] = Named(new QComboBox(this), 1119 + k);
        for (const char* use : {"未用", "沉降测试", "上拔测试"})
            m_uses[k]->addItem(QtText(use));
        grid->addWidget(m_uses[k], k + 1, 1);
        m_anchors[k] = Named(new QLineEdit(this), kAnchorIds[k]);
        m_anchors[k]->setFixedWidth(120);
        grid->addWidget(m_anchors[k], k + 1, 2);
        connect(m_uses[k], &QComboBox::currentIndexChanged, this, [this] {
            if (!m_exchange.IsExchanging())
                OnSelChangeUse();
        });
    }
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.ok, &QPushButton::clicked, this, &CChannelSetupDialog::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(14);
    page->addLayout(grid, 1);
    page->addLayout(buttons.layout);
    page->setSizeConstraint(QLayout::SetFixedSize);

    kpx::UpdateData(false, m_prompt, m_exchange, [this](DataExchange& dx) {
        for (int k = 0; k < kChannelSetupRows; ++k) {
            dx.ComboIndex(m_uses[k], m_rows[k].use);
            // The load passes kAnchorNumberBytes with the text. The save at OK passes no limit.
            dx.Text(m_anchors[k], m_rows[k].anchor, kAnchorNumberBytes);
        }
    });
    OnSelChangeUse();
}

// Each row's anchor edit is enabled by AnchorEditable of its box's current index. This includes -1
// for a box with nothing chosen.
void CChannelSetupDialog::OnSelChangeUse() {
    for (int k = 0; k < kChannelSetupRows; ++k)
        m_anchors[k]->setEnabled(AnchorEditable(m_uses[k]->currentIndex()));
}

void CChannelSetupDialog::OnOK() {
    // A pasted number longer than its field is cut to it, on a character boundary.
    const bool taken = kpx::UpdateData(true, m_prompt, m_exchange, [this](DataExchange& dx) {
        for (int k = 0; k < kChannelSetupRows; ++k) {
            dx.ComboIndex(m_uses[k], m_rows[k].use);
            dx.Text(m_anchors[k], m_rows[k].anchor);
        }
    });
    // A failed exchange keeps the dialog open and leaves the caller's info untouched.
    if (!taken)
        return;
    // A box with nothing chosen reads as -1. Raising it to 0 stores the first use, "未用", instead.
    for (ChannelSetupRow& row : m_rows)
        row.use = std::max(row.use, 0);
    // Only a complete take reaches the caller's info. Cancel rejects without writing anything.
    ApplyChannelRows(m_info, m_rows);
    QDialog::accept();
}

} // namespace kpx
