// The coordinates dialog's layout, checks and exchange.
#include "curves/qt/coord_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "curves/qt/dialog_parts.h"
#include "platform/prompt.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// The axis radios are 1056 and 1057, and the direction radios 1058 and 1059. The three edits
// follow the label order: x maximum, y maximum, y minimum.
constexpr int kIdcAxisFirst = 1056;
constexpr int kIdcDirectionFirst = 1058;
constexpr int kIdcUnit = 1063;
constexpr int kIdcEdits[] = {1064, 1065, 1066};

} // namespace

// Builds the three groups with the edits disabled and watched for focus-out. It loads the presets
// into the controls, then lets OnAxisMode enable the edits to match the mode that was loaded.
CCoordDialog::CCoordDialog(const CTestData& data, const CoordValues& presets, Prompt& prompt,
                           QWidget* parent)
    : QDialog(parent), m_data(data), m_values(presets), m_prompt(prompt) {
    setWindowTitle(QtText("设定坐标尺寸"));
    setObjectName("142");

    auto* modeBox = new QGroupBox(QtText("坐标值设定方式"), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    const char* modes[] = {"自动设定", "用户自定义"};
    for (int i = 0; i < 2; ++i) {
        m_axis[i] = Named(new QRadioButton(QtText(modes[i]), modeBox), kIdcAxisFirst + i);
        modeLayout->addWidget(m_axis[i]);
        connect(m_axis[i], &QRadioButton::clicked, this, [this] { OnAxisMode(); });
    }

    auto* valueBox = new QGroupBox(QtText("坐标刻度值"), this);
    auto* grid = new QGridLayout(valueBox);
    const char* labels[] = {"横坐标最大值", "纵坐标最大值", "纵坐标最小值"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QtText(labels[i]), valueBox), i, 0);
        m_edits[i] = Named(new QLineEdit(valueBox), kIdcEdits[i]);
        m_edits[i]->setFixedWidth(100);
        m_edits[i]->setEnabled(false);
        m_edits[i]->installEventFilter(this);
        grid->addWidget(m_edits[i], i, 1);
    }
    m_unit = Named(new QLabel(QtText("kN"), valueBox), kIdcUnit);
    grid->addWidget(m_unit, 0, 2);
    grid->addWidget(new QLabel(QtText("mm"), valueBox), 1, 2);
    grid->addWidget(new QLabel(QtText("mm"), valueBox), 2, 2);

    auto* directionBox = new QGroupBox(QtText("纵坐标方向"), this);
    auto* directionLayout = new QHBoxLayout(directionBox);
    const char* directions[] = {"向下", "向上"};
    for (int i = 0; i < 2; ++i) {
        m_direction[i] =
            Named(new QRadioButton(QtText(directions[i]), directionBox), kIdcDirectionFirst + i);
        directionLayout->addWidget(m_direction[i]);
    }

    const DialogButtons buttons = MakeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    connect(m_ok, &QPushButton::clicked, this, &CCoordDialog::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &CCoordDialog::OnCancel);

    auto* fields = new QVBoxLayout;
    fields->addWidget(modeBox);
    fields->addWidget(valueBox);
    fields->addWidget(directionBox);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(14);
    page->addLayout(fields, 1);
    page->addLayout(buttons.layout);
    page->setSizeConstraint(QLayout::SetFixedSize);

    UpdateData(false);
    // Reads the radio the exchange just checked, so m_values.axisMode and the edits' enabled state
    // agree from the start.
    OnAxisMode();
}

// Saving converts all three edits, both radio groups and the unit into m_values. It returns false
// when the exchange refuses a field.
bool CCoordDialog::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange, [this](DataExchange& dx) {
        dx.Text(m_edits[kCoordXMax], m_values.xMax);
        dx.Text(m_edits[kCoordYMax], m_values.yMax);
        dx.Text(m_edits[kCoordYMin], m_values.yMin);
        dx.Radio({m_axis[0], m_axis[1]}, m_values.axisMode);
        dx.Text(m_unit, m_values.unit);
        dx.Radio({m_direction[0], m_direction[1]}, m_values.yDirection);
    });
}

void CCoordDialog::OnAxisMode() {
    // Only a checked manual button counts as manual. Any other state is taken as automatic.
    m_values.axisMode = m_axis[kAxisManual]->isChecked() ? kAxisManual : kAxisAuto;
    for (QLineEdit* edit : m_edits)
        edit->setEnabled(m_values.axisMode == kAxisManual);
}

// Runs the single-field check when focus leaves one of the three edits. The event always goes on
// to the base filter, so focus still moves.
bool CCoordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Going to Cancel, or the dialog losing the window focus to a message box, checks
        // nothing.
        const bool toCancel = QApplication::focusWidget() == m_cancel;
        if (!toCancel && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (int field = 0; field < 3; ++field) {
                if (watched == m_edits[field])
                    OnKillFocus(field);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Converts only the one field's edit, so text in the other fields is neither checked nor taken at
// this point.
bool CCoordDialog::TakeField(int field) {
    return kpx::UpdateData(true, m_prompt, m_exchange, [this, field](DataExchange& dx) {
        if (field == kCoordXMax)
            dx.Text(m_edits[field], m_values.xMax);
        else if (field == kCoordYMax)
            dx.Text(m_edits[field], m_values.yMax);
        else
            dx.Text(m_edits[field], m_values.yMin);
    });
}

// Skips the check while another refusal is open, in automatic mode, or while hidden. A refused
// value restores the whole snapshot before the box shows.
void CCoordDialog::OnKillFocus(int field) {
    if (m_refusing || m_values.axisMode != kAxisManual || !isVisible())
        return;
    const CoordValues remembered = m_values;
    m_refusing = true;
    if (TakeField(field)) {
        // An empty text from CheckCoordField means the value is accepted against the data's
        // extremes.
        const std::string_view refusal = CheckCoordField(field, m_values, DataExtremes::Of(m_data));
        if (!refusal.empty()) {
            m_values = remembered;
            Refuse(field, refusal);
        }
    }
    m_refusing = false;
    // Rewrites every control from m_values. A refused field shows its remembered value again, and
    // an accepted one shows its converted form.
    UpdateData(false);
}

void CCoordDialog::Refuse(int field, std::string_view message) {
    // Cancel in the box leaves the focus wherever it went. Only Retry returns it to the refused
    // field with its text selected.
    m_prompt.Beep(0);
    if (m_prompt.MessageBox(message, kCoordCaption, MB_RETRYCANCEL | MB_ICONSTOP) == IDRETRY) {
        m_edits[static_cast<std::size_t>(field)]->setFocus(Qt::OtherFocusReason);
        m_edits[static_cast<std::size_t>(field)]->selectAll();
    }
}

void CCoordDialog::OnOK() {
    // Set before the exchange so that focus-outs caused by OK's own message boxes do not start
    // single-field checks as well.
    m_refusing = true;
    const bool taken = UpdateData(true);
    if (taken) {
        // Checks the fields together against the data's extremes. A refusal names the field to
        // refocus on Retry.
        const CoordRefusal refusal = CheckCoordOnOk(m_values, DataExtremes::Of(m_data));
        if (!refusal.message.empty()) {
            Refuse(refusal.field, refusal.message);
            m_refusing = false;
            return;
        }
    }
    m_refusing = false;
    // If the exchange failed, the dialog stays open and Accepted keeps its earlier value.
    if (!taken)
        return;
    // Accepted() reports this flag, and OnCancel clears it.
    m_accepted = true;
    QDialog::accept();
}

void CCoordDialog::OnCancel() {
    m_accepted = false;
    QDialog::reject();
}

} // namespace kpx
