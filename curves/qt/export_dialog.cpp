// The export options' layout, spin and exchange.
#include "curves/qt/export_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "curves/export_dialog_values.h"
#include "curves/qt/dialog_parts.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

// The ratio starts at kExportRatioDefault. The constructor shows it and derives the spin position
// from it.
CExportDialog::CExportDialog(Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_ratio(kExportRatioDefault) {
    setWindowTitle(QtText("图像导出选项"));
    setObjectName("190");

    auto* colourBox = new QGroupBox(QtText("  图形色彩 "), this);
    auto* colourLayout = new QHBoxLayout(colourBox);
    m_mono = Named(new QRadioButton(QtText("  黑白"), colourBox), 1168);
    m_colourButton = Named(new QRadioButton(QtText("  彩色"), colourBox), 1169);
    colourLayout->addWidget(m_mono);
    colourLayout->addWidget(m_colourButton);

    m_edit = Named(new QLineEdit(this), 1170);
    m_edit->setFixedWidth(80);
    // Watched so that leaving the edit checks the typed ratio.
    m_edit->installEventFilter(this);
    // The up-down control: its own arrows, so a step is always to the next tens.
    m_up = Named(new QToolButton(this), 1091);
    // Only the up arrow carries a resource name, 1091.
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    // Clicking an arrow leaves the focus in the edit, so no focus-out check runs. The step starts
    // from m_position, not from the edit's text.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    connect(m_up, &QToolButton::clicked, this, [this] { OnDeltaposSpin(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnDeltaposSpin(-1); });
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(new QLabel(QtText("图形长宽比"), this));
    ratioRow->addWidget(m_edit);
    ratioRow->addLayout(arrows);
    ratioRow->addStretch(1);

    const DialogButtons buttons = MakeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    connect(m_ok, &QPushButton::clicked, this, &CExportDialog::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QVBoxLayout;
    fields->addWidget(colourBox);
    fields->addLayout(ratioRow);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(14);
    page->addLayout(fields, 1);
    page->addLayout(buttons.layout);
    page->setSizeConstraint(QLayout::SetFixedSize);

    UpdateData(false);
    m_position = ExportSpinPosition(m_ratio);
}

bool CExportDialog::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange, [this](DataExchange& dx) {
        // The exchange checks the ratio against kExportRatioMin..kExportRatioMax.
        dx.Text(m_edit, m_ratio, kExportRatioMin, kExportRatioMax);
        dx.Radio({m_mono, m_colourButton}, m_colour);
    });
}

// The step starts from the stored position times ten. The position is then recomputed from the new
// ratio, which is shown at once.
void CExportDialog::OnDeltaposSpin(int delta) {
    m_ratio = ExportRatioAfterSpin(m_position * 10, delta);
    m_position = ExportSpinPosition(m_ratio);
    UpdateData(false);
}

bool CExportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // No check runs when focus goes to Cancel or leaves because of a window change or popup.
        if (QApplication::focusWidget() != m_cancel && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            OnKillFocusRatio();
    }
    return QDialog::eventFilter(watched, event);
}

void CExportDialog::OnKillFocusRatio() {
    // m_checking stops a second check while the exchange's own report is moving the focus.
    if (m_checking || !isVisible())
        return;
    m_checking = true;
    // The exchange's range check reports a value outside 10..1000 and puts the focus back.
    if (UpdateData(true)) {
        // An accepted typed value also moves the spin position, so the next arrow step starts from
        // it.
        m_position = ExportSpinPosition(m_ratio);
        UpdateData(false);
    }
    m_checking = false;
}

void CExportDialog::OnOK() {
    // Guards against the focus-out check running again while OK's exchange reports a bad value.
    m_checking = true;
    const bool taken = UpdateData(true);
    m_checking = false;
    // On failure the dialog stays open with the focus put back by the exchange.
    if (taken)
        QDialog::accept();
}

} // namespace kpx
