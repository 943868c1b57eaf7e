// The check and install flows against scripted transfers and processes.
#include <algorithm>
#include <gtest/gtest.h>

#include "Freshet/freshet_controller.h"
#include "Freshet/freshet_texts.h"
#include "Freshet/sha256.h"
#include "platform/gbk_text.h"
#include "platform/prompt.h"
#include "tests/freshet/fakes.h"
#include "tests/freshet/folder_snapshot.h"

namespace kpx::freshet {
namespace {

using test::ReadAll;
using test::Snapshot;
using test::TempFolder;
using test::WriteAll;
using Response = test::ScriptedTransport::Response;

// The version file's address; kServer below is its scheme, host and port, which ServeFile prepends
// to each file path.
constexpr char kVersionUrl[] = "https://update.test:8443/download/update.txt";
constexpr char kServer[] = "https://update.test:8443";

// Hex SHA-256 of the bytes, used to write a SHA256_n key that matches the served body.
std::string Digest(const std::string& bytes) {
    Sha256 s;
    s.Update(bytes);
    return Sha256Hex(s.Final());
}

// Each test starts with an install folder holding two old files and their snapshot in before;
// ExpectFailedUpdate compares with that snapshot to show that a failure left the folder untouched.
class FreshetControllerTest : public ::testing::Test {
protected:
    FreshetControllerTest() {
        WriteAll(install.Path() / "kpx", "old program");
        WriteAll(install.Path() / "help.chm", "old help");
        before = Snapshot(install.Path());
    }

    // The server parts come from the same kVersionUrl, and the cache folder's path is passed as a
    // string.
    void Make(const std::string& program = "KPX", const std::string& version = "14.070700") {
        FreshetArgs args;
        args.programName = program;
        args.currentVersion = version;
        args.versionUrl = kVersionUrl;
        args.server = *SplitUrl(kVersionUrl);
        args.installFolder = install.Slash();
        controller = std::make_unique<FreshetController>(args, view, prompt, transport, programs,
                                                         cache.Path().string());
    }

    // Start-up through an answered probe and the version file's transfer.
    void Check(const std::string& versionFile, int status = 200) {
        Response r;
        r.status = status;
        r.body = versionFile;
        transport.Serve(kVersionUrl, r);
        // Tests that need another program or version call Make themselves first.
        if (!controller)
            Make();
        controller->OnInitDialog();
        transport.AnswerProbe(true);
        transport.RunAll();
    }

    // Paths start with '/', so kServer + path is a full address on the version server.
    void ServeFile(const std::string& path, const std::string& body) {
        Response r;
        r.body = body;
        transport.Serve(kServer + path, r);
    }

    // Presses the button and drains the transport; a flow that stops to ask or to wait stays
    // stopped.
    void Press() {
        controller->OnNextButton();
        transport.RunAll();
    }

    // The state after any failed install: error status, Update enabled again, no wait cursor, back
    // at Offered, and the install folder identical to the snapshot.
    void ExpectFailedUpdate() {
        EXPECT_EQ(view.status, kUpdateErrorText);
        EXPECT_EQ(view.button, kButtonUpdate);
        EXPECT_TRUE(view.buttonEnabled);
        EXPECT_FALSE(view.waitCursor);
        EXPECT_EQ(controller->GetStage(), Stage::Offered);
        EXPECT_EQ(Snapshot(install.Path()), before);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : prompt.Boxes())
            out.push_back(b.text);
        return out;
    }

    TempFolder install{"freshet-ctl"};
    TempFolder cache{"freshet-cache"};
    std::map<std::string, test::FileState> before;
    test::RecordingView view;
    ScriptedPrompt prompt;
    test::ScriptedTransport transport;
    test::ScriptedPrograms programs;
    // Declared last, so it is destroyed first, while the view, prompt, transport and programs it
    // was built with still exist.
    std::unique_ptr<FreshetController> controller;
};

// Before the probe answers, the probe goes to the version URL's host and port, the button is a
// disabled Next and nothing is requested; after a true answer the title, version, status and a 500
// ms timer are set and only the version URL is requested.
TEST_F(FreshetControllerTest, StartUpProbesTheVersionServerThenChecks) {
    Make();
    controller->OnInitDialog();
    EXPECT_EQ(transport.probed, "update.test:8443");
    EXPECT_EQ(view.button, kButtonNext);
    EXPECT_FALSE(view.buttonEnabled);
    EXPECT_TRUE(transport.requested.empty());
    transport.Serve(kVersionUrl, Response{200, "[KPX]\nver=14.1\n"});
    transport.AnswerProbe(true);
    EXPECT_EQ(view.title, "Qorvane软件更新程序 - KPX");
    EXPECT_EQ(view.currentVersion, "当前版本： 14.070700");
    EXPECT_EQ(view.status, kConnectingText);
    EXPECT_EQ(view.timerMs, 500);
    EXPECT_EQ(transport.requested, std::vector<std::string>{kVersionUrl});
}

// A failed probe raises one MB_OK box, stops at NoNetwork, sets no title and requests nothing,
// even when Next is pressed afterwards.
TEST_F(FreshetControllerTest, FailedProbeShowsTheBoxAndLeavesTheButtonDisabled) {
    Make();
    controller->OnInitDialog();
    transport.AnswerProbe(false);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoNetworkText});
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK);
    EXPECT_EQ(controller->GetStage(), Stage::NoNetwork);
    EXPECT_FALSE(view.buttonEnabled);
    EXPECT_TRUE(view.title.empty());
    EXPECT_TRUE(transport.requested.empty());
    controller->OnNextButton();
    EXPECT_TRUE(transport.requested.empty());
}

TEST_F(FreshetControllerTest, CheckOutcomes) {
    // Without a byte-order mark the version file is GBK text.
    const std::string newer = "[KPX]\nver=14.1\ninfo=" + Utf8ToGbk("修正了打印") + "\n";
    // Every case ends the check with CheckState 1; only Offered enables the button, names it
    // Update and shows the newest version, and ver=14.0707 against the current 14.070700 counts as
    // up to date.
    const struct {
        const char* name;
        Response response;
        const char* status;
        Stage stage;
        const char* info;
        bool copyKept;
    } cases[] = {
        {"newer", {200, newer}, kFoundNewText, Stage::Offered, "修正了打印", true},
        {"same",
         {200, "[KPX]\nver=14.0707\n"},
         kUpToDateText,
         Stage::UpToDate,
         kNoUpdateText,
         true},
        {"no section",
         {200, "[RWB]\nver=99\n"},
         kUpToDateText,
         Stage::UpToDate,
         kNoUpdateText,
         true},
        // A failed check says why in the information box.
        {"404 page",
         {404, newer},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器返回 HTTP 404，没有版本文件。",
         false},
        {"500",
         {500, newer},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器返回 HTTP 500，没有版本文件。",
         false},
        {"redirect",
         {302, newer},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器返回 HTTP 302，没有版本文件。",
         false},
        // Sent on to a plain-HTTP address: that address is named and refused.
        {"redirect to http",
         {302, newer, {}, true, "", "", "http://update.test/download/update.txt"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "拒绝下载 http://update.test/download/update.txt：更新程序只从 https:// 地址下载。",
         false},
        {"redirect to ftp",
         {301, newer, {}, true, "", "", "FTP://update.test/u\r\n.txt"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "拒绝下载 FTP://update.test/u\\x0d\\x0a.txt：更新程序只从 https:// 地址下载。",
         false},
        {"redirect to https",
         {307, newer, {}, true, "", "", "https://mirror.test/update.txt"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器返回 HTTP 307，没有版本文件。",
         false},
        {"redirect on the same server",
         {302, newer, {}, true, "", "", "//update.test:8443/u.txt"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器返回 HTTP 302，没有版本文件。",
         false},
        {"broken off",
         {200, newer, {}, true, "Connection reset"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "Connection reset",
         false},
        {"too big",
         {200, newer + std::string(kMaxVersionFileBytes, ';')},
         kConnectFailedText,
         Stage::ConnectFailed,
         kCheckTooLongText,
         false},
        {"gzip",
         {200, newer, {}, true, "", "gzip"},
         kConnectFailedText,
         Stage::ConnectFailed,
         "服务器以未请求的编码（Content-Encoding: gzip）发送版本文件。",
         false},
        {"identity",
         {200, newer, {}, true, "", "Identity"},
         kFoundNewText,
         Stage::Offered,
         "修正了打印",
         true},
    };
    // A failed check reports in view.info rather than in a box; a redirect is never followed, and
    // only a non-https target is named, with CR and LF shown as \x0d\x0a.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        view = test::RecordingView();
        transport.Serve(kVersionUrl, c.response);
        Make();
        controller->OnInitDialog();
        transport.AnswerProbe(true);
        transport.RunAll();
        EXPECT_EQ(view.status, c.status);
        EXPECT_EQ(controller->GetStage(), c.stage);
        EXPECT_EQ(controller->CheckState(), 1);
        EXPECT_EQ(view.info, c.info);
        EXPECT_EQ(view.button, c.stage == Stage::Offered ? kButtonUpdate : kButtonNext);
        EXPECT_EQ(view.buttonEnabled, c.stage == Stage::Offered);
        // The downloaded copy of the version file is kept only when the check got a usable file.
        EXPECT_EQ(!controller->VersionFile().Path().empty() &&
                      std::filesystem::exists(controller->VersionFile().Path()),
                  c.copyKept);
        EXPECT_EQ(view.newestVersion, c.stage == Stage::Offered ? "最新版本： 14.1" : "");
        if (c.stage == Stage::UpToDate) {
            EXPECT_EQ(view.totalBar, std::vector<int>{100});
        }
    }
    // None of the 14 cases may raise a box.
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(FreshetControllerTest, AcquisitionProgramWithVersionZeroIsOfferedAnyVersion) {
    Make("RWB", "0.0");
    Check("[RWB]\nver=1.2\n");
    EXPECT_EQ(controller->GetStage(), Stage::Offered);
    EXPECT_EQ(view.newestVersion, "最新版本： 1.2");
}

// The first 3 comes before any tick; each tick then adds 20 and wraps from 83 back to 3; after the
// check ends, one more tick sets 100 and stops the timer.
TEST_F(FreshetControllerTest, AnimationRunsUntilTheCheckEnds) {
    Make();
    transport.Serve(kVersionUrl, Response{200, "[KPX]\nver=1\n"});
    controller->OnInitDialog();
    transport.AnswerProbe(true);
    for (int i = 0; i < 6; ++i)
        controller->OnTimer();
    EXPECT_EQ(view.fileBar, (std::vector<int>{3, 23, 43, 63, 83, 3, 23}));
    transport.RunAll();
    controller->OnTimer();
    EXPECT_EQ(view.fileBar.back(), 100);
    EXPECT_EQ(view.timerMs, 0);
}

// File_4 has no leading '/' and is still fetched as /help.chm; each file lands in the install
// folder under its last name only, so kpx and help.chm are replaced and the folder holds exactly
// four files.
TEST_F(FreshetControllerTest, FourFilesMoveTheBarsAndReplaceTogether) {
    const std::string body(10000, 'n');
    Check("[KPX]\nver=14.1\nFile_N=4\nFile_1=/d/kpx\nFile_2=/d/a.dll\nFile_3=/d/b.dll\n"
          "File_4=help.chm\n");
    for (const char* path : {"/d/kpx", "/d/a.dll", "/d/b.dll", "/help.chm"})
        ServeFile(path, body + path);
    // Replaces the response served just above, so the program's content is exactly the 10000-byte
    // body.
    transport.Serve(std::string(kServer) + "/d/kpx", Response{200, body});
    Press();
    EXPECT_EQ(view.status, kUpdateDoneText);
    EXPECT_EQ(view.button, kButtonDone);
    EXPECT_TRUE(view.buttonEnabled);
    EXPECT_EQ(view.currentVersion, "当前版本： 14.1");
    EXPECT_FALSE(std::filesystem::exists(controller->VersionFile().Path()));
    EXPECT_EQ(ReadAll(install.Path() / "kpx"), body);
    EXPECT_EQ(ReadAll(install.Path() / "a.dll"), body + "/d/a.dll");
    EXPECT_EQ(ReadAll(install.Path() / "help.chm"), body + "/help.chm");
    EXPECT_EQ(Snapshot(install.Path()).size(), 4u);
    // 1, then each file fills its quarter of 1 .. 99 by its bytes, then 100; never back.
    const std::vector<int> first = {1, 1, 10, 20, 25, 25};
    EXPECT_EQ(std::vector<int>(view.totalBar.begin(), view.totalBar.begin() + 6), first);
    EXPECT_TRUE(std::is_sorted(view.totalBar.begin(), view.totalBar.end()));
    // The bar must pass 74 and reach 99 just before the final 100.
    EXPECT_NE(std::find(view.totalBar.begin(), view.totalBar.end(), 74), view.totalBar.end());
    EXPECT_EQ(view.totalBar.end()[-2], 99);
    EXPECT_EQ(view.totalBar.back(), 100);
    // The version file came in one block, the program in 4096, 4096 and 1808 bytes.
    EXPECT_EQ(std::vector<std::size_t>(transport.blocks.begin() + 1, transport.blocks.begin() + 4),
              (std::vector<std::size_t>{4096, 4096, 1808}));
    EXPECT_EQ(ReadAll(install.Path() / "kpx").size(), 10000u);
    // Five requests: the version file, then the four files in list order.
    EXPECT_EQ(transport.requested.size(), 5u);
    EXPECT_EQ(transport.requested[4], std::string(kServer) + "/help.chm");
}

// With File_2 absent, the list stops after File_1, so /d/c is never requested and the bar goes 1,
// 1, 99, 100; a missing, zero or negative File_N fetches nothing, yet the update still finishes.
TEST_F(FreshetControllerTest, FileCountCases) {
    const struct {
        const char* section;
        std::vector<std::string> fetched;
        std::vector<int> totalBar;
    } cases[] = {
        {"File_N=3\nFile_1=/d/kpx\nFile_3=/d/c\n", {"/d/kpx"}, {1, 1, 99, 100}},
        {"File_N=0\nFile_1=/d/kpx\n", {}, {1, 100}},
        {"File_1=/d/kpx\n", {}, {1, 100}},
        {"File_N=-1\nFile_1=/d/kpx\n", {}, {1, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        controller.reset();
        transport.requested.clear();
        view = test::RecordingView();
        Check(std::string("[KPX]\nver=15\n") + c.section);
        ServeFile("/d/kpx", "new");
        // Cleared so that only the install's values are compared.
        view.totalBar.clear();
        Press();
        // The first request is the version file; the rest are reduced to their paths.
        std::vector<std::string> fetched(transport.requested.begin() + 1,
                                         transport.requested.end());
        for (auto& f : fetched)
            f = f.substr(std::string(kServer).size());
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(view.totalBar, c.totalBar);
        EXPECT_EQ(view.button, kButtonDone);
        EXPECT_EQ(view.status, kUpdateDoneText);
    }
}

// 1501 entries are all fetched and installed, while kMaxFileCount + 1 entries are refused before
// any request.
TEST_F(FreshetControllerTest, LongListsAreFetchedWholeOrRefusedBeforeAnyDownload) {
    const auto listOf = [](int count) {
        std::string section = "[KPX]\nver=15\nFile_N=" + std::to_string(count) + "\n";
        for (int i = 1; i <= count; ++i)
            section += "File_" + std::to_string(i) + "=/d/f" + std::to_string(i) + "\n";
        return section;
    };
    Check(listOf(1501));
    for (int i = 1; i <= 1501; ++i)
        ServeFile("/d/f" + std::to_string(i), "new " + std::to_string(i));
    transport.requested.clear();
    Press();
    EXPECT_EQ(transport.requested.size(), 1501u);
    EXPECT_EQ(view.status, kUpdateDoneText);
    EXPECT_EQ(view.currentVersion, "当前版本： 15");
    EXPECT_EQ(ReadAll(install.Path() / "f1501"), "new 1501");
    EXPECT_EQ(Snapshot(install.Path()).size(), before.size() + 1501);

    // Past the bound nothing is fetched, and the box says why.
    controller.reset();
    // Removes the fetched f… files; kpx and help.chm do not start with 'f', so the folder matches
    // before again for ExpectFailedUpdate.
    for (const auto& entry : std::filesystem::directory_iterator(install.Path())) {
        if (entry.path().filename().string()[0] == 'f')
            std::filesystem::remove(entry.path());
    }
    Check(listOf(kMaxFileCount + 1));
    transport.requested.clear();
    Press();
    EXPECT_TRUE(transport.requested.empty());
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"版本文件列出的文件超过 " + std::to_string(kMaxFileCount) +
                                       " 个，更新程序不安装这样的版本，没有下载任何文件。"});
    ExpectFailedUpdate();
}

// Each case serves a good first file and a faulty second one; after the single box the folder must
// still equal the snapshot, although the first file had already arrived.
TEST_F(FreshetControllerTest, EveryFaultLeavesTheInstallFolderAsItWas) {
    const std::string body(9000, 'b');
    const std::string goodSha = Digest(body);
    const struct {
        const char* name;
        std::string extraKeys;
        Response second; // the response for the second file
        std::string box;
    } cases[] = {
        {"404", "", {404, "Not Found"}, "下载 /d/help.chm 失败：服务器返回 HTTP 404。"},
        {"500", "", {500, "oops"}, "下载 /d/help.chm 失败：服务器返回 HTTP 500。"},
        {"redirect",
         "",
         {302, ""},
         "下载 /d/help.chm 失败：服务器要求转向（HTTP 302），更新程序不跟随转向。"},
        {"short body",
         "",
         {200, body, 12000},
         "文件 /d/help.chm 不完整：收到 9000 字节，应为 12000 字节。"},
        {"long body", "", {200, body, 8000}, "文件 /d/help.chm 超出服务器声明的长度 8000 字节。"},
        {"broken off",
         "",
         {200, body, {}, true, "Remote host closed the connection"},
         "Remote host closed the connection"},
        {"closed early",
         "",
         {200, body, 12000, true, kConnectionClosedText},
         "文件 /d/help.chm 不完整：收到 9000 字节，应为 12000 字节。"},
        {"gzip",
         "",
         {200, body, {}, true, "", "gzip"},
         "下载 /d/help.chm 失败：服务器以未请求的编码（Content-Encoding: gzip）发送，文件未安装。"},
        {"digest",
         "SHA256_2=" + std::string(64, '0') + "\n",
         {200, body},
         "文件 /d/help.chm 的 SHA-256 校验值不符，文件已损坏或被篡改。"},
        {"bad name",
         "File_3=/d/../..\n",
         {200, body},
         "版本文件中的文件“/d/../..”无效：只能是安装目录中的普通文件名。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        prompt = ScriptedPrompt();
        view = test::RecordingView();
        // "bad name" needs File_N=3 so that its File_3 entry, given in extraKeys, is read.
        const std::string count = c.name == std::string("bad name") ? "3" : "2";
        Check("[KPX]\nver=15\nFile_N=" + count + "\nFile_1=/d/kpx\nFile_2=/d/help.chm\n" +
              c.extraKeys);
        ServeFile("/d/kpx", "new program");
        transport.Serve(std::string(kServer) + "/d/help.chm", c.second);
        Press();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        ExpectFailedUpdate();
        // The version file is kept, so the user can try again.
        EXPECT_TRUE(std::filesystem::exists(controller->VersionFile().Path()));
    }
    // Once the server is mended, the same dialog updates.
    transport.Serve(std::string(kServer) + "/d/help.chm", Response{200, body});
    controller.reset();
    prompt = ScriptedPrompt();
    // A SHA256_2 that matches the body lets the same list install.
    Check("[KPX]\nver=15\nFile_N=2\nFile_1=/d/kpx\nFile_2=/d/help.chm\nSHA256_2=" + goodSha + "\n");
    Press();
    EXPECT_EQ(view.status, kUpdateDoneText);
    EXPECT_EQ(ReadAll(install.Path() / "help.chm"), body);
}

// Without a declared length, the file bar goes 0, then busy, then 100.
TEST_F(FreshetControllerTest, UnknownLengthShowsABusyBar) {
    Check("[KPX]\nver=15\nFile_N=1\nFile_1=/kpx\n");
    Response r{200, std::string(10000, 'x')};
    r.sendLength = false;
    transport.Serve(std::string(kServer) + "/kpx", r);
    view.fileBar.clear();
    Press();
    EXPECT_EQ(view.fileBar, (std::vector<int>{0, FreshetView::kBusy, 100}));
    EXPECT_EQ(view.status, kUpdateDoneText);
}

// RunOne completes the first file, which waits staged in the install folder as one extra entry;
// Cancel must abort the open transfer and remove it, and later queued work must not bring it back.
TEST_F(FreshetControllerTest, CancelAbortsTheTransferAndRemovesStagedFiles) {
    Check("[KPX]\nver=15\nFile_N=2\nFile_1=/kpx\nFile_2=/help.chm\n");
    ServeFile("/kpx", "new");
    ServeFile("/help.chm", "new help");
    controller->OnNextButton();
    transport.RunOne(); // the first file is staged, the second requested
    EXPECT_EQ(Snapshot(install.Path()).size(), before.size() + 1);
    controller->Cancel();
    EXPECT_GE(transport.aborts, 1);
    EXPECT_EQ(Snapshot(install.Path()), before);
    transport.RunAll();
    EXPECT_EQ(Snapshot(install.Path()), before);
}

// With a process running, answering No ends the dialog with IDCANCEL, closes nothing and fetches
// nothing beyond the version file.
TEST_F(FreshetControllerTest, RunningProgramIsClosedOnlyAfterTheUserAgrees) {
    Check("[KPX]\nver=15\nFile_N=1\nFile_1=/kpx\n");
    ServeFile("/kpx", "new");
    programs.running = {4242};
    prompt.Answer(IDNO);
    Press();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"KPX" + std::string(kRunningQuestionSuffix)});
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_YESNO);
    EXPECT_EQ(view.ended, IDCANCEL);
    EXPECT_TRUE(programs.closed.empty());
    EXPECT_EQ(transport.requested.size(), 1u);
    // The program file is looked for under its real name in the install folder.
    EXPECT_EQ(programs.searched, std::vector<std::string>{install.Slash() + "kpx"});
}

// When closing fails, the update stops before any download and offers Update again; the refused
// signal's box carries its code, 1.
TEST_F(FreshetControllerTest, ClosingOutcomes) {
    const struct {
        CloseOutcome outcome;
        std::string box;
    } cases[] = {
        {{CloseOutcome::SignalRefused, 1}, "强制关闭程序失败，错误代码为： 1"},
        {{CloseOutcome::StillRunning, 0}, kTerminateFailedText},
    };
    for (const auto& c : cases) {
        controller.reset();
        prompt = ScriptedPrompt();
        Check("[KPX]\nver=15\nFile_N=1\nFile_1=/kpx\n");
        ServeFile("/kpx", "new");
        programs.running = {4242};
        programs.closeOutcome = c.outcome;
        prompt.Answer(IDYES);
        transport.requested.clear();
        Press();
        EXPECT_EQ(BoxTexts().back(), c.box);
        EXPECT_TRUE(view.buttonEnabled);
        EXPECT_EQ(view.button, kButtonUpdate);
        EXPECT_TRUE(transport.requested.empty());
        EXPECT_EQ(Snapshot(install.Path()), before);
    }
    // Closed: the update goes on.
    controller.reset();
    prompt = ScriptedPrompt();
    Check("[KPX]\nver=15\nFile_N=1\nFile_1=/kpx\n");
    // A default CloseOutcome lets the close succeed, so the update goes on.
    programs.closeOutcome = {};
    programs.running = {4242};
    programs.closed.clear();
    prompt.Answer(IDYES);
    Press();
    EXPECT_EQ(programs.closed, std::vector<int>{4242});
    EXPECT_EQ(view.status, kUpdateDoneText);
    EXPECT_EQ(ReadAll(install.Path() / "kpx"), "new");
}

// holdClose makes the fake keep the finish callback in held, so the test decides whether the
// controller is cancelled, destroyed or left alone before the close completes.
TEST_F(FreshetControllerTest, ClosingTheProgramWaitsWithoutHoldingTheFlows) {
    for (const char* end : {"cancelled", "gone", "closed"}) {
        SCOPED_TRACE(end);
        controller.reset();
        prompt = ScriptedPrompt();
        view = test::RecordingView();
        transport.requested.clear();
        Check("[KPX]\nver=15\nFile_N=1\nFile_1=/kpx\n");
        ServeFile("/kpx", "new");
        programs.running = {4242};
        programs.closed.clear();
        programs.holdClose = true;
        prompt.Answer(IDYES);
        Press();
        // The button has returned; the flows wait for the closing and say so.
        ASSERT_TRUE(programs.held);
        EXPECT_EQ(view.status, "正在关闭 KPX...");
        EXPECT_EQ(controller->GetStage(), Stage::Installing);
        EXPECT_FALSE(view.buttonEnabled);
        EXPECT_EQ(transport.requested.size(), 1u);
        if (end == std::string("cancelled"))
            controller->Cancel();
        if (end == std::string("gone"))
            controller.reset();
        programs.holdClose = false;
        // Moved out and cleared before the call, so the callback runs once.
        auto held = std::move(programs.held);
        programs.held = nullptr;
        held();
        transport.RunAll();
        EXPECT_EQ(programs.closed, std::vector<int>{4242});
        if (end == std::string("closed")) {
            EXPECT_EQ(view.status, kUpdateDoneText);
            EXPECT_EQ(ReadAll(install.Path() / "kpx"), "new");
        } else {
            EXPECT_EQ(transport.requested.size(), 1u);
            EXPECT_EQ(Snapshot(install.Path()), before);
        }
        // Whatever the end, the only box is the closing question.
        EXPECT_EQ(BoxTexts().size(), 1u); // the question only
    }
}

// KPX and rwb are launched by full path in the install folder, which is also the working folder,
// while RWB launches nothing and a box names where RWB.exe lies.
TEST_F(FreshetControllerTest, DoneRestartsTheProgramByFullPath) {
    const struct {
        const char* program;
        bool launched;
    } cases[] = {{"KPX", true}, {"rwb", true}, {"RWB", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        controller.reset();
        prompt = ScriptedPrompt();
        programs.launched.clear();
        view = test::RecordingView();
        Make(c.program, "1");
        Check(std::string("[") + c.program + "]\nver=2\n");
        Press();
        ASSERT_EQ(view.button, kButtonDone);
        controller->OnNextButton();
        EXPECT_EQ(view.ended, IDOK);
        if (c.launched) {
            const std::string name = c.program == std::string("KPX") ? "kpx" : c.program;
            ASSERT_EQ(programs.launched.size(), 1u);
            EXPECT_EQ(programs.launched[0].first, install.Slash() + name);
            EXPECT_EQ(programs.launched[0].second, install.Slash());
            EXPECT_TRUE(prompt.Boxes().empty());
        } else {
            EXPECT_TRUE(programs.launched.empty());
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                      "RWB 采集系统文件已更新完毕，请到如下目录找到该文件后，覆盖"
                                      "仪器中的该文件即可。\n" +
                                      install.Slash() + "RWB.exe"});
        }
    }
    // When launching fails, the box names the full path and the error text.
    programs.launchError = "No such file or directory";
    controller.reset();
    prompt = ScriptedPrompt();
    Make("KPX", "1");
    Check("[KPX]\nver=2\n");
    Press();
    controller->OnNextButton();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"无法启动 " + install.Slash() +
                                                   "kpx：No such file or directory"});
}

} // namespace
} // namespace kpx::freshet
