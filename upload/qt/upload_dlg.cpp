// The upload dialog's controls, its Start and Cancel, and the worker thread.
#include "upload/qt/upload_dlg.h"

#include <algorithm>
#include <cstdio>

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "platform/qt/qt_data_exchange.h"
#include "record/tarn_doc.h"
#include "upload/upload_socket.h"

namespace kpx {

namespace {

// Reads the value as a COLORREF with red in the lowest byte, then green, then blue;
// kUploadStatusColor 0xFF0000 gives red 0, green 0, blue 255.
QColor FromColorRef(unsigned c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The size is passed explicitly, so the view needs no terminating null.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The worker's events, posted to the dialog: it alone touches the widgets, on its own thread.
// Events still queued when the dialog goes are dropped with it.
class CUploadDlg::QueuedEvents : public UploadEvents {
public:
    explicit QueuedEvents(CUploadDlg* dialog) : m_dialog(dialog) {}

    // The text is copied into a QString now, because the lambda runs later on the dialog's thread
    // and the view's storage may be gone by then.
    void OnStatus(std::string_view text) override {
        Post([d = m_dialog, t = Utf8(text)] { d->SetStatus(t); });
    }
    void OnUploadedCount(int count) override {
        Post([d = m_dialog, count] { d->m_uploaded->setText(QString::number(count)); });
    }
    void OnProgress(int position) override {
        Post([d = m_dialog, position] { d->m_progress->setValue(position); });
    }
    void OnStartEnabled(bool enabled) override {
        Post([d = m_dialog, enabled] { d->m_start->setEnabled(enabled); });
    }
    void OnFinished() override {
        Post([d = m_dialog] { d->OnWorkerFinished(); });
    }

private:
    // With the dialog as the context object and a queued connection, the functor runs in the
    // dialog's event loop, never on the worker's thread.
    template <typename F> void Post(F f) {
        QMetaObject::invokeMethod(m_dialog, std::move(f), Qt::QueuedConnection);
    }
    CUploadDlg* m_dialog;
};

// Every widget is made before OnInitDialog runs, because UpdateData(false) there writes the
// members into the port, radio and address controls.
CUploadDlg::CUploadDlg(CTarnDoc& doc, Prompt& prompt, const UploadSettings& settings,
                       QWidget* parent)
    : QDialog(parent), m_doc(doc), m_prompt(prompt), m_strAddress(settings.serverHost),
      m_addend(settings.headerCheckAddend) {
    setWindowTitle(Utf8(kUploadCaption));

    m_recordCount = new QLabel(this);
    m_uploaded = new QLabel(this);
    m_ipRadio = new QRadioButton(QStringLiteral("IP地址"), this);
    m_nameRadio = new QRadioButton(QStringLiteral("域名"), this);
    // The address is always a name to look up (which takes a dotted address as well).
    m_ipRadio->setEnabled(false);
    m_nameRadio->setEnabled(false);
    m_address = new QLineEdit(this);
    m_port = new QLineEdit(this);
    m_address->setMinimumWidth(220);
    m_port->setFixedWidth(90);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setMinimumWidth(360);
    QPalette blue = m_status->palette();
    blue.setColor(QPalette::WindowText, FromColorRef(kUploadStatusColor));
    m_status->setPalette(blue);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(new QLabel(QStringLiteral("原始数据个数："), this), 0, 0);
    fields->addWidget(m_recordCount, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("已上传数据个数："), this), 0, 2);
    fields->addWidget(m_uploaded, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("服务器地址类型："), this), 1, 0);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_ipRadio);
    radios->addWidget(m_nameRadio);
    radios->addStretch(1);
    fields->addLayout(radios, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("服务器地址："), this), 2, 0);
    fields->addWidget(m_address, 2, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("服务器端口号："), this), 3, 0);
    fields->addWidget(m_port, 3, 1, 1, 3, Qt::AlignLeft);
    fields->setColumnStretch(3, 1);

    m_start = new QPushButton(QStringLiteral("开始上传"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_start->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 14, 14, 12);
    page->setSpacing(10);
    page->addLayout(fields);
    page->addWidget(m_progress);
    page->addWidget(m_status);
    page->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // These are the same handlers that accept and reject reach, so Enter, Esc and the close box
    // behave like the two buttons.
    connect(m_start, &QPushButton::clicked, this, &CUploadDlg::OnStartUpload);
    connect(m_cancel, &QPushButton::clicked, this, &CUploadDlg::OnCancel);

    OnInitDialog();
}

CUploadDlg::~CUploadDlg() {
    // The command never lets this happen while the worker runs; should it, the stop wakes
    // every wait of the worker, so the join is short.
    if (m_thread.joinable()) {
        m_state.Stop();
        m_thread.join();
    }
}

// Hands the exchange to the shared kpx::UpdateData: false fills the controls from the members;
// true reads them back, checks that the port is within 0..65535, and returns false when a value is
// refused.
bool CUploadDlg::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange,
                           [this](DataExchange& dx) { DoDataExchange(dx); });
}

void CUploadDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(m_port, m_nPort, 0, 65535);
    dx.Radio({m_ipRadio, m_nameRadio}, m_nAddressType);
    dx.Text(m_address, m_strAddress);
}

// The progress value is clamped into 0..records, so 130 uploaded out of 120 shows a full bar. The
// all-uploaded case is tested first, so a finished file shows that text even when its count also
// reaches kMaxUploadedCount. Both cases leave Start disabled.
void CUploadDlg::OnInitDialog() {
    UpdateData(false);
    const int records = UploadRecordCount(m_doc);
    const int count = m_doc.m_TestHeader.uploadedCount;
    m_recordCount->setText(QString::number(records));
    m_uploaded->setText(QString::number(count));
    m_progress->setRange(0, records);
    m_progress->setValue(std::clamp(count, 0, records));
    if (count >= records) {
        SetStatus(Utf8(kStatusAllUploaded));
        m_start->setEnabled(false);
    } else if (count >= kMaxUploadedCount) {
        // The format takes the uploaded count and the records left, for example 50 and 30 for 80
        // records. snprintf cuts the text at 160 bytes.
        char text[160];
        std::snprintf(text, sizeof text, kStatusLimitReached, count, records - count);
        SetStatus(QString::fromUtf8(text));
        m_start->setEnabled(false);
    }
}

void CUploadDlg::SetStatus(const QString& text) {
    m_status->setText(text);
}

// Enter also arrives here through accept, so a press while the worker runs or while Start is
// disabled is ignored. The options are copied before the thread starts, so later edits in the
// dialog do not reach the running worker. The state is set running before the thread exists, so a
// Cancel straight after can stop it.
void CUploadDlg::OnStartUpload() {
    if (m_workerRunning || !m_start->isEnabled())
        return;
    if (!UpdateData(true))
        return;
    m_start->setEnabled(false);
    SetStatus(Utf8(kStatusConnecting));
    m_options.host = TrimmedHost(m_strAddress);
    m_options.port = m_nPort;
    m_options.addressType = m_nAddressType;
    m_options.addend = m_addend;
    m_options.times = m_times;
    m_state.SetRunning();
    // An earlier thread must be joined before the assignment below, because assigning to a
    // joinable std::thread calls std::terminate.
    if (m_thread.joinable())
        m_thread.join(); // the worker before, which has already said it is finished
    m_workerRunning = true;
    m_thread = std::thread([this] { UploadThreadProc(this); });
}

// With no worker running this closes the dialog. Otherwise it asks, marks the dialog to close, and
// stops the worker; the dialog then closes in OnWorkerFinished.
void CUploadDlg::OnCancel() {
    if (!m_workerRunning) {
        QDialog::reject();
        return;
    }
    // Stopped already: the dialog goes as soon as the worker says it has ended.
    if (m_state.Get() == UploadStateWord::kStopped) {
        m_closePending = true;
        return;
    }
    if (m_prompt.MessageBox(kUploadStopQuestion, "", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The worker may have finished while the question was open, and in that case there is nothing
    // left to stop.
    if (!m_workerRunning) { // it ended while the question was shown
        QDialog::reject();
        return;
    }
    m_closePending = true;
    m_state.Stop();
}

// Runs on the dialog's thread from the queued OnFinished, so the join only waits for the worker to
// return.
void CUploadDlg::OnWorkerFinished() {
    if (m_thread.joinable())
        m_thread.join(); // its last act was to post this
    m_workerRunning = false;
    if (m_closePending) {
        m_closePending = false;
        QDialog::reject();
    }
}

// The socket and the event poster live on the worker's stack for the length of one session.
unsigned UploadThreadProc(CUploadDlg* dialog) {
    CUploadSocket socket(dialog->m_state);
    CUploadDlg::QueuedEvents events(dialog);
    UploadSession session(dialog->m_doc, socket, dialog->m_state, events, dialog->m_options);
    session.Run();
    return 0;
}

// exec blocks until the dialog closes. Leaving this function destroys the dialog, and its
// destructor stops and joins any worker still running.
void RunUploadDialog(CTarnDoc& doc, Prompt& prompt, const ProfileStore* profile, QWidget* parent) {
    CUploadDlg dialog(doc, prompt, LoadUploadSettings(profile), parent);
    dialog.exec();
}

} // namespace kpx
