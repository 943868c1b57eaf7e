// The upload dialog: the record counts, the station's address, Start and Cancel, and the
// status line; the upload itself runs on the worker thread, whose events arrive queued.
#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include <QDialog>

#include "platform/exchange_guard.h"
#include "upload/upload_session.h"
#include "upload/upload_settings.h"
#include "upload/upload_state.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kpx {

class CTarnDoc;
class DataExchange;
class ProfileStore;
class Prompt;

inline constexpr char kUploadCaption[] = "上传原始数据  ";
inline constexpr char kUploadStopQuestion[] = "数据正在上传中，是否结束上传？";
// The status line's colour as the resource gives it (a COLORREF, 0x00BBGGRR): blue.
inline constexpr unsigned kUploadStatusColor = 0xFF0000;

class CUploadDlg : public QDialog {
    Q_OBJECT

public:
    // prompt shows the range message and the stop question.
    CUploadDlg(CTarnDoc& doc, Prompt& prompt, const UploadSettings& settings = {},
               QWidget* parent = nullptr);
    // A worker still running is stopped and waited for.
    ~CUploadDlg() override;

    int State() const { return m_state.Get(); }
    bool WorkerRunning() const { return m_workerRunning; }
    // Tests shorten the waits of the exchange.
    void SetUploadTimes(const UploadTimes& times) { m_times = times; }

    QLineEdit* PortEdit() const { return m_port; }           // 1131
    QLineEdit* AddressEdit() const { return m_address; }     // 1132
    QRadioButton* IpRadio() const { return m_ipRadio; }      // 1056
    QRadioButton* NameRadio() const { return m_nameRadio; }  // 1057
    QProgressBar* ProgressBar() const { return m_progress; } // 1213
    QLabel* RecordCountLabel() const { return m_recordCount; }
    QLabel* UploadedLabel() const { return m_uploaded; }
    QLabel* StatusLabel() const { return m_status; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* CancelButton() const { return m_cancel; }

    bool UpdateData(bool saveAndValidate);

public slots:
    // IDOK, also the Enter key.
    void OnStartUpload();
    // IDCANCEL, also Esc and the close box.
    void OnCancel();
    void accept() override { OnStartUpload(); }
    void reject() override { OnCancel(); }

private:
    friend unsigned UploadThreadProc(CUploadDlg* dialog);
    class QueuedEvents;

    void OnInitDialog();
    void DoDataExchange(DataExchange& dx);
    void SetStatus(const QString& text);
    void OnWorkerFinished();

    CTarnDoc& m_doc;
    Prompt& m_prompt;
    ExchangeState m_exchange;
    UploadStateWord m_state;

    int m_nPort = kDefaultServerPort;
    int m_nAddressType = 1;
    std::string m_strAddress;
    std::uint16_t m_addend;
    UploadTimes m_times;
    UploadOptions m_options; // what the worker of this Start uses

    std::thread m_thread;
    bool m_workerRunning = false;
    bool m_closePending = false;

    QLineEdit* m_port = nullptr;
    QLineEdit* m_address = nullptr;
    QRadioButton* m_ipRadio = nullptr;
    QRadioButton* m_nameRadio = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_recordCount = nullptr;
    QLabel* m_uploaded = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The worker: one upload session over the socket, its events queued to the dialog. Returns 0.
unsigned UploadThreadProc(CUploadDlg* dialog);

// Command ID_UPLOAD: the modal dialog on the document, with the settings of the profile.
void RunUploadDialog(CTarnDoc& doc, Prompt& prompt, const ProfileStore* profile, QWidget* parent);

} // namespace kpx
