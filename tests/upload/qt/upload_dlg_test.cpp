// The upload dialog offscreen against the test station: its controls and defaults, Start,
// the progress, Cancel with No and with Yes, the keys, and a picture taken mid-upload.
#include "upload/qt/upload_dlg.h"

#include <condition_variable>
#include <future>
#include <mutex>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"
#include "tests/upload/station_server.h"
#include "tests/upload/upload_fixtures.h"

namespace kpx {
namespace {

using namespace std::chrono_literals;

// The number of records in the fixture file; the counts and the progress maximum must match it.
constexpr int kRecords = 6;

// Holds the station at a packet until the test lets it go (or ten seconds have passed).
class Gate {
public:
    // Gives up after ten seconds even if the gate is never opened; the predicate guards against
    // spurious wake-ups.
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_open; });
    }
    void Open() {
        const std::lock_guard lock(m_mutex);
        // The flag is set under the lock before the notify, so a waiter cannot miss it.
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

class UploadDialogTest : public ::testing::Test {
protected:
    // The comma operator runs EnsurePaintingApp before any other member is built, and app just
    // holds 0. app is declared first, so it is initialised first.
    UploadDialogTest() : app((test::EnsurePaintingApp(), 0)) {
        path = folder.path / "pile.RWB";
        test::StoreFile(path, test::FixtureTestFile(kRecords));
        EXPECT_TRUE(doc.ReadFromPath(path.string()));
        settings.serverHost = "127.0.0.1";
        // Station() copies this addend, so the dialog and the test station agree on it.
        settings.headerCheckAddend = 0x4321;
    }
    // Releases any thread still held in Gate::Wait, so it does not sit out its ten seconds.
    ~UploadDialogTest() override { gate.Open(); }

    // Every prompt the dialog raised must have been answered by a scripted answer.
    void TearDown() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    test::StationOptions Station() {
        test::StationOptions s;
        s.addend = settings.headerCheckAddend;
        return s;
    }

    // Opens the dialog without blocking (QDialog::open returns at once) with quick times and the
    // station's port, so it is visible and ready for clicks.
    std::unique_ptr<CUploadDlg> Dialog(int port) {
        auto dialog = std::make_unique<CUploadDlg>(doc, prompt, settings);
        UploadTimes times = test::QuickTimes();
        dialog->SetUploadTimes(times);
        dialog->PortEdit()->setText(QString::number(port));
        dialog->open();
        return dialog;
    }

    // qWaitFor keeps the event loop running while it polls, so the dialog receives its worker's
    // updates; it gives up after 10 seconds by default.
    static bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
        return QTest::qWaitFor(done, ms);
    }

    int app;
    test::TempFolder folder;
    std::filesystem::path path;
    CTarnDoc doc;
    UploadSettings settings;
    ScriptedPrompt prompt;
    Gate gate;
};

TEST_F(UploadDialogTest, ShowsTheCountsAndTheDefaults) {
    // Built but never opened: these checks cover the state right after construction.
    CUploadDlg dialog(doc, prompt, settings);
    EXPECT_EQ(dialog.windowTitle(), "上传原始数据  ");
    EXPECT_EQ(dialog.RecordCountLabel()->text(), "6");
    EXPECT_EQ(dialog.UploadedLabel()->text(), "0");
    EXPECT_EQ(dialog.PortEdit()->text(), "14006");
    EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1");
    EXPECT_TRUE(dialog.NameRadio()->isChecked());
    EXPECT_FALSE(dialog.IpRadio()->isChecked());
    EXPECT_FALSE(dialog.NameRadio()->isEnabled());
    EXPECT_FALSE(dialog.IpRadio()->isEnabled());
    EXPECT_EQ(dialog.IpRadio()->text(), "IP地址");
    EXPECT_EQ(dialog.NameRadio()->text(), "域名");
    EXPECT_EQ(dialog.ProgressBar()->minimum(), 0);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 6);
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    EXPECT_TRUE(dialog.StatusLabel()->text().isEmpty());
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    EXPECT_TRUE(dialog.StartButton()->isDefault());
    EXPECT_EQ(dialog.StartButton()->text(), "开始上传");
    EXPECT_EQ(dialog.CancelButton()->text(), "取消");
    EXPECT_EQ(dialog.StatusLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"原始数据个数：", "已上传数据个数：", "服务器地址：", "服务器端口号：",
                             "服务器地址类型："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(dialog.State(), UploadStateWord::kStopped);

    // Without a stored host the reserved default name is shown.
    CUploadDlg plain(doc, prompt);
    EXPECT_EQ(plain.AddressEdit()->text(), kDefaultServerHost);
}

TEST_F(UploadDialogTest, NothingLeftToUploadOpensWithTheTextAndStartDisabled) {
    struct Case {
        const char* name;
        int records, uploaded;
    };
    // Two cases: every record already counted as uploaded, and a document with no raw records at
    // all.
    for (const Case c : {Case{"all acknowledged", 6, 6}, Case{"no raw records", 0, 0}}) {
        CTarnDoc d;
        d.m_TestHeader = test::FixtureHeader();
        for (int i = 0; i < c.records; ++i)
            d.GetRawRecords().push_back(test::FixtureRecord(i));
        d.GetInstrumentInfo().rawCount = c.records;
        // The header keeps its uploaded count as a 16-bit value.
        d.m_TestHeader.uploadedCount = static_cast<std::int16_t>(c.uploaded);
        CUploadDlg dialog(d, prompt, settings);
        EXPECT_EQ(dialog.StatusLabel()->text(), "全部数据已上传成功") << c.name;
        EXPECT_FALSE(dialog.StartButton()->isEnabled()) << c.name;
        EXPECT_EQ(dialog.ProgressBar()->value(), c.uploaded) << c.name;
    }
}

TEST_F(UploadDialogTest, APortOutsideTheRangeStartsNothing) {
    test::StationServer station(Station());
    auto dialog = Dialog(station.Port());
    // Both values fall outside 0 to 65535. Each click must raise the range message, answered with
    // IDOK, and start no worker.
    for (const char* port : {"65536", "-1"}) {
        dialog->PortEdit()->setText(port);
        prompt.Answer(IDOK);
        QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
        ASSERT_FALSE(prompt.Boxes().empty());
        EXPECT_EQ(prompt.Boxes().back().text, "请输入一个 0 至 65535 之间的整数。") << port;
        EXPECT_FALSE(dialog->WorkerRunning()) << port;
        EXPECT_EQ(dialog->State(), UploadStateWord::kStopped);
        EXPECT_TRUE(dialog->StartButton()->isEnabled());
    }
    // Neither attempt reached the station.
    EXPECT_EQ(station.Log().connections, 0);
}

TEST_F(UploadDialogTest, StartCountsTheProgressToEveryRecord) {
    test::StationServer station(Station());
    auto dialog = Dialog(station.Port());
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    // The click updates the button, the status and the state at once, before the worker has sent
    // anything.
    EXPECT_FALSE(dialog->StartButton()->isEnabled());
    EXPECT_EQ(dialog->StatusLabel()->text(), "正在连接服务器...");
    EXPECT_EQ(dialog->State(), UploadStateWord::kRunning);
    ASSERT_TRUE(WaitFor([&] { return !dialog->WorkerRunning(); }));
    EXPECT_EQ(dialog->StatusLabel()->text(), "全部数据已上传成功");
    EXPECT_EQ(dialog->UploadedLabel()->text(), "6");
    EXPECT_EQ(dialog->ProgressBar()->value(), 6);
    EXPECT_FALSE(dialog->StartButton()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    // The station accepted records 1 to 6 in order.
    EXPECT_EQ(station.Log().accepted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The upload writes back into the stored file, so the file is reloaded from disk and its
    // values are checked at those offsets.
    const test::Bytes file = test::LoadFile(path);
    EXPECT_EQ(test::FileValue<std::int16_t>(file, 1444), 6);
    EXPECT_EQ(test::FileValue<std::int32_t>(file, 1340), 7001);

    // Cancel when idle closes without a question.
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(UploadDialogTest, CancelAsksAndNoLeavesTheUploadRunning) {
    test::StationOptions s = Station();
    // Holds the station inside packet 3 until the gate opens, which keeps the upload in
    // mid-flight.
    s.onPacket = [&](const test::StationPacket& p) {
        if (p.index == 3)
            gate.Wait();
    };
    test::StationServer station(s);
    auto dialog = Dialog(station.Port());
    UploadTimes patient = test::QuickTimes();
    patient.receive = 20s; // no resend while the station is held
    dialog->SetUploadTimes(patient);
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    // Records 1 and 2 are acknowledged and the third record is being sent while the station is
    // held.
    ASSERT_TRUE(WaitFor([&] { return dialog->UploadedLabel()->text() == "2"; }));
    ASSERT_TRUE(WaitFor([&] { return dialog->StatusLabel()->text() == "加载 1-3 正在发送"; }));
    EXPECT_EQ(dialog->ProgressBar()->value(), 2);
    test::SaveScreenshot(*dialog, "upload_dialog.png");

    // Answering No leaves the state at running and the dialog open; exactly one Yes/No question is
    // asked.
    prompt.Answer(IDNO);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "数据正在上传中，是否结束上传？");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dialog->State(), UploadStateWord::kRunning);
    EXPECT_TRUE(dialog->isVisible());

    // Releasing the station lets the same upload finish all six records.
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return !dialog->WorkerRunning(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->StatusLabel()->text(), "全部数据已上传成功");
    EXPECT_EQ(station.Log().accepted.size(), 6u);
}

// The stop waits for the read under way, at most its time-out, so that an answer on its way
// still counts; every other wait it ends at once.
TEST_F(UploadDialogTest, YesStopsAndTheDialogClosesWhenTheWorkerHasEnded) {
    test::StationOptions s = Station();
    // The station never answers. The 60-second resend pause and end wait mean a stop that sat them
    // out would break the 10-second bound below.
    s.always = test::StationFault::kNoAnswer;
    test::StationServer station(s);
    auto dialog = Dialog(station.Port());
    UploadTimes slow = test::QuickTimes();
    slow.receive = 2s; // a station that never answers
    slow.resendPause = 60s;
    slow.endWait = 60s;
    dialog->SetUploadTimes(slow);
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    // Waits until the first packet is being sent, so the stop lands during a read.
    ASSERT_TRUE(WaitFor([&] { return dialog->StatusLabel()->text() == "试验校验信息 正在发送"; }));

    prompt.Answer(IDYES);
    const auto pressed = std::chrono::steady_clock::now();
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    // The click returns without waiting for the worker; the dialog goes on its finished event.
    EXPECT_EQ(dialog->State(), UploadStateWord::kStopped);
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }, 10000));
    // Closing within 10 seconds shows the long waits were cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 10s);
    EXPECT_FALSE(dialog->WorkerRunning());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The station sees exactly one end of the session.
    ASSERT_TRUE(station.WaitForEnds(1, 5s));
    EXPECT_EQ(station.Log().endCount, 1);
    // The status line keeps what it showed: a stopped worker says nothing more.
    EXPECT_EQ(dialog->StatusLabel()->text(), "试验校验信息 正在发送");
}

// Blanks around the address, typed into the field or stored in the profile, are no part of
// the name that is looked up.
TEST_F(UploadDialogTest, BlanksAroundTheAddressAreNotLookedUp) {
    struct Case {
        const char* name;
        const char* stored; // null: none stored
        const char* typed;  // null: the field as it opens
    };
    // One case types an address with blanks around it; the other stores one in the profile and
    // leaves the field as it opens.
    for (const Case& c :
         {Case{"typed", nullptr, " 127.0.0.1\t"}, Case{"stored", "\t127.0.0.1 ", nullptr}}) {
        // The file is written afresh for each case, because an upload writes its progress back
        // into the file.
        test::StoreFile(path, test::FixtureTestFile(kRecords));
        CTarnDoc d;
        ASSERT_TRUE(d.ReadFromPath(path.string())) << c.name;
        MemoryProfile profile;
        // The profile carries the same addend as the station, so only the address differs from the
        // fixture's settings.
        profile.WriteInt(kSectionUpload, kKeyHeaderCheckAddend, settings.headerCheckAddend);
        if (c.stored)
            profile.WriteString(kSectionUpload, kKeyServerHost, c.stored);
        test::StationServer station(Station());
        CUploadDlg dialog(d, prompt, LoadUploadSettings(&profile));
        dialog.SetUploadTimes(test::QuickTimes());
        dialog.PortEdit()->setText(QString::number(station.Port()));
        if (c.typed)
            dialog.AddressEdit()->setText(c.typed);
        else
            EXPECT_EQ(dialog.AddressEdit()->text(), "127.0.0.1") << c.name;
        dialog.open();
        QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !dialog.WorkerRunning(); })) << c.name;
        EXPECT_EQ(dialog.StatusLabel()->text(), "全部数据已上传成功") << c.name;
        EXPECT_EQ(station.Log().accepted.size(), std::size_t{kRecords}) << c.name;
    }
}

TEST_F(UploadDialogTest, EnterStartsAndEscCancels) {
    test::StationServer station(Station());
    auto dialog = Dialog(station.Port());
    // The window is activated so the key clicks reach the dialog. Return presses the default Start
    // button, and the worker is running as soon as the key click returns.
    dialog->activateWindow();
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->WorkerRunning());
    ASSERT_TRUE(WaitFor([&] { return !dialog->WorkerRunning(); }));
    EXPECT_EQ(dialog->StatusLabel()->text(), "全部数据已上传成功");
    // With the upload over, Escape closes the dialog without asking.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

// A station gone mid-upload: the line says that the worker is reconnecting, Start stays
// greyed, and the upload goes on once the station is back.
TEST_F(UploadDialogTest, AStationThatGoesAwaySaysItIsReconnecting) {
    // Fulfilled when the station sees packet 3, the packet at which the kDrop fault is set.
    std::promise<void> away;
    test::StationOptions s = Station();
    s.faults = {{3, test::StationFault::kDrop}};
    s.onPacket = [&](const test::StationPacket& p) {
        if (p.index == 3)
            away.set_value();
    };
    auto station = std::make_unique<test::StationServer>(s);
    const int port = station->Port();
    auto dialog = Dialog(port);
    UploadTimes times = test::QuickTimes();
    times.reconnectPause = 100ms;
    dialog->SetUploadTimes(times);
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    auto gone = away.get_future();
    // wait_for(0s) polls the future without blocking, so the event loop keeps running between
    // checks.
    ASSERT_TRUE(WaitFor([&] { return gone.wait_for(0s) == std::future_status::ready; }));
    // Destroying the station leaves nothing listening on the port, so the worker's reconnect
    // attempts fail.
    station.reset();
    const QString text = QString::fromUtf8("连接服务器出错，错误代码：111，正在重新连接");
    ASSERT_TRUE(WaitFor([&] { return dialog->StatusLabel()->text() == text; }))
        << dialog->StatusLabel()->text().toStdString();
    EXPECT_FALSE(dialog->StartButton()->isEnabled());
    EXPECT_TRUE(dialog->WorkerRunning());
    // Records 1 and 2 were acknowledged before the drop.
    EXPECT_EQ(dialog->UploadedLabel()->text(), "2");
    test::SaveScreenshot(*dialog, "upload_dialog_reconnecting.png");

    // Back on the same port: the upload resumes with record 3.
    test::StationOptions back = Station();
    // A new station on the same port lets the running worker reconnect and go on to record 6.
    back.port = port;
    station = std::make_unique<test::StationServer>(back);
    ASSERT_EQ(station->Port(), port);
    ASSERT_TRUE(WaitFor([&] { return !dialog->WorkerRunning(); }));
    EXPECT_EQ(dialog->StatusLabel()->text(), "全部数据已上传成功");
    EXPECT_EQ(dialog->UploadedLabel()->text(), "6");
}

TEST_F(UploadDialogTest, AnUnreachableStationEnablesStartAgain) {
    int port = 0;
    {
        test::StationServer gone(Station());
        port = gone.Port();
    }
    auto dialog = Dialog(port);
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !dialog->WorkerRunning(); }));
    EXPECT_EQ(dialog->StatusLabel()->text(), "连接服务器出错，错误代码：111");
    // A failed connection ends the worker, enables Start again and sets the state back to stopped.
    EXPECT_TRUE(dialog->StartButton()->isEnabled());
    EXPECT_EQ(dialog->State(), UploadStateWord::kStopped);
}

} // namespace
} // namespace kpx
