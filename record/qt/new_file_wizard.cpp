// The new-test wizard's controls, their exchange and its OK.
#include "record/qt/new_file_wizard.h"

#include <cstdio>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/data_exchange.h"
#include "platform/prompt.h"
#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// Fixed widths in pixels: a narrow one for each interval edit, a wider one for the three value
// edits.
constexpr int kIntervalEditWidth = 40;
constexpr int kValueEditWidth = 90;

// Each interval edit is owned by the dialog and right-aligned so the numbers line up in their
// columns.
QLineEdit* IntervalEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(kIntervalEditWidth);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

// All controls are built, laid out and wired before OnInitDialog runs, because it writes into
// every edit and would dereference null pointers if called earlier.
CNewFileWizard::CNewFileWizard(Prompt& prompt, QWidget* parent, const NewTestValues& values)
    : QDialog(parent), m_prompt(prompt), m_values(values) {
    setWindowTitle(QStringLiteral("建立一个新文件"));

    m_includeUnloading = new QCheckBox(QStringLiteral("  包含卸载数据"), this);
    m_maxLoad = new QLineEdit(this);
    m_gradeCount = new QLineEdit(this);
    m_firstMultiple = new QLineEdit(this);
    for (QLineEdit* edit : {m_maxLoad, m_gradeCount, m_firstMultiple})
        edit->setFixedWidth(kValueEditWidth);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(new QLabel(QStringLiteral("最大预估载荷:"), this), 0, 0);
    fields->addWidget(m_maxLoad, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("kN"), this), 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("分级数:"), this), 1, 0);
    fields->addWidget(m_gradeCount, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("首次加载级数:"), this), 2, 0);
    fields->addWidget(m_firstMultiple, 2, 1);
    // The unloading check shares row 0 with the maximum load, in column 4 past the 24-pixel spacer
    // column 3; column 5 stretches to take any extra width.
    fields->addWidget(m_includeUnloading, 0, 4, Qt::AlignLeft);
    fields->setColumnMinimumWidth(3, 24);
    fields->setColumnStretch(5, 1);

    auto* intervals = new QGridLayout;
    intervals->setHorizontalSpacing(4);
    // Each label spans every interval column; rows 1 and 3 hold one edit per interval, load above
    // unload.
    intervals->addWidget(new QLabel(QStringLiteral("加载采样间隔时间 (分):"), this), 0, 0, 1,
                         kWizardIntervalCount);
    intervals->addWidget(new QLabel(QStringLiteral("卸载采样间隔时间 (分):"), this), 2, 0, 1,
                         kWizardIntervalCount);
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        m_loadIntervals[i] = IntervalEdit(this);
        intervals->addWidget(m_loadIntervals[i], 1, i);
    }
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        m_unloadIntervals[i] = IntervalEdit(this);
        intervals->addWidget(m_unloadIntervals[i], 3, i);
    }
    intervals->setRowMinimumHeight(2, 28);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 14, 14, 12);
    page->setSpacing(12);
    page->addLayout(fields);
    page->addLayout(intervals);
    page->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &CNewFileWizard::OnOK);
    // Cancel goes straight to reject and skips every check in OnOK.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    OnInitDialog();
}

// Runs DoDataExchange through the shared exchange helper, with m_prompt for range messages and
// m_exchange as the exchange state.
bool CNewFileWizard::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange,
                           [this](DataExchange& dx) { DoDataExchange(dx); });
}

// Only these four controls are exchanged with ranges; the interval edits are written by
// OnInitDialog and read and checked by hand in OnOK.
void CNewFileWizard::DoDataExchange(DataExchange& dx) {
    dx.Check(m_includeUnloading, m_values.includeUnloading);
    dx.Text(m_maxLoad, m_values.maxLoad, kMaxLoadMin, kMaxLoadMax);
    dx.Text(m_gradeCount, m_values.gradeCount, kGradeCountMin, kGradeCountMax);
    dx.Text(m_firstMultiple, m_values.firstMultiple, kFirstMultipleMin, kFirstMultipleMax);
}

void CNewFileWizard::OnInitDialog() {
    UpdateData(false);
    // The interval texts are written under the same ExchangeGuard used for the dialog's other
    // programmatic control writes.
    const ExchangeGuard guard(m_exchange);
    // 16 bytes hold any int in decimal, the longest being 11 characters with the sign, plus the
    // terminator.
    char text[16];
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        std::snprintf(text, sizeof text, "%d", m_values.loadIntervals[i]);
        m_loadIntervals[i]->setText(QString::fromLatin1(text));
        std::snprintf(text, sizeof text, "%d", m_values.unloadIntervals[i]);
        m_unloadIntervals[i]->setText(QString::fromLatin1(text));
    }
}

void CNewFileWizard::OnOK() {
    if (!UpdateData(true))
        return;
    // The intervals are gathered into a copy, so m_values keeps its previous schedules when one of
    // them is refused.
    NewTestValues taken = m_values;
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        taken.loadIntervals[i] = IntervalFromText(m_loadIntervals[i]->text().toStdString());
        taken.unloadIntervals[i] = IntervalFromText(m_unloadIntervals[i]->text().toStdString());
    }
    // A saved file would keep such an interval wrapped to 16 bits; stay open for a mend.
    if (const int refused = FirstIntervalOutOfRange(taken); refused >= 0) {
        // The refused index counts the load intervals first and then the unload ones: index
        // kWizardIntervalCount + 2 names the third unload edit.
        QLineEdit* edit = refused < kWizardIntervalCount
                              ? m_loadIntervals[refused]
                              : m_unloadIntervals[refused - kWizardIntervalCount];
        // A saving exchange is made only to report the failure against that edit with the interval
        // range message.
        DataExchange dx(true, m_prompt, &m_exchange);
        dx.Fail(edit, IntRangeMessage(kIntervalMin, kIntervalMax));
        return;
    }
    m_values = taken;
    // Any answer other than IDOK closes the whole wizard through reject instead of returning to
    // editing.
    if (ConfirmNewTestValues(m_values, m_prompt) != IDOK) {
        reject();
        return;
    }
    // The framework's own OK exchanges once more before it closes.
    if (!UpdateData(true))
        return;
    // QDialog::accept is called directly, because this class's accept override would enter OnOK
    // again.
    QDialog::accept();
}

} // namespace kpx
