// The mark dialog's layout, handlers and exchange.
#include "curves/qt/marked_dialog.h"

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

constexpr int kIdcLoad = 1060;
constexpr int kIdcSettlement = 1061;
constexpr int kIdcRatio = 1062;
constexpr int kIdcUnit = 1063;
constexpr int kIdcTypeFirst = 1056;

} // namespace

// m_values is built from data and holds every value the dialog shows. After the layout,
// UpdateData(false) writes those values into the controls, and EnableEdits then sets which edits
// take input for the starting mark type.
CMarkedDialog::CMarkedDialog(const CTestData& data, std::string unit, Prompt& prompt,
                             QWidget* parent)
    : QDialog(parent), m_values(data), m_unitText(std::move(unit)), m_prompt(prompt) {
    setWindowTitle(QtText("标记"));
    setObjectName("141");

    auto* typeBox = new QGroupBox(QtText("标记类型"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    const char* typeTexts[] = {"根据荷载", "根据位移", "根据 位移 / 荷载", "自由标记"};
    // OnMarkType stores the index of the checked button as markType, so the order of typeTexts is
    // the numbering of the mark types, kMarkFree among them.
    for (int i = 0; i < 4; ++i) {
        // The ids handed to Named run from kIdcTypeFirst, so the four buttons get 1056 to 1059.
        m_types[i] = Named(new QRadioButton(QtText(typeTexts[i]), typeBox), kIdcTypeFirst + i);
        typeLayout->addWidget(m_types[i]);
        connect(m_types[i], &QRadioButton::clicked, this, [this] { OnMarkType(); });
    }

    auto* valueBox = new QGroupBox(QtText("标记值"), this);
    auto* grid = new QGridLayout(valueBox);
    const char* labels[] = {"标记荷载值", "标记位移值", "标记 位移 / 荷载 值"};
    const int ids[] = {kIdcLoad, kIdcSettlement, kIdcRatio};
    // The edit index i is what OnChange dispatches on: 0 is the load, 1 the settlement and 2 the
    // ratio.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QtText(labels[i]), valueBox), i, 0);
        m_edits[i] = Named(new QLineEdit(valueBox), ids[i]);
        m_edits[i]->setFixedWidth(110);
        grid->addWidget(m_edits[i], i, 1);
        // Only the user's typing computes; the texts the dialog writes itself do not.
        connect(m_edits[i], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { OnChange(i, text); });
    }
    // The load unit label starts as "kN", and UpdateData(false) replaces its text with m_unitText.
    // The mm label never changes and gets no id.
    m_unit = Named(new QLabel(QtText("kN"), valueBox), kIdcUnit);
    grid->addWidget(m_unit, 0, 2);
    grid->addWidget(new QLabel(QtText("mm"), valueBox), 1, 2);

    const DialogButtons buttons = MakeDialogButtons(this);
    m_ok = buttons.ok;
    // The accept and reject overrides also lead to these handlers, so Enter and Escape go through
    // the same checks.
    connect(buttons.ok, &QPushButton::clicked, this, &CMarkedDialog::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &CMarkedDialog::OnCancel);

    auto* fields = new QVBoxLayout;
    fields->addWidget(typeBox);
    fields->addWidget(valueBox);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(14);
    page->addLayout(fields, 1);
    page->addLayout(buttons.layout);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The values go into the controls first, so EnableEdits then works from the markType just
    // shown.
    UpdateData(false);
    EnableEdits();
}

// kpx::UpdateData runs the lambda's exchanges in the direction that saveAndValidate selects,
// sharing m_prompt and m_exchange, and this method returns its result.
bool CMarkedDialog::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(
        saveAndValidate, m_prompt, m_exchange, [this, saveAndValidate](DataExchange& dx) {
            dx.Text(m_edits[0], m_values.load);
            dx.Text(m_edits[1], m_values.settlement);
            // The free mode has no ratio: its disabled box stays empty and is not read.
            if (m_values.markType != kMarkFree)
                dx.Text(m_edits[2], m_values.ratio);
            else if (!saveAndValidate)
                m_edits[2]->clear();
            dx.Radio({m_types[0], m_types[1], m_types[2], m_types[3]}, m_values.markType);
            dx.Text(m_unit, m_unitText);
        });
}

// EnabledEdits maps the mark type to the three enabled flags, one for each edit.
void CMarkedDialog::EnableEdits() {
    const MarkedDialogValues::Enabled e = MarkedDialogValues::EnabledEdits(m_values.markType);
    m_edits[0]->setEnabled(e.load);
    m_edits[1]->setEnabled(e.settlement);
    m_edits[2]->setEnabled(e.ratio);
}

// Radio buttons that share the group box are exclusive by default, so at most one of them is
// checked. If none is checked, markType keeps its value.
void CMarkedDialog::OnMarkType() {
    for (int i = 0; i < 4; ++i) {
        if (m_types[i]->isChecked())
            m_values.markType = i;
    }
    // The guard marks the clear as the dialog's own write, and OnChange skips while m_exchange
    // reports exchanging.
    if (m_values.markType == kMarkFree) {
        const ExchangeGuard guard(m_exchange);
        m_edits[2]->clear();
    }
    EnableEdits();
}

// The typed text is handed to the matching LoadTyped, SettlementTyped or RatioTyped on m_values,
// and the other two edits are then rewritten from the values. For example, typing in the
// settlement edit (1) rewrites the load and ratio edits but never the text being typed.
void CMarkedDialog::OnChange(int edit, const QString& text) {
    // In free mode nothing is derived; the typed text waits for OK's UpdateData.
    if (m_exchange.IsExchanging() || m_values.markType == kMarkFree)
        return;
    const std::string typed = text.toStdString();
    bool computed = false;
    if (edit == 0)
        computed = m_values.LoadTyped(typed);
    else if (edit == 1)
        computed = m_values.SettlementTyped(typed);
    else
        computed = m_values.RatioTyped(typed);
    // A text that is not a number yet (a lone minus sign) waits for the next key.
    if (!computed)
        return;
    // The guard covers the rewrites, so anything that checks IsExchanging sees them as the
    // dialog's own writes.
    const ExchangeGuard guard(m_exchange);
    if (edit != 0)
        m_edits[0]->setText(QtText(m_values.LoadText()));
    if (edit != 1)
        m_edits[1]->setText(QtText(m_values.SettlementText()));
    if (edit != 2)
        m_edits[2]->setText(QtText(m_values.RatioText()));
}

// There are two checks: a refused text from UpdateData(true), then CheckOnOk with its message.
// Either one keeps the dialog open.
void CMarkedDialog::OnOK() {
    if (!UpdateData(true))
        return;
    if (!m_values.CheckOnOk()) {
        m_prompt.MessageBox(kMarkOutsideCurve, kMarkOutsideCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The base accept is called because accept() is overridden to call OnOK and would loop.
    QDialog::accept();
}

void CMarkedDialog::OnCancel() {
    // Clearing valid makes IsValid false, so a caller that checks it, as QtCurveDialogs::Mark
    // does, reads nothing back.
    m_values.valid = false;
    QDialog::reject();
}

} // namespace kpx
