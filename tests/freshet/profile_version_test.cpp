// The version file read with the profile rules, and the comparison of versions.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "Freshet/profile_text.h"
#include "Freshet/version_number.h"
#include "platform/gbk_text.h"

namespace kpx::freshet {
namespace {

// Writes each UTF-16 unit as two bytes, low byte first, after an optional FF FE byte-order mark; a
// character outside the basic plane must already be a surrogate pair in text.
std::string Utf16Le(const std::u16string& text, bool bom = true) {
    std::string out = bom ? "\xFF\xFE" : "";
    for (const char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Traced through the cases: section and key names match in any case and with blanks trimmed, so "
// [ kpx ]  " is [KPX]. The first match wins, so the later ver=99 and the second [KPX] section are
// never read. One pair of double or single quotes is stripped and the blanks inside are kept, but
// a lone quote stays. Comment lines and lines without '=' hold no key, and a key with an empty
// value gives "" rather than the default.
TEST(FreshetProfileText, FindsValuesWithTheProfileRules) {
    const std::string file = "; the maker's version file\r\n"
                             "[RWB]\r\n"
                             "ver=9.0\r\n"
                             "  [ kpx ]  \r\n"
                             "  VER  =   14.1  \r\n"
                             "info=\"  quoted, blanks kept  \"\r\n"
                             "single='x'\r\n"
                             "lonely=\"\r\n"
                             ";File_1=/commented\r\n"
                             "ver=99\r\n"
                             "no equals sign\r\n"
                             "empty=\r\n"
                             "[KPX]\r\n"
                             "other=second section\n";
    const ProfileText p = ProfileText::FromBytes(file);
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"KPX", "ver", "14.1"}, // first section and key, any case, trimmed
        {"RWB", "VER", "9.0"},     {"KPX", "info", "  quoted, blanks kept  "},
        {"KPX", "single", "x"},    {"KPX", "lonely", "\""}, // one quote alone is kept
        {"KPX", "File_1", "dflt"},                          // a comment line is no key
        {";File_1", "x", "dflt"},  {"KPX", "no equals sign", "dflt"},
        {"KPX", "empty", ""},     // present but empty: not the default
        {"KPX", "other", "dflt"}, // only the first section of a name counts
        {"NONE", "ver", "dflt"},
    };
    // The last argument is the buffer size in characters that the value is cut to.
    for (const auto& c : cases)
        EXPECT_EQ(p.GetString(c.section, c.key, "dflt", 255), c.expected)
            << c.section << "/" << c.key;
}

// The encoding comes from the first bytes: FF FE means UTF-16LE, EF BB BF means UTF-8, and
// anything else is read as GBK; every form comes back as UTF-8.
TEST(FreshetProfileText, ReadsGbkUtf16AndUtf8Files) {
    const std::string info = "修正了曲线打印";
    const std::string gbk = "[KPX]\nver=14.1\ninfo=" + Utf8ToGbk(info) + "\n";
    EXPECT_EQ(ProfileText::FromBytes(gbk).GetString("KPX", "info", "", 511), info);

    const std::string utf16 = Utf16Le(u"[KPX]\r\nver=14.1\r\ninfo=修正了曲线打印\r\n");
    EXPECT_EQ(ProfileText::FromBytes(utf16).GetString("KPX", "info", "", 511), info);
    EXPECT_EQ(ProfileText::FromBytes(utf16).GetString("KPX", "ver", "", 255), "14.1");

    const std::string utf8 = "\xEF\xBB\xBF[KPX]\nver=2\ninfo=" + info + "\n";
    EXPECT_EQ(ProfileText::FromBytes(utf8).GetString("KPX", "info", "", 511), info);
    EXPECT_EQ(ProfileText::FromBytes(utf8).GetString("KPX", "ver", "", 255), "2");
}

// The limit counts characters, not bytes: 511 ASCII characters are 511 bytes, but 511 of the
// three-byte UTF-8 character are 1533 bytes. The default is cut the same way, from 600 characters
// down to 519.
TEST(FreshetProfileText, CutsValuesToTheirBufferInCharacters) {
    const std::string longInfo(600, 'i');
    const std::string chinese = [] {
        std::string s;
        for (int i = 0; i < 600; ++i)
            s += "新";
        return s;
    }();
    const ProfileText p = ProfileText::FromBytes(
        "[KPX]\ninfo=" + longInfo + "\ncn=" + Utf8ToGbk(chinese) + "\nver=" + longInfo + "\n");
    EXPECT_EQ(p.GetString("KPX", "info", "", 511), std::string(511, 'i'));
    EXPECT_EQ(p.GetString("KPX", "cn", "", 511), chinese.substr(0, 511 * 3));
    EXPECT_EQ(p.GetString("KPX", "ver", "", 255).size(), 255u);
    EXPECT_EQ(p.GetString("KPX", "File_N", longInfo, 519), std::string(519, 'i'));
    // A character outside the basic plane takes two units and is never cut in half.
    EXPECT_EQ(CutToUtf16Units("a\xF0\x9F\x98\x80", 2), "a");
    // With 3 units, the 'a' (one unit) and the emoji (two units) both fit.
    EXPECT_EQ(CutToUtf16Units("a\xF0\x9F\x98\x80", 3), "a\xF0\x9F\x98\x80");
}

// Empty input, bare byte-order marks, unclosed sections, keys without values, zero bytes and an
// HTML error page all leave the default in place.
TEST(FreshetProfileText, OddBytesReadAsTextWithoutHarm) {
    for (const std::string& bytes :
         {std::string(), std::string("\xFF\xFE"), std::string("\xFF\xFE[", 3), std::string("[KPX"),
          std::string("[KPX]\nver"), std::string("\0\0\0[KPX]\0=", 10),
          std::string("<html><body>404 Not Found</body></html>")})
        EXPECT_EQ(ProfileText::FromBytes(bytes).GetString("KPX", "ver", "14.070700", 255),
                  "14.070700");
    // The bytes 00 D8 are a high surrogate with no low one after it; it becomes U+FFFD (EF BF BD),
    // and the 'A' that follows is kept.
    EXPECT_EQ(Utf16ToUtf8(std::string("\x00\xD8\x41\x00", 4), false), "\xEF\xBF\xBD"
                                                                      "A");
}

// Both strings are read as doubles and compared: 14.0707 and 14.070700 are equal, 14.07 is less,
// and text with no leading number counts as 0. "  15x" reads as 15 and "1e2" as 100, while neither
// "nan" against 1 nor "-1" against 0.0 is newer.
TEST(FreshetVersionNumber, ComparesAsTheCLibraryConvertsThem) {
    const struct {
        const char* newest;
        const char* current;
        bool newer;
    } cases[] = {
        {"14.0707", "14.070700", false}, // equal
        {"14.1", "14.070700", true},
        {"14.07", "14.070700", false},
        {"0.1", "0.0", true}, // the acquisition program: any positive version
        {"1", "0.0", true},
        {"abc", "0.0", false}, // no number counts as 0
        {"abc", "14.070700", false},
        {"  15x", "14.070700", true}, // blanks skipped, stops at the first non-digit
        {"1e2", "99", true},
        {"nan", "1", false},
        {"", "14.070700", false},
        {"-1", "0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(c.newest, c.current), c.newer) << c.newest << " vs " << c.current;
    // Trailing zeros leave the value unchanged.
    EXPECT_DOUBLE_EQ(VersionNumber("14.070700"), 14.0707);
}

// Read as a decimal count: leading blanks are skipped, reading stops at a non-digit, empty and
// negative text give 0, and a number past the range is held at LLONG_MAX.
TEST(FreshetVersionNumber, FileCountsReadAsDecimal) {
    const struct {
        const char* text;
        long long count;
    } cases[] = {{"3", 3},
                 {"0", 0},
                 {"", 0},
                 {"-1", 0},
                 {"-99999999999", 0},
                 {" 4x", 4},
                 {"1000", 1000},
                 {"1501", 1501},
                 {"99999999999999999999", LLONG_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(FileCountValue(c.text), c.count) << c.text;
}

// Makes a locale whose decimal point is a comma, as many desktops have, with the system's
// locale compiler; empty when there is none.
std::string MakeCommaLocale(const std::filesystem::path& dir) {
    // The source defines only LC_NUMERIC, with a comma as decimal point, and localedef compiles it
    // into dir. Its exit status is ignored; success is judged by whether the compiled LC_NUMERIC
    // file exists.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "comma.src") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                        "grouping 3;3\nEND LC_NUMERIC\n";
    const std::string cmd = "localedef -i '" + (dir / "comma.src").string() + "' -f UTF-8 '" +
                            (dir / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    return std::filesystem::exists(dir / "xx_XX.UTF-8" / "LC_NUMERIC") ? "xx_XX.UTF-8" : "";
}

TEST(FreshetVersionNumber, CommaDecimalDesktopStillSeesTheNewerVersion) {
    // The process number in the folder name keeps parallel runs apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("freshet-locale-" + std::to_string(::getpid()));
    const std::string name = MakeCommaLocale(dir);
    if (name.empty()) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef cannot make a comma-decimal locale here";
    }
    // LOCPATH makes the C library look for locales in dir, so the made name can be set.
    setenv("LOCPATH", dir.c_str(), 1);
    // Copied into a string because a later setlocale call may overwrite what the returned pointer
    // shows.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, name.c_str()), nullptr);
    // With the comma in force, strtod would read "14.1" as 14, so the checks below show that
    // versions are read the same whatever the locale.
    EXPECT_EQ(std::strtod("14,1", nullptr), 14.1); // the locale is in force
    EXPECT_TRUE(IsNewerVersion("14.1", "14.070700"));
    EXPECT_FALSE(IsNewerVersion("14.0707", "14.070700"));
    EXPECT_DOUBLE_EQ(VersionNumber("14.1"), 14.1);
    // The old locale and environment are restored so later tests read numbers as before.
    std::setlocale(LC_NUMERIC, before.c_str());
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kpx::freshet
