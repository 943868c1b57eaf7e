// Layout, exchange and buttons of the one-number reading-edit dialogs.
#include "curves/qt/one_number_dialog.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// This is the fixed width of the single number edit.
constexpr int kEditWidth = 120;

QString ToQt(std::string_view s) {
    // The text is built from the data pointer and the length, so the view need not end in a null;
    // the texts are read as UTF-8.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Ids become object names as decimal text, for example 1054 becomes "1054".
QString IdName(int id) {
    return QString::number(id);
}

} // namespace

// The member brings the kind, texts, value, cancel rule and result check. The constructor builds
// the layout and ends with OnInitDialog, which fills the edit once every control exists.
OneNumberDialog::OneNumberDialog(NumberDialogMember member, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_member(std::move(member)), m_prompt(prompt) {
    const NumberDialogText& texts = m_member.Texts();
    setWindowTitle(ToQt(texts.caption));
    setObjectName(IdName(texts.id));

    auto* fields = new QVBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(ToQt(texts.prompt), this));
    // An empty note adds no label; the move and load dialogs have none.
    if (!texts.note.empty())
        fields->addWidget(new QLabel(ToQt(texts.note), this));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(IdName(kIdcNumberEdit));
    m_edit->setFixedWidth(kEditWidth);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(6);
    entry->addWidget(m_edit);
    if (!texts.unit.empty()) {
        m_unit = new QLabel(ToQt(texts.unit), this);
        // Only the load dialog's unit gets id 1055, because only that unit is rewritten from
        // m_member.Unit() in UpdateData.
        if (m_member.Kind() == NumberDialogKind::ChangeValue)
            m_unit->setObjectName(IdName(kIdcUnitText));
        entry->addWidget(m_unit);
    }
    entry->addStretch(1);
    fields->addSpacing(4);
    fields->addLayout(entry);
    fields->addStretch(1);

    m_ok = new QPushButton(ToQt(kTextOk), this);
    m_cancel = new QPushButton(ToQt(kTextCancel), this);
    // Because OK is the default button, Enter presses it.
    m_ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(14, 12, 12, 12);
    page->setSpacing(18);
    page->addLayout(fields, 1);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &OneNumberDialog::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &OneNumberDialog::OnCancel);

    OnInitDialog();
}

// Loading writes under the guard. Saving hands the edit's text to Take, which returns an empty
// string on success and otherwise the refusal message. A save-mode DataExchange then reports that
// message against the edit, and the false result keeps the dialog open.
bool OneNumberDialog::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        const ExchangeGuard guard(m_exchange);
        m_edit->setText(ToQt(m_member.Text()));
        // m_unit is null whenever texts.unit is empty, so it is checked before use.
        if (m_member.Kind() == NumberDialogKind::ChangeValue && m_unit)
            m_unit->setText(ToQt(m_member.Unit()));
        return true;
    }
    const std::string message = m_member.Take(m_edit->text().toStdString());
    if (message.empty())
        return true;
    DataExchange dx(true, m_prompt, &m_exchange);
    dx.Fail(m_edit, message);
    return false;
}

void OneNumberDialog::OnInitDialog() {
    UpdateData(false);
    m_edit->selectAll();
}

void OneNumberDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The edit is the first stop: it starts with the focus and its preset selected.
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->selectAll();
}

void OneNumberDialog::OnOK() {
    if (!UpdateData(true))
        return;
    // The base accept is called because the accept() override calls OnOK.
    QDialog::accept();
}

void OneNumberDialog::OnCancel() {
    // The cancel rule is in the member: for example, add leaves 0, multiply 1.0 and move its
    // preset.
    m_member.Cancel();
    QDialog::reject();
}

} // namespace kpx
