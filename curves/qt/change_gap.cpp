// The reading-interval dialog's controls, its initialisation and its checked OK.
#include "curves/qt/change_gap.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "curves/change_gap_values.h"
#include "platform/prompt.h"
#include "platform/qt/qt_data_exchange.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

constexpr int kGapEditWidth = 40;

// The length is passed explicitly, so the view does not need to be null-terminated.
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CChangeGap::CChangeGap(CTarnDoc& doc, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_pDoc(&doc), m_prompt(prompt) {
    setWindowTitle(ToQt(kChangeGapCaption));
    // The dialog and its edits are named by their control ids.
    setObjectName(QString::number(kChangeGapId));

    // One validator is shared by all the edits and owned by the dialog. Because it passes digits
    // and the empty text only, range checks are left to ChangeGapOk.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(ToQt(kChangeGapLoadLabel), this), 0, 0, 1, kGapsPerRow);
    grid->addWidget(new QLabel(ToQt(kChangeGapUnloadLabel), this), 2, 0, 1, kGapsPerRow);
    grid->setRowMinimumHeight(2, 28);
    // The first kGapsPerRow edits fill row 1 as loading intervals, and the rest fill row 3. Column
    // 0 of each row starts disabled.
    for (int i = 0; i < kGapEditCount; ++i) {
        const bool loading = i < kGapsPerRow;
        const int column = loading ? i : i - kGapsPerRow;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(
            QString::number((loading ? kIdcFirstLoadGap : kIdcFirstUnloadGap) + column));
        edit->setFixedWidth(kGapEditWidth);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(digits);
        edit->setEnabled(column != 0);
        grid->addWidget(edit, loading ? 1 : 3, column);
        m_edits[i] = edit;
    }

    m_ok = new QPushButton(ToQt(kTextOk), this);
    m_cancel = new QPushButton(ToQt(kTextCancel), this);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 14, 14, 12);
    page->setSpacing(12);
    page->addLayout(grid);
    page->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &CChangeGap::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    OnInitDialog();
}

void CChangeGap::OnInitDialog() {
    // The texts are written under the same m_exchange state that OnOK later hands to DataExchange.
    const ExchangeGuard guard(m_exchange);
    const GapTexts texts = ChangeGapInitTexts(m_pDoc->GetProjectInfo());
    for (int i = 0; i < kGapEditCount; ++i)
        m_edits[i]->setText(ToQt(texts[i]));
}

void CChangeGap::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Edit 1 is the first enabled loading edit. Its text is selected so that typing replaces it.
    m_edits[1]->setFocus(Qt::TabFocusReason);
    m_edits[1]->selectAll();
}

void CChangeGap::OnOK() {
    GapTexts texts;
    for (int i = 0; i < kGapEditCount; ++i)
        texts[i] = m_edits[i]->text().toStdString();
    // ChangeGapOk checks all the texts together. On refusal it names the edit by its index, and
    // the dialog stays open.
    const ChangeGapOutcome outcome = ChangeGapOk(texts, *m_pDoc);
    if (!outcome.ok()) {
        QLineEdit* edit = m_edits[outcome.refusedEdit];
        // A wild value read from a file may sit in a first edit; let the user mend it.
        edit->setEnabled(true);
        DataExchange dx(true, m_prompt, &m_exchange);
        dx.Fail(edit, outcome.message);
        return;
    }
    // The base accept is called by name because accept() is overridden to call OnOK. An
    // unqualified call would loop.
    QDialog::accept();
}

} // namespace kpx
