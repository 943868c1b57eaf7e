// The update dialog end to end, offscreen, against the project's own server and real processes.
#include "Freshet/qt/freshet_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Freshet/freshet_texts.h"
#include "Freshet/qt/about_dlg.h"
#include "Freshet/qt/hyper_link.h"
#include "Freshet/qt/qt_transport.h"
#include "Freshet/sha256.h"
#include "platform/gbk_text.h"
#include "platform/prompt.h"
#include "tests/freshet/folder_snapshot.h"
#include "tests/freshet/helper_process.h"
#include "tests/freshet/qt/qt_wait.h"
#include "tests/freshet/test_http_server.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx::freshet {
namespace {

using test::Fault;
using test::ReadAll;
using test::Route;
using test::Snapshot;
using test::TempFolder;
using test::TestHttpServer;

std::string Hex(const std::string& bytes) {
    Sha256 s;
    s.Update(bytes);
    return Sha256Hex(s.Final());
}

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

class FreshetDialogTest : public ::testing::Test {
protected:
    FreshetDialogTest() : app((kpx::test::EnsurePaintingApp(), 0)) {
        oldProgram = ReadAll(FRESHET_TEST_HELPER);
        newProgram = oldProgram + std::string("\0new version 14.1", 17);
        std::filesystem::copy_file(FRESHET_TEST_HELPER, install.Path() / "kpx");
        chmod((install.Path() / "kpx").c_str(), 0755);
        test::WriteAll(install.Path() / "说明.txt", "old notes");
        std::filesystem::copy_file(FRESHET_TEST_HELPER, elsewhere.Path() / "kpx");
        installBefore = Snapshot(install.Path());
        elsewhereBefore = Snapshot(elsewhere.Path());
        options.connectTimeoutMs = 3000;
        options.transferTimeoutMs = 1000;
    }

    ~FreshetDialogTest() override {
        dialog.reset();
        // The private copy of the version file goes with the dialog.
        EXPECT_TRUE(std::filesystem::is_empty(cache.Path()));
        EXPECT_EQ(Snapshot(elsewhere.Path()), elsewhereBefore);
    }

    std::string VersionFile(const std::string& extra = {}) {
        return "[KPX]\r\nver=14.1\r\ninfo=" + Utf8ToGbk("修正了曲线打印；新增上拔试验报表。") +
               "\r\nFile_N=2\r\nFile_1=/download/kpx\r\nFile_2=/download/" + Utf8ToGbk("说明.txt") +
               "\r\n" + extra;
    }

    void ServeUpdate(TestHttpServer& s, const std::string& extra = {}) {
        s.Serve("/download/update.txt", Route{200, VersionFile(extra)});
        s.Serve("/download/kpx", Route{200, newProgram});
        s.Serve("/download/说明.txt", Route{200, "new notes"});
    }

    // Opens the dialog on a server and waits for the end of the check.
    void Open(TestHttpServer& s, const std::string& program = "KPX") {
        FreshetArgs args;
        args.programName = program;
        args.currentVersion = "14.070700";
        args.versionUrl = s.Url("/download/update.txt");
        args.server = *SplitUrl(args.versionUrl);
        args.installFolder = install.Slash();
        transport = std::make_unique<QtTransport>(options);
        FreshetDlgParts parts;
        parts.transport = transport.get();
        parts.programs = &programs;
        parts.prompt = &prompt;
        parts.versionFileParent = cache.Path().string();
        dialog = std::make_unique<CFreshetDlg>(args, parts);
        dialog->show();
        ASSERT_TRUE(test::WaitFor([&] {
            const Stage st = dialog->Controller().GetStage();
            return st != Stage::Probing && st != Stage::Checking;
        }));
    }

    // Presses the action button and waits until the installation has ended either way.
    void PressUpdate() {
        ASSERT_TRUE(dialog->ActionButton()->isEnabled());
        QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
        ASSERT_TRUE(test::WaitFor(
            [&] { return dialog->Controller().GetStage() != Stage::Installing; }, 20000));
    }

    int app;
    TestHttpServer server;
    TempFolder install{"freshet-dlg-install"};
    TempFolder elsewhere{"freshet-dlg-elsewhere"};
    TempFolder cache{"freshet-dlg-cache"};
    std::map<std::string, test::FileState> installBefore, elsewhereBefore;
    std::string oldProgram, newProgram;
    TransportOptions options;
    PosixProgramControl programs{1000, 1000};
    ScriptedPrompt prompt;
    std::unique_ptr<QtTransport> transport;
    std::unique_ptr<CFreshetDlg> dialog;
};

TEST_F(FreshetDialogTest, ChecksUpdatesAndRestartsTheProgram) {
    ServeUpdate(server, "SHA256_1=" + Hex(newProgram) + "\r\n");
    Open(server);
    EXPECT_EQ(dialog->windowTitle(), "Qorvane软件更新程序 - KPX");
    EXPECT_EQ(Text(dialog->StatusLine()), kFoundNewText);
    EXPECT_EQ(Text(dialog->CurrentVersionLine()), "当前版本： 14.070700");
    EXPECT_EQ(Text(dialog->NewestVersionLine()), "最新版本： 14.1");
    EXPECT_EQ(dialog->InfoEdit()->toPlainText(), "修正了曲线打印；新增上拔试验报表。");
    EXPECT_EQ(dialog->ActionButton()->text(), kButtonUpdate);
    EXPECT_TRUE(dialog->ActionButton()->isEnabled());
    EXPECT_EQ(dialog->HomePageLink()->LinkTarget(), kHomePageAddress);
    ASSERT_TRUE(test::WaitFor([&] { return dialog->FileBar()->value() == 100; }, 2000));
    test::SaveScreenshot(*dialog, "freshet_update_offered.png");

    PressUpdate();
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    EXPECT_EQ(dialog->ActionButton()->text(), kButtonDone);
    EXPECT_TRUE(dialog->ActionButton()->isEnabled());
    EXPECT_EQ(Text(dialog->CurrentVersionLine()), "当前版本： 14.1");
    EXPECT_EQ(dialog->TotalBar()->value(), 100);
    const auto after = Snapshot(install.Path());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after.at("kpx") == (test::FileState{newProgram, 0755}));
    EXPECT_EQ(after.at("说明.txt").bytes, "new notes");
    EXPECT_TRUE(prompt.Boxes().empty());
    test::SaveScreenshot(*dialog, "freshet_update_done.png");

    // "完成" starts the new program by its full path, in its folder.
    setenv("FRESHET_HELPER_MODE", "report", 1);
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    unsetenv("FRESHET_HELPER_MODE");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto report = install.Path() / "started.txt";
    ASSERT_TRUE(test::WaitFor([&] { return ReadAll(report).find("kpx\n") != std::string::npos; }));
    const std::string folder = std::filesystem::canonical(install.Path()).string();
    EXPECT_EQ(ReadAll(report).substr(0, folder.size() * 2 + 6), folder + "\n" + folder + "/kpx\n");
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FreshetDialogTest, EveryFaultLeavesTheInstallFolderByteIdentical) {
    const struct {
        const char* name;
        Route program;
        std::string extra;
        const char* box; // its start
    } cases[] = {
        {"404", {404, "Not Found"}, "", "下载 /download/kpx 失败：服务器返回 HTTP 404。"},
        {"500", {500, "Error"}, "", "下载 /download/kpx 失败：服务器返回 HTTP 500。"},
        {"redirect",
         {302, "", Fault::None, 0, "http://127.0.0.1:1/x"},
         "",
         "下载 /download/kpx 失败：服务器要求转向（HTTP 302），更新程序不跟随转向。"},
        {"truncated", {200, newProgram, Fault::Truncate}, "", ""},
        {"wrong length", {200, newProgram, Fault::WrongLength}, "", ""},
        {"slow", {200, newProgram, Fault::StallBody, 3000}, "", "1 秒内没有收到数据，传输已中止。"},
        {"digest",
         {200, newProgram},
         "SHA256_1=" + Hex(oldProgram) + "\r\n",
         "文件 /download/kpx 的 SHA-256 校验值不符，文件已损坏或被篡改。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.reset();
        prompt = ScriptedPrompt();
        ServeUpdate(server, c.extra);
        server.Serve("/download/kpx", c.program);
        Open(server);
        ASSERT_EQ(dialog->Controller().GetStage(), Stage::Offered);
        PressUpdate();
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text.rfind(c.box, 0), 0u) << prompt.Boxes()[0].text;
        EXPECT_EQ(Text(dialog->StatusLine()), kUpdateErrorText);
        EXPECT_EQ(dialog->ActionButton()->text(), kButtonUpdate);
        EXPECT_TRUE(dialog->ActionButton()->isEnabled());
        EXPECT_EQ(Snapshot(install.Path()), installBefore);
    }
}

TEST_F(FreshetDialogTest, AFailedCheckKeepsNothingAndOffersNothing) {
    const struct {
        const char* name;
        Route route;
    } cases[] = {
        {"404 page", {404, VersionFile()}},
        {"500", {500, VersionFile()}},
        {"redirect", {301, VersionFile(), Fault::None, 0, "http://127.0.0.1:1/u"}},
        {"truncated", {200, VersionFile(), Fault::Truncate}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.reset();
        server.Serve("/download/update.txt", c.route);
        Open(server);
        EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
        EXPECT_FALSE(dialog->ActionButton()->isEnabled());
        EXPECT_TRUE(std::filesystem::is_empty(cache.Path()) ||
                    !std::filesystem::exists(dialog->Controller().VersionFile().Path()));
        ASSERT_TRUE(test::WaitFor([&] { return dialog->FileBar()->value() == 100; }, 2000));
    }
    // A server that refuses the connection: the network is there, the check fails.
    dialog.reset();
    TestHttpServer gone;
    gone.Stop();
    Open(gone);
    EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
    EXPECT_FALSE(dialog->ActionButton()->isEnabled());
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FreshetDialogTest, HttpsOnlyWithATrustedCertificate) {
    TempFolder certs("freshet-dlg-tls");
    const test::TlsFiles files = test::MakeSelfSignedCertificate(certs.Path().string());
    if (files.certificatePath.empty())
        GTEST_SKIP() << "the openssl tool is missing";
    TestHttpServer tls(files);
    ServeUpdate(tls);
    Open(tls);
    EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
    dialog.reset();
    options.extraCaCertificatesPem.push_back(ReadAll(files.certificatePath));
    Open(tls);
    EXPECT_EQ(Text(dialog->StatusLine()), kFoundNewText);
    PressUpdate();
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    EXPECT_TRUE(ReadAll(install.Path() / "kpx") == newProgram);
}

TEST_F(FreshetDialogTest, RunningProgramIsEndedOnlyInTheInstallFolder) {
    test::Helper mine(install.Path() / "kpx", "wait", install.Path() / "ready");
    test::Helper other(elsewhere.Path() / "kpx", "wait", elsewhere.Path() / "ready");
    ASSERT_GT(mine.Pid(), 0);
    ASSERT_GT(other.Pid(), 0);
    std::filesystem::remove(install.Path() / "ready");
    std::filesystem::remove(elsewhere.Path() / "ready");
    ServeUpdate(server);
    Open(server);
    prompt.Answer(IDYES);
    PressUpdate();
    ASSERT_GE(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "KPX" + std::string(kRunningQuestionSuffix));
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    const int status = mine.Reap();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(::kill(other.Pid(), 0), 0);
    EXPECT_TRUE(ReadAll(install.Path() / "kpx") == newProgram);
}

TEST_F(FreshetDialogTest, CancelDuringATransferRemovesTheStagedFiles) {
    ServeUpdate(server);
    server.Serve("/download/kpx", Route{200, newProgram, Fault::StallBody, 5000});
    options.transferTimeoutMs = 8000;
    Open(server);
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return Snapshot(install.Path()).size() == 3; }));
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, KeysMenuAndAboutBox) {
    ServeUpdate(server);
    server.Serve("/download/update.txt", Route{200, "[KPX]\nver=1\n"});
    Open(server);
    EXPECT_EQ(Text(dialog->StatusLine()), kUpToDateText);
    EXPECT_EQ(dialog->InfoEdit()->toPlainText(), kNoUpdateText);
    EXPECT_TRUE(dialog->ActionButton()->isDefault());
    EXPECT_FALSE(dialog->CancelButton()->isDefault());

    QMenu* menu = dialog->CreateContextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), kAboutMenuText);
    bool aboutSeen = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        aboutSeen = about->windowTitle() == kAboutTitle;
        test::SaveScreenshot(*about, "freshet_about.png");
        QTest::mouseClick(about->OkButton(), Qt::LeftButton);
    });
    menu->actions()[0]->trigger();
    EXPECT_TRUE(aboutSeen);
    delete menu;

    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace
} // namespace kpx::freshet
