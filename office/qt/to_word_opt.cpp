// The report options dialog: four check boxes in a group, OK and Cancel.
#include "office/qt/to_word_opt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_data_exchange.h"

namespace kpx {

namespace {

// These numbers become the boxes' object names, as the header's accessors list them.
constexpr int kIdcSummary = 1209;
constexpr int kIdcDetail = 1163;
constexpr int kIdcRawRecords = 1164;
constexpr int kIdcCurves = 1165;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Returns the same widget, so a box can be named as it is made and stored.
template <typename W> W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

CToWordOpt::CToWordOpt(bool allowRawRecords, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_allowRawRecords(allowRawRecords), m_prompt(prompt) {
    setWindowTitle(Text(kToWordOptCaption));
    setObjectName(QStringLiteral("207"));

    auto* group = new QGroupBox(Text("输出内容"), this);
    auto* boxes = new QVBoxLayout(group);
    m_summary = Named(new QCheckBox(Text("汇总表"), group), kIdcSummary);
    m_detail = Named(new QCheckBox(Text("详测表"), group), kIdcDetail);
    m_rawRecords = Named(new QCheckBox(Text("原始记录表"), group), kIdcRawRecords);
    m_curves = Named(new QCheckBox(Text("曲线图表"), group), kIdcCurves);
    for (QCheckBox* box : {m_summary, m_detail, m_rawRecords, m_curves}) {
        boxes->addWidget(box);
    }
    // Stays off until OnInitDialog applies m_allowRawRecords.
    m_rawRecords->setEnabled(false);

    m_ok = new QPushButton(Text("确定"), this);
    m_cancel = new QPushButton(Text("取消"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CToWordOpt::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &CToWordOpt::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(14);
    page->addWidget(group, 1);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Runs after every box exists, since it writes the m_b fields into them.
    OnInitDialog();
}

void CToWordOpt::OnInitDialog() {
    // False: the fields' values go into the boxes, so summary and curves start checked.
    UpdateData(false);
    m_rawRecords->setEnabled(m_allowRawRecords);
    m_summary->setFocus(Qt::OtherFocusReason);
}

void CToWordOpt::DoDataExchange(DataExchange& dx) {
    dx.Check(m_summary, m_bSummary);
    dx.Check(m_detail, m_bDetail);
    dx.Check(m_rawRecords, m_bRawRecords);
    dx.Check(m_curves, m_bCurves);
}

bool CToWordOpt::UpdateData(bool saveAndValidate) {
    // The prompt and the exchange state are what kpx::UpdateData works with; the lambda supplies
    // the four box-to-field pairs.
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange,
                           [this](DataExchange& dx) { DoDataExchange(dx); });
}

void CToWordOpt::OnOK() {
    // When the exchange fails the dialog stays open.
    if (!UpdateData(true)) {
        return;
    }
    // Ask reads this flag, not exec()'s result; Cancel and closing the window leave it false.
    m_accepted = true;
    QDialog::accept();
}

ReportSections CToWordOpt::Sections() const {
    return {m_bSummary, m_bDetail, m_bRawRecords, m_bCurves};
}

// False leaves sections as the caller had them.
bool QtReportOptionsDialog::Ask(bool allowRawRecords, ReportSections& sections) {
    CToWordOpt dialog(allowRawRecords, m_prompt, m_parent);
    dialog.exec();
    if (!dialog.Accepted()) {
        return false;
    }
    sections = dialog.Sections();
    return true;
}

} // namespace kpx
