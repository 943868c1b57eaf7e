// PDF text mending: radicals in ToUnicode CMaps become the ideographs that were drawn, checked
// on hand-written CMaps, hand-made PDFs and Qt's own output read back by poppler.
#include <QFile>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "platform/qt/pdf_unicode_mend.h"
#include "platform/qt/qt_dc.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// True for CJK Unified Ideographs Extension A (3400–4DBF), the main block (4E00–9FFF) and the
// supplementary-plane extensions from 20000 through 323AF.
bool IsUnifiedIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0x20000 && c <= 0x323AF);
}

// Walks both radical blocks code by code. Each assigned code in the CJK Radicals Supplement
// (U+2E80–U+2EF3) and each Kangxi radical (U+2F00–U+2FD5) must name a unified ideograph. Codes
// just outside those blocks, and characters that are not radicals, must give 0, the "no
// replacement" answer.
TEST(PdfRadicalTable, EveryRadicalNamesAUnifiedIdeograph) {
    // Counts the supplement codes that do map. 0x2E80..0x2EF3 is 116 codes; without the one
    // unassigned U+2E9A that leaves the 115 checked below.
    int supplement = 0;
    for (char32_t c = 0x2E80; c <= 0x2EF3; ++c) {
        const char32_t ideograph = IdeographForRadical(c);
        if (c == 0x2E9A) {
            EXPECT_EQ(ideograph, 0u) << "U+2E9A is unassigned";
            continue;
        }
        EXPECT_TRUE(IsUnifiedIdeograph(ideograph)) << std::hex << unsigned(c);
        ++supplement;
    }
    EXPECT_EQ(supplement, 115);
    // All 214 Kangxi radicals are assigned, so there is no gap to skip here.
    for (char32_t c = 0x2F00; c <= 0x2FD5; ++c)
        EXPECT_TRUE(IsUnifiedIdeograph(IdeographForRadical(c))) << std::hex << unsigned(c);
    // One below the supplement block, one past its last code, one past the last Kangxi radical,
    // then an ideograph and ASCII 'A'.
    for (char32_t c : {0x2E7Fu, 0x2EF4u, 0x2FD6u, 0x4E00u, 0x41u})
        EXPECT_EQ(IdeographForRadical(c), 0u) << std::hex << unsigned(c);

    // The characters of the reports; 户 is the Simplified-Chinese door the fonts draw for ⼾,
    // not the decomposition's 戶.
    const std::map<char32_t, char32_t> seen = {
        {0x2F00, U'一'}, {0x2F0A, U'入'}, {0x2F12, U'力'}, {0x2F2F, U'工'},
        {0x2F44, U'斤'}, {0x2F45, U'方'}, {0x2F46, U'无'}, {0x2F47, U'日'},
        {0x2F70, U'示'}, {0x2ED3, U'长'}, {0x2FAF, U'面'}, {0x2EDA, U'页'},
        {0x2F24, U'大'}, {0x2F3E, U'户'}, {0x2EE7, U'卤'}, {0x2E87, U'𠘨'}};
    // Spot checks against the exact ideograph, not just the block it lies in.
    for (const auto& [radical, ideograph] : seen)
        EXPECT_EQ(IdeographForRadical(radical), ideograph) << std::hex << unsigned(radical);
}

// --- CMaps -------------------------------------------------------------------------------

QByteArray CMap(const QByteArray& sections) {
    // Wraps the given bf sections in a fixed Identity-UCS preamble and postamble with a two-byte
    // codespace, so a mended CMap can be compared byte for byte with another CMap() result.
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           sections + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Joins UTF-16 surrogate pairs into single code points; any other unit passes through as it is.
// Example: D841 DE28 gives 0x10000 + (0x41 << 10) + 0x228 = 0x20628.
std::u32string CodePoints(const std::u16string& u) {
    std::u32string out;
    for (size_t i = 0; i < u.size(); ++i) {
        if (u[i] >= 0xD800 && u[i] < 0xDC00 && i + 1 < u.size()) {
            out.push_back(0x10000 + ((u[i] - 0xD800) << 10) + (u[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u[i]);
        }
    }
    return out;
}

// Reads the hex four digits at a time into UTF-16 units and drops a tail shorter than four. For
// example, "00662F45" gives {0x0066, 0x2F45}.
std::u16string UnitsOfHex(const QString& hex) {
    std::u16string u;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        u.push_back(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
    return u;
}

// What a reader makes of a CMap's bf sections, read without the mend's code: code -> text,
// and whether every section holds the entries it declares, at most 100.
struct ReadBack {
    // Source code to decoded destination text; a later entry for the same code overwrites an
    // earlier one.
    std::map<quint32, std::u32string> text;
    // Cleared by any section whose declared count differs from the entries actually parsed, or
    // exceeds 100.
    bool countsRight = true;
};

ReadBack Read(const QByteArray& cmap) {
    ReadBack r;
    const QString s = QString::fromLatin1(cmap);
    // The backreference \2 ties "beginbfchar" to "endbfchar" and "beginbfrange" to "endbfrange".
    // The lazy body stops at the first matching end keyword.
    static const QRegularExpression section(R"((\d+)\s+beginbf(char|range)\s(.*?)endbf\2)",
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression charEntry(R"(<(\w+)>\s*<(\w+)>)");
    static const QRegularExpression rangeEntry(R"(<(\w+)>\s*<(\w+)>\s*(<\w+>|\[[^\]]*\]))");
    static const QRegularExpression hex(R"(<(\w+)>)");
    for (auto sec = section.globalMatch(s); sec.hasNext();) {
        const auto m = sec.next();
        const bool range = m.captured(2) == "range";
        int entries = 0;
        for (auto e = (range ? rangeEntry : charEntry).globalMatch(m.captured(3)); e.hasNext();) {
            const auto em = e.next();
            ++entries;
            const quint32 lo = em.captured(1).toUInt(nullptr, 16);
            if (!range) {
                r.text[lo] = CodePoints(UnitsOfHex(em.captured(2)));
                continue;
            }
            const quint32 hi = em.captured(2).toUInt(nullptr, 16);
            const QString dst = em.captured(3);
            // Array form: consecutive codes from lo each take the next array element, so hi plays
            // no part.
            if (dst.startsWith('[')) {
                quint32 code = lo;
                for (auto h = hex.globalMatch(dst); h.hasNext(); ++code)
                    r.text[code] = CodePoints(UnitsOfHex(h.next().captured(1)));
                continue;
            }
            // Plain form: strip the angle brackets and take the destination of the first code.
            // Each following code increments the last UTF-16 unit, so <0001> <0003> <2F23> gives
            // 2F23, 2F24, 2F25.
            std::u16string target = UnitsOfHex(dst.mid(1, dst.size() - 2));
            for (quint32 code = lo; code <= hi; ++code, ++target.back())
                r.text[code] = CodePoints(target);
        }
        const int declared = m.captured(1).toInt();
        // One wrong section is enough to fail the whole CMap.
        r.countsRight = r.countsRight && declared == entries && declared <= 100;
    }
    return r;
}

// The CMap mended: checked to map every code to what it mapped before with the radicals
// replaced, with no radical left and correct section counts.
QByteArray MendAndCheck(const QByteArray& cmap) {
    // Compares the two CMaps as a reader decodes them, not as text, so the mend may split or
    // regroup entries freely.
    const auto mended = MendToUnicodeCMap(cmap);
    EXPECT_TRUE(mended.has_value());
    if (!mended)
        return {};
    const ReadBack before = Read(cmap);
    const ReadBack after = Read(*mended);
    EXPECT_TRUE(after.countsRight) << mended->toStdString();
    // The mend neither drops nor adds codes.
    EXPECT_EQ(after.text.size(), before.text.size());
    for (const auto& [code, text] : before.text) {
        std::u32string expected;
        for (char32_t c : text)
            expected.push_back(IdeographForRadical(c) ? IdeographForRadical(c) : c);
        const auto it = after.text.find(code);
        EXPECT_TRUE(it != after.text.end() && it->second == expected)
            << "code " << std::hex << code << " in\n"
            << mended->toStdString();
    }
    // Returned so that callers can also check the exact bytes.
    return *mended;
}

// Array elements and bfchar destinations are rewritten unit by unit, so the section counts and the
// layout stay the same. The ligature <00662F45> keeps its first unit and has only the second
// replaced. <5355> and <0009> are not radicals and stay.
TEST(PdfCMapMend, TargetsAreRewrittenInPlaceWhereTheShapeAllows) {
    // The shape Qt writes: ranges of arrays, plus a bfchar section with a ligature target.
    const QByteArray cmap = CMap("2 beginbfrange\n<0000> <0000> <0000>\n"
                                 "<0001> <0005> [<5355> <2F24> <0009> <2ED3> <2F00> ]\n"
                                 "endbfrange\n"
                                 "2 beginbfchar\n<0006> <2FAF>\n<0007> <00662F45>\nendbfchar\n");
    const QByteArray mended = MendAndCheck(cmap);
    EXPECT_EQ(mended, CMap("2 beginbfrange\n<0000> <0000> <0000>\n"
                           "<0001> <0005> [<5355> <5927> <0009> <957F> <4E00> ]\n"
                           "endbfrange\n"
                           "2 beginbfchar\n<0006> <9762>\n<0007> <006665B9>\nendbfchar\n"));
}

// A plain range maps its codes to consecutive destinations, which no longer holds once radicals
// become scattered ideographs. Only the radical-covered part is therefore cut into single entries.
TEST(PdfCMapMend, RangesOverRadicalsAreSplit) {
    // Starting at a radical, with one in the middle, ending in one, and a target that
    // becomes a surrogate pair.
    const QByteArray cmap = CMap("4 beginbfrange\n<0010> <0012> <2F00>\n"
                                 "<0020> <0025> <2E7E>\n"
                                 "<0030> <0034> <2FD3>\n"
                                 "<0040> <0041> <2E86>\n"
                                 "endbfrange\n");
    const QByteArray mended = MendAndCheck(cmap);
    // Three consecutive radicals from U+2F00: every code needs its own entry.
    EXPECT_TRUE(mended.contains("<0010> <0010> <4E00>\n<0011> <0011> <4E28>\n"
                                "<0012> <0012> <4E36>\n"))
        << mended.toStdString();
    // 2E7E and 2E7F lie below the supplement block, so 0020–0021 remains a range. The codes from
    // 2E80 on are split off.
    EXPECT_TRUE(mended.contains("<0020> <0021> <2E7E>\n")) << mended.toStdString();
    // 2FD3 to 2FD5 are the last three Kangxi radicals; the remaining 0033–0034 continue as a range
    // starting at 2FD6.
    EXPECT_TRUE(mended.contains("<0033> <0034> <2FD6>\n")) << mended.toStdString();
    // 2E87 maps to the supplementary-plane ideograph in the spot-check table, written as the
    // surrogate pair D841 DE28.
    EXPECT_TRUE(mended.contains("<0041> <0041> <D841DE28>")) << mended.toStdString();
    // Idempotent: a mended CMap has no radical left to replace.
    EXPECT_EQ(mended, MendToUnicodeCMap(mended)) << "a second mend changes nothing";

    // All Kangxi radicals in one range: 214 entries, more than one section may hold.
    const QByteArray all = MendAndCheck(CMap("1 beginbfrange\n<0100> <01D5> <2F00>\nendbfrange\n"));
    // 214 single entries in sections of at most 100 make 100 + 100 + 14, that is, three sections.
    EXPECT_EQ(all.count("beginbfrange"), 3);
}

TEST(PdfCMapMend, CMapsWithoutRadicalsOrUnreadableAreLeftAlone) {
    const QByteArray plain = CMap("1 beginbfrange\n<0001> <0003> <4E00>\nendbfrange\n"
                                  "1 beginbfchar\n<0004> /space\nendbfchar\n");
    // With no radical present the input comes back equal, not as nullopt. This holds even with a
    // name destination (/space) that is not hex.
    EXPECT_EQ(MendToUnicodeCMap(plain), plain);

    for (const QByteArray& bad : {
             CMap("1 beginbfchar\n<0001> <2F0>\nendbfchar\n"),             // odd digits
             CMap("1 beginbfrange\n<0001> <000002> <2F00>\nendbfrange\n"), // widths differ
             CMap("1 beginbfrange\n<0001> <0002> [<2F00> <2F01>\nendbfrange\n"),
             CMap("1 beginbfchar\n<0001> <2F00>\n"), // never ended
             CMap("endbfchar\n"),
         }) {
        // Malformed input yields nullopt rather than a partial mend.
        EXPECT_FALSE(MendToUnicodeCMap(bad).has_value()) << bad.toStdString();
    }
}

// --- PDF files ---------------------------------------------------------------------------

// A PDF of the object bodies (object i is objects[i - 1]) with an exact cross-reference table.
QByteArray BuildPdf(const std::vector<QByteArray>& objects) {
    // Each object's offset is recorded before its bytes are appended. The xref lists them as
    // 10-digit zero-padded offsets after the free entry 0. startxref points at the "xref" keyword,
    // and object 1 is the catalog named as /Root.
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf +=
        "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// One page showing glyphs 1..3 of a font without embedded data; the ToUnicode CMap, when
// given, is object 6 (its dictionary with the extra entries) and its length the indirect
// object 8, behind the page content.
QByteArray HandMadePdf(const QByteArray& toUnicode, const QByteArray& extra = {},
                       qsizetype lengthError = 0) {
    // The font points to a ToUnicode stream only when one is given; object 6 exists either way.
    const QByteArray font = "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding "
                            "/Identity-H /DescendantFonts [5 0 R]" +
                            QByteArray(toUnicode.isEmpty() ? "" : " /ToUnicode 6 0 R") + " >>";
    // Identity-H shows the two-byte codes 0001, 0002 and 0003, so the CMap's entries for those
    // codes decide the extracted text.
    const QByteArray content = "BT /F1 24 Tf 72 720 Td <000100020003> Tj ET";
    // Object 6's /Length refers to object 8, which is written after it. A CMap that grows
    // therefore moves objects 7 to 9, and lengthError makes the declared length wrong by that many
    // bytes.
    return BuildPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 "
        "R >> >> /Contents 7 0 R >>",
        font,
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 9 0 R /DW 1000 >>",
        "<< /Length 8 0 R" + extra + " >>\nstream\n" + toUnicode + "\nendstream",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        QByteArray::number(toUnicode.size() + lengthError),
        "<< /Type /FontDescriptor /FontName /Test /Flags 4 /FontBBox [0 0 1000 1000] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 50 >>",
    });
}

struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// ran is false if the tool does not finish within 30 seconds, cannot start or crashes. The output
// is read only after it has finished.
ToolRun RunTool(const QString& tool, const QStringList& args) {
    ToolRun r;
    QProcess p;
    p.start(tool, args);
    r.ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class PdfMend : public ::testing::Test {
protected:
    PdfMend() { test::EnsurePaintingApp(); }
    void SetUp() override {
        // Both poppler tools are needed: pdfinfo to validate the file, pdftotext to extract its
        // text.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            GTEST_SKIP() << "poppler-utils is not installed (scripts/setup)";
        }
        // All files go to this temporary directory, which is removed along with the fixture.
        ASSERT_TRUE(m_dir.isValid());
    }
    QString Path(const char* name) const { return m_dir.filePath(name); }

    // The page's text as poppler reads it; checks that poppler finds nothing wrong.
    static QString TextOf(const QString& path) {
        // pdfinfo must exit 0 with nothing on stderr, so any complaint from poppler about the
        // structure fails the test.
        const ToolRun info = RunTool("pdfinfo", {path});
        EXPECT_TRUE(info.ran && info.exitCode == 0) << info.err.toStdString();
        EXPECT_EQ(info.err, "");
        // "-" sends the extracted text to stdout in UTF-8.
        const ToolRun text = RunTool("pdftotext", {"-enc", "UTF-8", path, "-"});
        EXPECT_TRUE(text.ran && text.exitCode == 0) << text.err.toStdString();
        EXPECT_EQ(text.err, "");
        // Trimming drops the trailing newline and page-break whitespace that pdftotext writes.
        return text.out.trimmed();
    }

    QTemporaryDir m_dir;
};

enum class Device { Writer, Printer };

// A page with the line in 宋体, as the program prints its reports.
void PrintLine(const QString& path, const char* line, Device device) {
    // Both devices are drawn through the same QtDc code, with a 60-unit 宋体.
    auto draw = [line](QPaintDevice* target) {
        QtDc dc(target);
        dc.SelectObject(MakeFont(-60, FW_NORMAL, "宋体"));
        dc.TextOut(300, 300, line);
    };
    // Each device is destroyed at the end of its block, so the caller reads a finished file.
    if (device == Device::Writer) {
        QPdfWriter writer(path);
        writer.setResolution(300);
        draw(&writer);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        draw(&printer);
    }
}

TEST_F(PdfMend, QtPdfTextReadsAsDrawn) {
    if (!QFontDatabase::hasFamily("Noto Serif CJK SC"))
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    // The separated characters come from the radical table's spot checks; EXPECT_NE below requires
    // the mend to change at least one byte for them.
    constexpr char kLine[] = "单桩竖向抗压静载试验 一 入 力 工 斤 方 无 日 示 长 面 页 大";
    for (Device device : {Device::Writer, Device::Printer}) {
        SCOPED_TRACE(device == Device::Writer ? "QPdfWriter" : "QPrinter");
        const QString path = Path("report.pdf");
        PrintLine(path, kLine, device);
        // Kept so the mended file can be compared byte for byte.
        const QByteArray written = ReadAll(path);
        QString error;
        EXPECT_TRUE(FinishPdfFile(path, &error)) << error.toStdString();
        EXPECT_EQ(TextOf(path), QString::fromUtf8(kLine));
        // Qt writes its CMaps uncompressed, as arrays: mended in place, and nothing but the
        // CMaps changes.
        const QByteArray mended = ReadAll(path);
        // Array-form CMaps are mended in place, so the file keeps its size and every xref offset
        // stays valid.
        ASSERT_EQ(mended.size(), written.size());
        for (qsizetype i = 0; i < mended.size(); ++i) {
            if (mended[i] != written[i]) {
                const qsizetype cmap = written.lastIndexOf("/CIDInit", i);
                // Each changed byte must lie between the last "/CIDInit" before it and the next
                // "endstream".
                ASSERT_TRUE(cmap >= 0 && written.indexOf("endstream", cmap) > i)
                    << "byte " << i << " outside a CMap";
            }
        }
        EXPECT_NE(mended, written);
    }

    // Ideographs whose radicals are consecutive code points make Qt write a plain range,
    // which has to be split: the file grows and its offsets move.
    constexpr char kRun[] = "一丨丶丿乙亅二亠人儿 大";
    const QString path = Path("run.pdf");
    PrintLine(path, kRun, Device::Writer);
    const QByteArray written = ReadAll(path);
    EXPECT_TRUE(FinishPdfFile(path));
    EXPECT_EQ(TextOf(path), QString::fromUtf8(kRun));
    const QByteArray mended = ReadAll(path);
    EXPECT_GT(mended.size(), written.size());
    // Running the finish a second time finds no radical left and leaves the file as it was.
    EXPECT_TRUE(FinishPdfFile(path));
    EXPECT_EQ(ReadAll(path), mended) << "a second finish changes nothing";
}

TEST_F(PdfMend, HandMadePdfsWithAndWithoutCMaps) {
    // A range to split, its length an indirect object behind it: the CMap grows, and the
    // length object and the objects after it move.
    const QString path = Path("hand.pdf");
    // A plain range over three radicals; splitting it grows object 6 and moves the length object
    // written after it.
    ASSERT_TRUE(WriteAll(path, HandMadePdf(CMap("1 beginbfrange\n<0001> <0003> <2F23>\n"
                                                "endbfrange\n"))));
    // Before mending, poppler reads the radicals themselves.
    ASSERT_EQ(TextOf(path), QString::fromUtf8("⼣⼤⼥"));
    QString error;
    EXPECT_TRUE(FinishPdfFile(path, &error)) << error.toStdString();
    EXPECT_EQ(TextOf(path), QString::fromUtf8("夕大女"));

    const QByteArray bare = HandMadePdf({});
    ASSERT_TRUE(WriteAll(path, bare));
    EXPECT_TRUE(FinishPdfFile(path, &error)) << error.toStdString();
    // A file without a ToUnicode CMap succeeds and is left byte for byte as written.
    EXPECT_EQ(ReadAll(path), bare);
}

TEST_F(PdfMend, BadInputFailsAndLeavesTheFileAlone) {
    const QByteArray cmap = CMap("1 beginbfchar\n<0001> <2F24>\nendbfchar\n");
    const QByteArray good = HandMadePdf(cmap);
    QByteArray shifted = good;
    // "%PDF-1.4\n" is 9 bytes, so object 1 starts at offset 9; moving that entry to 10 makes the
    // xref wrong by one byte.
    shifted.replace("0000000009 00000 n", "0000000010 00000 n");
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"not a PDF", "Hello, world\n"},
        {"empty", ""},
        {"truncated", good.left(good.size() / 2)},
        {"cut before %%EOF", good.left(good.lastIndexOf("%%EOF"))},
        {"an object moved", shifted},
        {"a compressed CMap", HandMadePdf(cmap, " /Filter /FlateDecode")},
        {"a stream length one short", HandMadePdf(cmap, {}, -1)},
        {"a stream length into endstream", HandMadePdf(cmap, {}, 2)},
        {"a cross-reference stream", "%PDF-1.5\n1 0 obj\n<< /Type /XRef >>\nendobj\n"
                                     "startxref\n9\n%%EOF\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString path = Path("bad.pdf");
        ASSERT_TRUE(WriteAll(path, bytes));
        QString error;
        // Each case must fail, give a reason, and leave the file unchanged on disk.
        EXPECT_FALSE(FinishPdfFile(path, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(path), bytes);
        QByteArray inMemory = bytes;
        // The in-memory mend fails the same cases and leaves the buffer untouched.
        EXPECT_FALSE(MendPdfToUnicode(inMemory));
        EXPECT_EQ(inMemory, bytes);
    }
    // A missing file fails as well.
    EXPECT_FALSE(FinishPdfFile(Path("missing.pdf")));
}

} // namespace
} // namespace kpx
