// The update dialog end to end, offscreen, against the project's own server and real processes.
#include "Freshet/qt/freshet_dlg.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "Freshet/freshet_args.h"
#include "Freshet/freshet_texts.h"
#include "Freshet/qt/about_dlg.h"
#include "Freshet/qt/hyper_link.h"
#include "Freshet/qt/qt_program_control.h"
#include "Freshet/qt/qt_transport.h"
#include "Freshet/qt/term_signal.h"
#include "Freshet/replace_journal.h"
#include "Freshet/sha256.h"
#include "Freshet/text_format.h"
#include "platform/gbk_text.h"
#include "platform/prompt.h"
#include "platform/qt/qt_prompt.h"
#include "shell/maker_site.h"
#include "shell/updater_start.h"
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

// The SHA-256 of the bytes in hex, the form a SHA256_n line of a version file uses.
std::string Hex(const std::string& bytes) {
    Sha256 s;
    s.Update(bytes);
    return Sha256Hex(s.Final());
}

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

// Pixels of a clear red, as markup like <font color=red> would paint.
int RedPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts pixels with red above 180 and green and blue below 80; zero means no text was
            // painted in such a red.
            n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    }
    return n;
}

// A process number that is certainly free: a child that has ended and been reaped.
int DeadPid() {
    // The child uses _exit, so it runs none of the test process's exit handlers and does not flush
    // its streams a second time; once reaped, its number is free until the system hands it out
    // again.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

// The boxes as the program shows them, each looked at and pictured, then closed.
struct SeenBox {
    std::string text;
    Qt::TextFormat format = Qt::AutoText;
    // The grabbed image of the box, which some tests save to a file.
    QPixmap picture;
};

class FreshetDialogTest : public ::testing::Test {
protected:
    // app is the first member, so the comma expression makes the painting application exist before
    // any later member or widget is built.
    FreshetDialogTest() : app((kpx::test::EnsurePaintingApp(), 0)) {
        oldProgram = ReadAll(FRESHET_TEST_HELPER);
        // The length 17 keeps the leading zero byte; without it the literal would end at that byte
        // and add nothing. The new program is the old one with 17 bytes appended.
        newProgram = oldProgram + std::string("\0new version 14.1", 17);
        std::filesystem::copy_file(FRESHET_TEST_HELPER, install.Path() / "kpx");
        // A fixed mode of 0755 for the program, which the update must keep.
        chmod((install.Path() / "kpx").c_str(), 0755);
        test::WriteAll(install.Path() / "说明.txt", "old notes");
        std::filesystem::copy_file(FRESHET_TEST_HELPER, elsewhere.Path() / "kpx");
        // The baseline each failure is compared with; after a failure the folder must equal it
        // byte for byte.
        installBefore = Snapshot(install.Path());
        elsewhereBefore = Snapshot(elsewhere.Path());
        // Short limits keep the fault cases quick; the stall and trickle messages name 1 second
        // and 2 seconds, from transferTimeoutMs and stallWindowMs.
        options.connectTimeoutMs = 3000;
        options.transferTimeoutMs = 1000;
        options.stallWindowMs = 2000;
        // The test server's certificate is trusted as an extra authority; without it the https
        // check fails.
        options.extraCaCertificatesPem.push_back(test::TestIdentity().certificatePem);
    }

    void SetUp() override {
        // The runner shows the box, lets it paint, and records its text, format and picture. It
        // returns without running the box's own loop, so no modal box holds up the test.
        qtPrompt.SetRunner([this](QMessageBox& box) {
            box.show();
            QCoreApplication::processEvents();
            seenBoxes.push_back({box.text().toStdString(), box.textFormat(), box.grab()});
        });
    }

    ~FreshetDialogTest() override {
        // The dialog goes first, so that what it kept in cache is removed before the check below.
        dialog.reset();
        // The private copy of the version file goes with the dialog.
        EXPECT_TRUE(std::filesystem::is_empty(cache.Path()));
        // The copy elsewhere stays untouched in every test.
        EXPECT_EQ(Snapshot(elsewhere.Path()), elsewhereBefore);
    }

    // The version file as the tests serve it: GBK text, version 14.1 and two files; extra lines
    // such as SHA256_1 are appended at the end.
    std::string VersionFile(const std::string& extra = {}) {
        return "[KPX]\r\nver=14.1\r\ninfo=" + Utf8ToGbk("修正了曲线打印；新增上拔试验报表。") +
               "\r\nFile_N=2\r\nFile_1=/download/kpx\r\nFile_2=/download/" + Utf8ToGbk("说明.txt") +
               "\r\n" + extra;
    }

    // Routes for the version file and for both files it names; a test may replace one afterwards.
    void ServeUpdate(TestHttpServer& s, const std::string& extra = {}) {
        s.Serve("/download/update.txt", Route{200, VersionFile(extra)});
        s.Serve("/download/kpx", Route{200, newProgram});
        s.Serve("/download/说明.txt", Route{200, "new notes"});
    }

    // Opens the dialog on a server and waits for the end of the check.
    void Open(TestHttpServer& s, const std::string& program = "KPX",
              const std::string& version = "14.070700") {
        FreshetArgs args;
        args.programName = program;
        args.currentVersion = version;
        args.versionUrl = s.Url("/download/update.txt");
        args.server = *SplitUrl(args.versionUrl);
        args.installFolder = install.Slash();
        transport = std::make_unique<QtTransport>(options);
        FreshetDlgParts parts;
        parts.transport = transport.get();
        parts.programs = &programs;
        // Real boxes go through qtPrompt and its recording runner; otherwise the scripted prompt
        // answers and lists them.
        parts.prompt = realBoxes ? static_cast<Prompt*>(&qtPrompt) : &prompt;
        // The dialog keeps its private copy of the version file under cache.
        parts.versionFileParent = cache.Path().string();
        dialog = std::make_unique<CFreshetDlg>(args, parts);
        dialog->show();
        // The check has ended once the stage is past Probing and Checking, whatever its result.
        ASSERT_TRUE(test::WaitFor([&] {
            const Stage st = dialog->Controller().GetStage();
            return st != Stage::Probing && st != Stage::Checking;
        }));
    }

    // Presses the action button and waits until the installation has ended either way.
    void PressUpdate() {
        ASSERT_TRUE(dialog->ActionButton()->isEnabled());
        QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
        // Allows up to 20 seconds, since ending a running program may take a wait and then a kill.
        ASSERT_TRUE(test::WaitFor(
            [&] { return dialog->Controller().GetStage() != Stage::Installing; }, 20000));
    }

    int app;
    // HTTPS with the test identity; plain below serves HTTP only.
    TestHttpServer server{test::TestIdentity()};
    // Where redirects point and what no test may reach: the same files over plain HTTP.
    TestHttpServer plain;
    TempFolder install{"freshet-dlg-install"};
    TempFolder elsewhere{"freshet-dlg-elsewhere"};
    TempFolder cache{"freshet-dlg-cache"};
    std::map<std::string, test::FileState> installBefore, elsewhereBefore;
    std::string oldProgram, newProgram;
    TransportOptions options;
    QtProgramControl programs{1000, 1000};
    ScriptedPrompt prompt;
    // Real message boxes instead of the scripted ones, when set before Open.
    bool realBoxes = false;
    std::vector<SeenBox> seenBoxes;
    QtPrompt qtPrompt;
    std::unique_ptr<QtTransport> transport;
    std::unique_ptr<CFreshetDlg> dialog;
};

TEST_F(FreshetDialogTest, ChecksUpdatesAndRestartsTheProgram) {
    // The digest given matches the new program, so the checked download passes.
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
    // One home page for both programs: KPX's, from the build's setting.
    EXPECT_EQ(dialog->HomePageLink()->LinkTarget().toStdString(), kpx::HomePageAddress());
    EXPECT_EQ(dialog->HomePageLink()->text().toStdString(), kpx::HomePageAddress());
    // The file bar reaches 100 shortly after the check, before any download.
    ASSERT_TRUE(test::WaitFor([&] { return dialog->FileBar()->value() == 100; }, 2000));
    test::SaveScreenshot(*dialog, "freshet_update_offered.png");

    PressUpdate();
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    EXPECT_EQ(dialog->ActionButton()->text(), kButtonDone);
    EXPECT_TRUE(dialog->ActionButton()->isEnabled());
    EXPECT_EQ(Text(dialog->CurrentVersionLine()), "当前版本： 14.1");
    EXPECT_EQ(dialog->TotalBar()->value(), 100);
    const auto after = Snapshot(install.Path());
    // Exactly the two files, so no staged file or backup is left beside them.
    ASSERT_EQ(after.size(), 2u);
    // The replaced program keeps mode 0755.
    EXPECT_TRUE(after.at("kpx") == (test::FileState{newProgram, 0755}));
    EXPECT_EQ(after.at("说明.txt").bytes, "new notes");
    EXPECT_TRUE(prompt.Boxes().empty());
    test::SaveScreenshot(*dialog, "freshet_update_done.png");

    // "完成" starts the new program by its full path, in its folder.
    setenv("FRESHET_HELPER_MODE", "report", 1);
    // The variable is set only around the click: the started program inherits it, and later starts
    // are unaffected.
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    unsetenv("FRESHET_HELPER_MODE");
    // Completing closes the dialog as accepted.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto report = install.Path() / "started.txt";
    ASSERT_TRUE(test::WaitFor([&] { return ReadAll(report).find("kpx\n") != std::string::npos; }));
    const std::string folder = std::filesystem::canonical(install.Path()).string();
    // folder + "\n" is folder.size() + 1 bytes and folder + "/kpx\n" is folder.size() + 5, so the
    // first folder.size() * 2 + 6 bytes hold both lines.
    EXPECT_EQ(ReadAll(report).substr(0, folder.size() * 2 + 6), folder + "\n" + folder + "/kpx\n");
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FreshetDialogTest, EveryFaultLeavesTheInstallFolderByteIdentical) {
    // For a 100-byte program, the truncated case expects the numbers 50 and 100, and the
    // wrong-length case 100 and 151, that is size + size / 2 + 1.
    const long long size = static_cast<long long>(newProgram.size());
    Route gzip{200, newProgram};
    gzip.contentEncoding = "gzip";
    const struct {
        const char* name;
        Route program;
        std::string extra;
        std::string box; // its start
    } cases[] = {
        {"404", {404, "Not Found"}, "", "下载 /download/kpx 失败：服务器返回 HTTP 404。"},
        {"500", {500, "Error"}, "", "下载 /download/kpx 失败：服务器返回 HTTP 500。"},
        {"redirect",
         {302, "", Fault::None, 0, plain.Url("/download/kpx")},
         "",
         "下载 /download/kpx 失败：服务器要求转向（HTTP 302），更新程序不跟随转向。"},
        {"truncated",
         {200, newProgram, Fault::Truncate},
         "",
         FormatText(kShortBodyFormat, "/download/kpx", size / 2, size)},
        {"wrong length",
         {200, newProgram, Fault::WrongLength},
         "",
         FormatText(kShortBodyFormat, "/download/kpx", size, size + size / 2 + 1)},
        {"gzip", gzip, "",
         "下载 /download/kpx 失败：服务器以未请求的编码（Content-Encoding: gzip）"},
        {"slow", {200, newProgram, Fault::StallBody, 3000}, "", "1 秒内没有收到数据，传输已中止。"},
        {"trickle",
         {200, newProgram, Fault::Trickle, 50},
         "",
         "2 秒内收到的数据不足 1024 字节，传输过慢，已中止。"},
        {"digest",
         {200, newProgram},
         "SHA256_1=" + Hex(oldProgram) + "\r\n",
         "文件 /download/kpx 的 SHA-256 校验值不符，文件已损坏或被篡改。"},
    };
    // Each case starts over: a new dialog and prompt, all routes served again, then only the
    // program's route replaced.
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
        // rfind at 0 gives 0 only when the text starts with the expected prefix.
        EXPECT_EQ(prompt.Boxes()[0].text.rfind(c.box, 0), 0u) << prompt.Boxes()[0].text;
        // An empty prefix would match any text.
        EXPECT_FALSE(c.box.empty());
        EXPECT_EQ(Text(dialog->StatusLine()), kUpdateErrorText);
        EXPECT_EQ(dialog->ActionButton()->text(), kButtonUpdate);
        EXPECT_TRUE(dialog->ActionButton()->isEnabled());
        // Every fault leaves the folder as it was.
        EXPECT_EQ(Snapshot(install.Path()), installBefore);
    }
    // The redirect to plain HTTP is refused, never followed.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(FreshetDialogTest, AFailedCheckKeepsNothingAndOffersNothing) {
    Route gzip{200, VersionFile()};
    gzip.contentEncoding = "gzip";
    const struct {
        const char* name;
        Route route;
        std::string info; // why, in the information box
    } cases[] = {
        {"404 page", {404, VersionFile()}, "服务器返回 HTTP 404，没有版本文件。"},
        {"500", {500, VersionFile()}, "服务器返回 HTTP 500，没有版本文件。"},
        // Sent on to plain HTTP, the address is named and refused.
        {"redirect to http",
         {301, VersionFile(), Fault::None, 0, plain.Url("/download/update.txt")},
         FormatText(kNotHttpsFormat, plain.Url("/download/update.txt").c_str())},
        {"redirect to https",
         {302, VersionFile(), Fault::None, 0, server.Url("/elsewhere/update.txt")},
         "服务器返回 HTTP 302，没有版本文件。"},
        {"truncated", {200, VersionFile(), Fault::Truncate}, kConnectionClosedText},
        {"gzip", gzip, "服务器以未请求的编码（Content-Encoding: gzip）发送版本文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset first, so the old dialog's files are gone before the new check.
        dialog.reset();
        server.Serve("/download/update.txt", c.route);
        Open(server);
        EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
        EXPECT_EQ(dialog->InfoEdit()->toPlainText().toStdString(), c.info);
        EXPECT_FALSE(dialog->ActionButton()->isEnabled());
        // Any version file the dialog fetched is not kept after a failed check.
        EXPECT_TRUE(std::filesystem::is_empty(cache.Path()) ||
                    !std::filesystem::exists(dialog->Controller().VersionFile().Path()));
        ASSERT_TRUE(test::WaitFor([&] { return dialog->FileBar()->value() == 100; }, 2000));
    }
    EXPECT_TRUE(plain.Requests().empty());
    // A server that refuses the connection: the network is there, the check fails.
    dialog.reset();
    TestHttpServer gone{test::TestIdentity()};
    // Stopped at once, so its port refuses connections.
    gone.Stop();
    Open(gone);
    EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
    EXPECT_FALSE(dialog->ActionButton()->isEnabled());
    EXPECT_FALSE(dialog->InfoEdit()->toPlainText().isEmpty());
    // A failed check gives its reason in the dialog, not in a box.
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FreshetDialogTest, HttpsOnlyWithATrustedCertificate) {
    // Kept so the trusted certificate can be restored after the untrusted attempt.
    const std::vector<std::string> trusted = options.extraCaCertificatesPem;
    options.extraCaCertificatesPem.clear();
    ServeUpdate(server);
    Open(server);
    EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
    // The certificate's fault is told, not only that the connection failed.
    const std::string why = dialog->InfoEdit()->toPlainText().toStdString();
    EXPECT_FALSE(why.empty());
    // The reason shown is not the no-update text.
    EXPECT_EQ(why.find(kNoUpdateText), std::string::npos) << why;
    // The server saw the handshake fail, so the refusal came from the certificate.
    EXPECT_GE(server.FailedHandshakes(), 1);
    dialog.reset();
    options.extraCaCertificatesPem = trusted;
    Open(server);
    EXPECT_EQ(Text(dialog->StatusLine()), kFoundNewText);
    PressUpdate();
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    EXPECT_TRUE(ReadAll(install.Path() / "kpx") == newProgram);
}

TEST_F(FreshetDialogTest, NothingIsFetchedOverPlainHttp) {
    ServeUpdate(plain);
    const std::string url = plain.Url("/download/update.txt");
    // The program refuses the address before its dialog opens, naming it.
    const ArgsResult args = ParseFreshetArgs({"freshet", "KPX", "14.070700", url, install.Slash()});
    EXPECT_FALSE(args.ok);
    EXPECT_EQ(args.message, FormatText(kPlainHttpFormat, url.c_str()));
    // The refusal is shown as an error box.
    EXPECT_EQ(args.boxFlags, MB_ICONERROR);

    // Should such an address reach the dialog all the same, the check fails with the reason.
    Open(plain);
    // The dialog's own check refuses the address with the same named reason.
    EXPECT_EQ(Text(dialog->StatusLine()), kConnectFailedText);
    EXPECT_EQ(dialog->InfoEdit()->toPlainText().toStdString(),
              FormatText(kNotHttpsFormat, url.c_str()));
    EXPECT_FALSE(dialog->ActionButton()->isEnabled());

    // Files named by plain-HTTP or host-relative addresses are paths on the https server.
    const std::string hostRelative =
        "//127.0.0.1:" + std::to_string(plain.Port()) + "/download/kpx";
    for (const std::string& file : {plain.Url("/download/kpx"), hostRelative}) {
        SCOPED_TRACE(file);
        dialog.reset();
        prompt = ScriptedPrompt();
        server.Serve("/download/update.txt",
                     Route{200, "[KPX]\r\nver=14.1\r\nFile_N=1\r\nFile_1=" + file + "\r\n"});
        Open(server);
        PressUpdate();
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, FormatText(kHttpStatusFormat, file.c_str(), 404));
        const std::string request = server.Requests().back();
        // The request line starts with "GET /" and carries the plain port and path in its target,
        // before the end of the first line.
        EXPECT_EQ(request.rfind("GET /", 0), 0u) << request;
        EXPECT_LT(request.find(std::to_string(plain.Port()) + "/download/kpx HTTP/1.1"),
                  request.find('\n'))
            << request;
    }
    EXPECT_TRUE(plain.Requests().empty());
    // Nothing was fetched over plain HTTP and nothing in the folder changed.
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, RunningProgramIsEndedOnlyInTheInstallFolder) {
    test::Helper mine(install.Path() / "kpx", "wait", install.Path() / "ready");
    test::Helper other(elsewhere.Path() / "kpx", "wait", elsewhere.Path() / "ready");
    ASSERT_GT(mine.Pid(), 0);
    ASSERT_GT(other.Pid(), 0);
    // The helpers' ready files are removed, so the install folder holds only the program and its
    // notes again.
    std::filesystem::remove(install.Path() / "ready");
    std::filesystem::remove(elsewhere.Path() / "ready");
    ServeUpdate(server);
    Open(server);
    // Yes to the question of whether to end the running program.
    prompt.Answer(IDYES);
    PressUpdate();
    ASSERT_GE(prompt.Boxes().size(), 1u);
    // The question names the program and ends in the fixed suffix.
    EXPECT_EQ(prompt.Boxes()[0].text, "KPX" + std::string(kRunningQuestionSuffix));
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    const int status = mine.Reap();
    ASSERT_TRUE(WIFSIGNALED(status));
    // SIGTERM was enough for the waiting helper.
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // The copy elsewhere still runs.
    EXPECT_EQ(::kill(other.Pid(), 0), 0);
    EXPECT_TRUE(ReadAll(install.Path() / "kpx") == newProgram);
}

TEST_F(FreshetDialogTest, CancelDuringATransferRemovesTheStagedFiles) {
    ServeUpdate(server);
    // The body stalls 5 seconds, and the transfer limit is raised to 8 seconds, so the download is
    // still under way when Cancel is pressed.
    server.Serve("/download/kpx", Route{200, newProgram, Fault::StallBody, 5000});
    options.transferTimeoutMs = 8000;
    Open(server);
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    // A third entry means a staged file has appeared beside the two.
    ASSERT_TRUE(test::WaitFor([&] { return Snapshot(install.Path()).size() == 3; }));
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    // Cancel returns within a second, without waiting for the stalled body.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The staged file is removed and nothing else changes.
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, KeysMenuAndAboutBox) {
    ServeUpdate(server);
    // Version 1 is below the current 14.070700, so nothing is offered.
    server.Serve("/download/update.txt", Route{200, "[KPX]\nver=1\n"});
    Open(server);
    EXPECT_EQ(Text(dialog->StatusLine()), kUpToDateText);
    EXPECT_EQ(dialog->InfoEdit()->toPlainText(), kNoUpdateText);
    // In this state the action button is the default one.
    EXPECT_TRUE(dialog->ActionButton()->isDefault());
    EXPECT_FALSE(dialog->CancelButton()->isDefault());

    QMenu* menu = dialog->CreateContextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), kAboutMenuText);
    bool aboutSeen = false;
    // The About box is modal and trigger does not return until it closes, so the check runs from a
    // zero timer inside the box's loop and closes the box with its OK button.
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

    // Escape closes the dialog as rejected.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(FreshetDialogTest, MarkupFromTheServerIsShownAsText) {
    const std::string markup = "<font color=red><b>紧急</b></font>";
    // The markup goes into the newest version and the information, and below into the current
    // version and the program's Content-Encoding.
    server.Serve("/download/update.txt",
                 Route{200, "[KPX]\r\nver=15" + Utf8ToGbk(markup) + "\r\ninfo=" +
                                Utf8ToGbk(markup) + "\r\nFile_N=1\r\nFile_1=/download/kpx\r\n"});
    Route encoded{200, newProgram};
    encoded.contentEncoding = "<font color=red>x</font>";
    server.Serve("/download/kpx", encoded);
    realBoxes = true;
    Open(server, "KPX", "14" + markup);
    ASSERT_EQ(dialog->Controller().GetStage(), Stage::Offered);
    EXPECT_EQ(Text(dialog->NewestVersionLine()), "最新版本： 15" + markup);
    EXPECT_EQ(Text(dialog->CurrentVersionLine()), "当前版本： 14" + markup);
    ASSERT_TRUE(test::WaitFor([&] { return dialog->FileBar()->value() == 100; }, 2000));
    // No red pixels, so the labels show the markup as text.
    for (QLabel* label : {dialog->NewestVersionLine(), dialog->CurrentVersionLine()})
        EXPECT_EQ(RedPixels(label), 0) << Text(label);
    test::SaveScreenshot(*dialog, "freshet_offer_markup.png");

    // A box naming what the server sent shows it as it stands, and the status line too.
    PressUpdate();
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].text,
              "下载 /download/kpx 失败：服务器以未请求的编码（Content-Encoding: " +
                  std::string("<font color=red>x</font>") + "）发送，文件未安装。");
    // The box is plain text, so its markup shows as written.
    EXPECT_EQ(seenBoxes[0].format, Qt::PlainText);
    EXPECT_EQ(RedPixels(dialog->StatusLine()), 0);
    seenBoxes[0].picture.save(QStringLiteral(KPX_TEST_OUTPUT_DIR "/freshet_box_markup.png"));
    // The refused encoding leaves the folder unchanged.
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, LocalFailuresTellTheirCause) {
    // A folder where a file goes.
    std::filesystem::remove(install.Path() / "说明.txt");
    // A folder now stands where the notes file goes, and the baseline is taken again with it.
    std::filesystem::create_directory(install.Path() / "说明.txt");
    installBefore = Snapshot(install.Path());
    ServeUpdate(server);
    realBoxes = true;
    Open(server);
    PressUpdate();
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].text,
              "写入文件 " + install.Slash() +
                  "说明.txt 错误！\n该文件正在使用，请关闭程序！\n原因：目标是文件夹。");
    seenBoxes[0].picture.save(QStringLiteral(KPX_TEST_OUTPUT_DIR "/freshet_box_folder.png"));
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
    std::filesystem::remove(install.Path() / "说明.txt");
    // The notes file is put back and the baseline taken anew for the second case.
    test::WriteAll(install.Path() / "说明.txt", "old notes");
    installBefore = Snapshot(install.Path());

    // A write the system refuses midway (here a file-size limit, as a full disk would).
    seenBoxes.clear();
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // 16 << 10 is 16384 bytes; the program must exceed twice that, so its write fails well after
    // it has begun.
    limit.rlim_cur = 16 << 10;
    ASSERT_GT(newProgram.size(), 2 * limit.rlim_cur);
    setrlimit(RLIMIT_FSIZE, &limit);
    PressUpdate();
    // The limit and handler are restored right away, before any assertion below can fail and
    // return.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].text,
              "写入文件 " + install.Slash() +
                  "kpx 错误！\n该文件正在使用，请关闭程序！\n原因：文件超出系统允许的大小。");
    seenBoxes[0].picture.save(QStringLiteral(KPX_TEST_OUTPUT_DIR "/freshet_box_write.png"));
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateErrorText);
}

TEST_F(FreshetDialogTest, AnIncompleteFileIsNamedWithItsSizes) {
    ServeUpdate(server);
    server.Serve("/download/kpx", Route{200, newProgram, Fault::Truncate});
    realBoxes = true;
    Open(server);
    PressUpdate();
    ASSERT_EQ(seenBoxes.size(), 1u);
    const long long size = static_cast<long long>(newProgram.size());
    // The truncated body gives half the size received out of the full size.
    EXPECT_EQ(seenBoxes[0].text, FormatText(kShortBodyFormat, "/download/kpx", size / 2, size));
    seenBoxes[0].picture.save(QStringLiteral(KPX_TEST_OUTPUT_DIR "/freshet_box_incomplete.png"));
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, EndingTheProgramKeepsTheDialogLive) {
    // The stubborn helper ignores SIGTERM, so ending it takes the wait and then the kill.
    test::Helper stubborn(install.Path() / "kpx", "stubborn", install.Path() / "ready");
    ASSERT_GT(stubborn.Pid(), 0);
    std::filesystem::remove(install.Path() / "ready");
    ServeUpdate(server);
    Open(server);
    prompt.Answer(IDYES);
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    // The click has returned while the program still ignores its SIGTERM: the wait is elsewhere,
    // and the dialog says what it waits for.
    EXPECT_EQ(::kill(stubborn.Pid(), 0), 0);
    EXPECT_EQ(dialog->Controller().GetStage(), Stage::Installing);
    EXPECT_EQ(Text(dialog->StatusLine()), "正在关闭 KPX...");
    EXPECT_FALSE(dialog->ActionButton()->isEnabled());
    bool ticked = false;
    // A zero timer that fires within 500 ms shows the event loop still runs while the program is
    // being ended.
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(test::WaitFor([&] { return ticked; }, 500));
    ASSERT_TRUE(
        test::WaitFor([&] { return dialog->Controller().GetStage() != Stage::Installing; }, 20000));
    EXPECT_EQ(Text(dialog->StatusLine()), kUpdateDoneText);
    const int status = stubborn.Reap();
    ASSERT_TRUE(WIFSIGNALED(status));
    // It was killed after ignoring SIGTERM.
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(ReadAll(install.Path() / "kpx") == newProgram);
}

TEST_F(FreshetDialogTest, ATerminationSignalCleansUpAsCancelDoes) {
    ServeUpdate(server);
    server.Serve("/download/kpx", Route{200, newProgram, Fault::StallBody, 5000});
    options.transferTimeoutMs = 8000;
    // Both limits are raised above the 5-second stall, so only the signal ends the transfer.
    options.stallWindowMs = 8000;
    Open(server);
    // When SIGTERM arrives, the watcher asks the dialog to end.
    TermSignalWatcher watcher([this] { dialog->EndOnSignal(); });
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return Snapshot(install.Path()).size() == 3; }));
    // raise sends SIGTERM to this process itself.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(test::WaitFor([&] { return !dialog->isVisible(); }, 3000));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
}

TEST_F(FreshetDialogTest, ANewRunSweepsWhatAKilledOneLeft) {
    // dead is a process number no run can own; mine is this process's number, which counts as a
    // live run.
    const std::string dead = std::to_string(DeadPid());
    const std::string mine = std::to_string(getpid());
    // A staged file and a backup beside its file from a dead run go; a live run's stays.
    test::WriteAll(install.Path() / (".kpx.freshet-" + dead + "-abcd1234"), "half new");
    test::WriteAll(install.Path() / (".kpx.freshet-old-" + dead + "-abcd1234"), "old");
    test::WriteAll(install.Path() / (".kpx.freshet-" + mine + "-live0000"), "running");
    std::filesystem::create_directory(cache.Path() / ("freshet-" + dead + "-Ab12Cd"));
    test::WriteAll(cache.Path() / ("freshet-" + dead + "-Ab12Cd") / "update.ini", "[KPX]");
    server.Serve("/download/update.txt", Route{200, "[KPX]\nver=1\n"});
    Open(server);
    // Expected: the baseline plus the live run's staged file and nothing else.
    auto expected = installBefore;
    expected[".kpx.freshet-" + mine + "-live0000"] = {"running", 0644};
    auto now = Snapshot(install.Path());
    // That file's mode depends on the umask, so both sides are set to 0644 before comparing.
    now.at(".kpx.freshet-" + mine + "-live0000").mode = 0644;
    EXPECT_EQ(now, expected);
    std::filesystem::remove(install.Path() / (".kpx.freshet-" + mine + "-live0000"));
    // The dead run's folder in cache is swept too.
    EXPECT_FALSE(std::filesystem::exists(cache.Path() / ("freshet-" + dead + "-Ab12Cd")));
}

TEST_F(FreshetDialogTest, ANewRunPutsBackAReplacementBrokenOff) {
    const std::string dead = std::to_string(DeadPid());
    // A run killed after its second rename: the new program in place, the old one under its
    // backup name, an added file, the notes still staged beside their backup.
    const std::string backup = ".kpx.freshet-old-" + dead + "-abcd5678";
    const std::string notesBackup = ".说明.txt.freshet-old-" + dead + "-abcd5678";
    // The old program now lives under its backup name.
    std::filesystem::rename(install.Path() / "kpx", install.Path() / backup);
    // The notes backup is a hard link, the same file as the notes still in place.
    std::filesystem::create_hard_link(install.Path() / "说明.txt", install.Path() / notesBackup);
    test::WriteAll(install.Path() / "kpx", newProgram);
    test::WriteAll(install.Path() / "added.dll", "added");
    test::WriteAll(install.Path() / (".说明.txt.freshet-" + dead + "-abcd5678"), "new notes");
    struct stat added;
    // The added file's inode goes into its journal entry, which has no backup name.
    ASSERT_EQ(lstat((install.Path() / "added.dll").c_str(), &added), 0);
    // Each entry gives a name, a backup name and an inode; the empty backup name marks the file
    // the run added.
    test::WriteAll(
        install.Path() / (".freshet-journal-" + dead + "-abcd5678"),
        EncodeJournal(
            {{"kpx", backup, 0}, {"added.dll", "", added.st_ino}, {"说明.txt", notesBackup, 0}}));
    server.Serve("/download/update.txt", Route{200, "[KPX]\nver=1\n"});
    Open(server);
    // The folder is back at its baseline: program and notes restored, the added file gone, and the
    // staged notes and the journal removed.
    EXPECT_EQ(Snapshot(install.Path()), installBefore);
    // After the repair the check still runs and finds nothing newer.
    EXPECT_EQ(Text(dialog->StatusLine()), kUpToDateText);
}

TEST_F(FreshetDialogTest, TabReachesTheHomePageLink) {
    ServeUpdate(server);
    Open(server);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    bool reached = false;
    // Up to six Tab presses, each sent to whichever widget has focus.
    for (int i = 0; i < 6 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = dialog->HomePageLink()->hasFocus();
    }
    EXPECT_TRUE(reached);
}

TEST(FreshetBuildLayout, TheBuildPutsTheUpdaterBesideKpx) {
    // KPX looks for the updater in its own folder only.
    const std::filesystem::path kpxProgram = KPX_PROGRAM;
    // UpdaterPath takes KPX's folder with a trailing slash; the result must be the updater the
    // build made.
    EXPECT_EQ(kpx::UpdaterPath(kpxProgram.parent_path().string() + "/"), FRESHET_PROGRAM);
}

} // namespace
} // namespace kpx::freshet
