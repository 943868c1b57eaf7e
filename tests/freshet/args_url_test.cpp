// The updater's arguments and the split of the version-file address.
#include <gtest/gtest.h>

#include "Freshet/freshet_args.h"
#include "Freshet/freshet_texts.h"
#include "Freshet/url_parts.h"
#include "platform/program_path.h"
#include "platform/prompt.h"
#include "tests/shell/temp_folder.h"

namespace kpx::freshet {
namespace {

// An https address with no port, so the parsed server port falls back to 443.
constexpr char kUrl[] = "https://www.example.com/download/update.txt";

// argv[0] is the updater itself; the next four are program name, current version, version URL and
// install folder, and parsing also splits the URL into host, port and path.
TEST(FreshetArgs, TakesTheFourArgumentsAsTheAnalysisProgramPassesThem) {
    // The folder opens with a quote that is never closed, so that it may hold blanks.
    const ArgsResult r =
        ParseFreshetArgs({"freshet", "KPX", "14.070700", kUrl, "\"/opt/Qorvane soft/KPX 14/"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.args.programName, "KPX");
    EXPECT_EQ(r.args.currentVersion, "14.070700");
    EXPECT_EQ(r.args.versionUrl, kUrl);
    EXPECT_EQ(r.args.installFolder, "/opt/Qorvane soft/KPX 14/");
    EXPECT_EQ(r.args.server.host, "www.example.com");
    EXPECT_EQ(r.args.server.port, 443);
    EXPECT_EQ(r.args.server.path, "/download/update.txt");
}

// A missing trailing '/' is added and a quote at either end is dropped; a lone '/' stays as it is.
TEST(FreshetArgs, FolderGetsItsTrailingSeparatorAndLosesStrayQuotes) {
    const struct {
        const char* given;
        const char* folder;
    } cases[] = {
        {"/opt/kpx", "/opt/kpx/"},
        {"/opt/kpx/", "/opt/kpx/"},
        {"\"/opt/kpx", "/opt/kpx/"},
        {"\"/opt/k px/\"", "/opt/k px/"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        const ArgsResult r = ParseFreshetArgs({"freshet", "RWB", "0.0", kUrl, c.given});
        ASSERT_TRUE(r.ok) << c.given;
        EXPECT_EQ(r.args.installFolder, c.folder) << c.given;
    }
}

// Fewer than five items, even an empty argv, give the usage text; a URL without a scheme gets the
// general https message, while an http one in either case is named in its own message, and every
// refusal uses MB_ICONERROR.
TEST(FreshetArgs, RefusesWithTheMessageThatFits) {
    const std::string usage = kUsageText;
    const struct {
        std::vector<std::string> argv;
        std::string message;
    } cases[] = {
        {{"freshet", "KPX", "14.070700", kUrl}, usage},
        {{"freshet"}, usage},
        {{}, usage},
        {{"freshet", "KPX", "1", "ftp://h/u.txt", "/opt/"}, kNotHttpsText},
        {{"freshet", "KPX", "1", "www.example.com/u.txt", "/opt/"}, kNotHttpsText},
        // Anyone on the way could replace what comes over plain HTTP.
        {{"freshet", "KPX", "1", "http://www.example.com/u.txt", "/opt/"},
         "版本文件URL“http://www.example.com/u.txt”不加密：应为https://开头，"
         "否则途中任何人都能替换下载的程序。"},
        {{"freshet", "KPX", "1", "HTTP://h:8080/u.txt", "/opt/"},
         "版本文件URL“HTTP://h:8080/u.txt”不加密：应为https://开头，"
         "否则途中任何人都能替换下载的程序。"},
        {{"freshet", "../bin/sh", "1", kUrl, "/opt/"},
         "程序名“../bin/sh”无效：应为安装目录中的一个文件名。"},
        {{"freshet", "", "1", kUrl, "/opt/"}, "程序名“”无效：应为安装目录中的一个文件名。"},
        {{"freshet", "KPX", "1", kUrl, "opt/kpx"}, "安装路径“opt/kpx”应为绝对路径。"},
        {{"freshet", "KPX", "1", kUrl, "\""}, "安装路径“”应为绝对路径。"},
    };
    for (const auto& c : cases) {
        const ArgsResult r = ParseFreshetArgs(c.argv);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.boxFlags, MB_ICONERROR);
    }
}

// A folder whose files this user may not replace: said before anything is fetched.
TEST(FreshetArgs, AFolderTheUserMayNotChangeIsRefusedAtOnce) {
    // LockedFolder may not manage to take the rights away, in which case the test skips instead of
    // failing.
    const test::TempFolder folder;
    const test::LockedFolder locked(folder.Path());
    if (!locked.Locked())
        GTEST_SKIP() << "the folder could not be locked here";
    const ArgsResult r = ParseFreshetArgs({"freshet", "KPX", "1", kUrl, folder.Path()});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, UpdateNeedsFolderRightsText(folder.Path()));
    EXPECT_EQ(r.boxFlags, MB_ICONERROR);
}

// ".hidden" and "..x" pass, while "." and ".." fail, as does any '/', '\\' or control character;
// 255 bytes pass and 256 fail.
TEST(FreshetArgs, PlainFileNames) {
    for (const char* good : {"KPX", "kpx", "RWB.exe", "a b", "说明.txt", "..x", ".hidden"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/etc", "a\\b", "a\tb", "a\nb", "\x7f"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(IsPlainFileName(std::string(255, 'n')));
    EXPECT_FALSE(IsPlainFileName(std::string(256, 'n')));
}

// The scheme is lowercased while the host keeps its case; a missing or empty port falls back to 80
// or 443; an empty path becomes "/", and a query right after the host gets "/" in front.
TEST(FreshetUrlParts, SplitsSchemeHostPortAndPath) {
    const struct {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://www.example.com:8080/download/update.txt", "http", "www.example.com", 8080,
         "/download/update.txt"},
        {"http://www.example.com/download/update.txt", "http", "www.example.com", 80,
         "/download/update.txt"},
        {"https://www.example.com/u.ini", "https", "www.example.com", 443, "/u.ini"},
        {"HTTPS://Host:8443/a/b/c?x=1", "https", "Host", 8443, "/a/b/c?x=1"},
        {"http://127.0.0.1", "http", "127.0.0.1", 80, "/"},
        {"http://h:/x", "http", "h", 80, "/x"},
        {"http://h?q", "http", "h", 80, "/?q"},
        {"http://[::1]:9000/v", "http", "[::1]", 9000, "/v"},
        {"http://h:65535/", "http", "h", 65535, "/"},
    };
    for (const auto& c : cases) {
        const auto parts = SplitUrl(c.url);
        ASSERT_TRUE(parts) << c.url;
        EXPECT_EQ(parts->scheme, c.scheme) << c.url;
        EXPECT_EQ(parts->host, c.host) << c.url;
        EXPECT_EQ(parts->port, c.port) << c.url;
        EXPECT_EQ(parts->path, c.path) << c.url;
    }
    // A bracketed IPv6 host keeps its brackets in host, and ConnectHost strips them.
    EXPECT_EQ(SplitUrl("http://[::1]:9000/v")->ConnectHost(), "::1");
}

// Also refused: port 0 or 65536, a port with a letter, user information, blanks or control
// characters, unbalanced or empty brackets, and an empty text.
TEST(FreshetUrlParts, RefusesOtherSchemesAndBrokenAddresses) {
    for (const char* url :
         {"ftp://h/u.txt", "file:///etc/passwd", "http:/h/x", "http://", "http:///x", "http://h:0/",
          "http://h:65536/", "http://h:8o/", "http://user:pw@h/x", "http://h x/", "http://h/\x01",
          "http://[::1/x", "http://[]/x", "http://h]/x", "http://a\\b/x", ""})
        EXPECT_FALSE(SplitUrl(url)) << url;
}

// Whatever text the version file gives is appended as a path to the server's own scheme, host and
// port, and a path without a leading '/' gets one.
TEST(FreshetUrlParts, ServerPathsStayOnTheVersionFileServer) {
    const UrlParts server = *SplitUrl("https://h.example:8443/download/update.txt");
    EXPECT_EQ(UrlOnServer(server, "/download/kpx"), "https://h.example:8443/download/kpx");
    // Without its slash a path would read as user information naming another host.
    EXPECT_EQ(UrlOnServer(server, "@evil.example/x"), "https://h.example:8443/@evil.example/x");
    EXPECT_EQ(UrlOnServer(server, "kpx"), "https://h.example:8443/kpx");
    // An address in the version file is a path on it too, over the same https.
    EXPECT_EQ(UrlOnServer(server, "http://evil.example/kpx"),
              "https://h.example:8443/http://evil.example/kpx");
    EXPECT_EQ(UrlOnServer(server, "//evil.example/kpx"),
              "https://h.example:8443//evil.example/kpx");
}

} // namespace
} // namespace kpx::freshet
