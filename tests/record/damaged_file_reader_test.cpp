// The file readers on refused, damaged and cut files, and reading from a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tests/record/file_reader_rig.h"

namespace kpx {
namespace {

using namespace reader_rig;

// ---- Refused, damaged and cut files -------------------------------------------------

TEST_F(FileReaderTest, UnknownKindOrSignatureIsRefused) {
    // The known Kind3 file is read first, so every refusal below is checked against a test already
    // in place.
    ASSERT_TRUE(Read(Kind3()));
    // Zero and four lie on either side of the accepted kinds, and -1 and INT32_MAX are the
    // extremes. Each kind is paired with two versions, so the refusal is checked in both.
    for (const std::int32_t kind : {0, 4, -1, 0x7fffffff}) {
        for (const double version : {2013.0917, 2013.0601}) {
            FilePlan f = Kind3(version);
            f.kind = kind;
            Bytes b = BuildFile(f).bytes;
            ExpectRefused(b, kUnknown);
        }
    }
}

TEST_F(FileReaderTest, BytesWithoutASignatureReadNothingSilently) {
    Bytes misplaced(400, 'x');
    PutText(misplaced, 199, "MROVA"); // past the bytes the signature is looked for in
    // The cases are a long run of one byte, an empty buffer, ten zero bytes, and the misplaced
    // name, which lies past the searched range.
    const Bytes cases[] = {Bytes(4000, 0x41), Bytes{}, Bytes(10, 0), misplaced};
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        // Each case starts from a freshly loaded Kind3 test, so the emptying below is shown to
        // come from the read itself.
        ASSERT_TRUE(Read(Kind3()));
        const int origin = doc.GetOrigin();
        Forget();
        EXPECT_TRUE(Read(bytes));
        EXPECT_TRUE(prompt.Boxes().empty());
        // The test is left empty, as an open leaves it before reading.
        EXPECT_EQ(doc.GetTestData().GetGradeCount(), 0);
        EXPECT_TRUE(doc.GetRawRecords().empty());
        EXPECT_TRUE(doc.GetModificationRecords().empty());
        EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 0);
        EXPECT_STREQ(doc.GetProjectInfo().siteName, "");
        // Only the origin outlives an unsigned read; the grades, records and project fields are
        // all emptied.
        EXPECT_EQ(doc.GetOrigin(), origin);
        // Nothing read, so nothing to tell the views or the window.
        EXPECT_TRUE(view.hints.empty());
        EXPECT_TRUE(frame.tables.empty());
        EXPECT_TRUE(frame.menu.empty());
    }
}

TEST_F(FileReaderTest, DamagedSnapshotSizeIsRefusedAndTheTestStays) {
    ASSERT_TRUE(Read(Kind3()));
    ASSERT_EQ(doc.GetRawRecords().size(), 5u);
    for (const double version : {2013.0917, 2013.1016, 2013.0601, 2013.0826}) {
        for (const std::int32_t kind : {1, 3}) {
            // Every version and kind is paired with negative sizes and with sizes past the
            // accepted range, and each of these sizes must be refused as damaged.
            for (const std::int32_t size : {-1, INT32_MIN, 4097, 1000000}) {
                FilePlan f = kind == 1 ? Kind1(version) : Kind3(version);
                f.header.settingsSize = size;
                // The site name is changed, so the check at the end shows that no refused file
                // replaced the SITE-7 test.
                f.header.site = "OTHER";
                SCOPED_TRACE(testing::Message() << version << " " << kind << " " << size);
                ExpectRefused(BuildFile(f).bytes, kDamaged);
            }
        }
    }
    EXPECT_STREQ(doc.GetProjectInfo().siteName, "SITE-7");
}

TEST_F(FileReaderTest, NegativeReadingCountIsRefusedAndTheTestStays) {
    ASSERT_TRUE(Read(Kind3()));
    ASSERT_EQ(doc.GetTestData().GetGradeCount(), 3);
    for (const double version : {2013.0917, 2013.0601, 2013.0826}) {
        for (const std::int32_t kind : {2, 3}) {
            for (const std::int32_t n : {-1, -5, INT32_MIN}) {
                // Kind2 takes no version, so the version is set just after, which gives kind 2 all
                // three versions too.
                FilePlan f = kind == 2 ? Kind2() : Kind3(version);
                f.version = version;
                f.n = n;
                f.header.site = "OTHER";
                SCOPED_TRACE(testing::Message() << version << " " << kind << " " << n);
                ExpectRefused(BuildFile(f).bytes, kDamaged);
            }
        }
    }
    EXPECT_STREQ(doc.GetProjectInfo().siteName, "SITE-7");
}

TEST_F(FileReaderTest, AbsurdCountsAreBoundedByTheFile) {
    // Each case leaves an optional field unset to keep the plan's own value, or sets it to an
    // absurd value.
    struct Case {
        std::int32_t kind;
        std::optional<std::int32_t> n, e, rMinus1;
    };
    const Case cases[] = {
        {2, 0x7fffffff, {}, {}},
        {3, 0x7fffffff, {}, {}},
        {3, {}, {}, 0x7fffffff},
        {1, {}, {}, 0x7fffffff},
        {3, {}, 0x7fffffff, {}},
        {1, {}, 0x7fffffff, {}},
        {1, {}, -3, {}},
        {3, {}, INT32_MIN, {}},
        {1, {}, 0x7fffffff, 0x7fffffff},
        {3, 0x7fffffff, 0x7fffffff, 0x7fffffff},
    };
    for (const Case& c : cases) {
        FilePlan f = c.kind == 2 ? Kind2() : c.kind == 3 ? Kind3() : Kind1();
        f.n = c.n;
        f.e = c.e;
        f.rMinus1 = c.rMinus1;
        const BuiltFile built = BuildFile(f);
        // -9 marks an unset field in the trace.
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.n.value_or(-9) << " "
                                        << c.e.value_or(-9) << " " << c.rMinus1.value_or(-9));
        Forget();
        ASSERT_TRUE(Read(built.bytes));
        const std::size_t size = built.bytes.size();
        // A file of 3000 bytes allows at most 3000 / 152 = 19 readings and 3000 / 184 = 16 raw
        // records, however large the stated counts.
        EXPECT_LE(static_cast<std::size_t>(doc.GetTestData().GetTotalReadingCount()), size / 152);
        EXPECT_LE(doc.GetRawRecords().size(), size / 184);
        // A file holds at most three modification records per raw record, and one settings entry
        // per raw record. The instrument counts must equal the sizes of the vectors read.
        EXPECT_LE(doc.GetModificationRecords().size(), 3 * doc.GetRawRecords().size());
        EXPECT_EQ(doc.GetRecordSettings().size(), doc.GetRawRecords().size());
        EXPECT_EQ(doc.GetInstrumentInfo().rawCount,
                  static_cast<std::int32_t>(doc.GetRawRecords().size()));
        EXPECT_EQ(doc.GetInstrumentInfo().modCount,
                  static_cast<std::int32_t>(doc.GetModificationRecords().size()));
        if (c.rMinus1 && !c.n) {
            // Every raw block present is read, then the file is reported incomplete.
            EXPECT_EQ(doc.GetRawRecords().size(), 5u);
            EXPECT_EQ(doc.GetRawRecords()[4].time, 1240);
        }
        // A negative modification count gives no modification records, but all five raw records
        // are still read.
        if (c.e && *c.e < 0) {
            EXPECT_TRUE(doc.GetModificationRecords().empty());
            EXPECT_EQ(doc.GetRawRecords()[4].time, 1240);
        }
        // A positive reading count or any raw override makes the file read as incomplete, with one
        // 警告 box. The cases that set only the modification count assert no box.
        if ((c.n && *c.n > 0) || c.rMinus1) {
            ASSERT_EQ(prompt.Boxes().size(), 1u);
            EXPECT_EQ(prompt.Boxes()[0].text, kTruncated);
            EXPECT_EQ(prompt.Boxes()[0].caption, "警告");
        }
    }
}

TEST_F(FileReaderTest, ModificationRecordsNeverOutnumberWhatTheFileHolds) {
    // Raw blocks without snapshots, followed by zeros that read as unmodified raw records.
    for (const std::int32_t kind : {1, 3}) {
        FilePlan f = kind == 1 ? Kind1() : Kind3();
        f.header.settingsSize = 0;
        f.e = 0x7fffffff;
        f.rMinus1 = 0x7fffffff;
        // The built file is padded with 300 * 184 = 55200 zero bytes past its end.
        Bytes bytes = BuildFile(f).bytes;
        bytes.resize(bytes.size() + 300 * 184, 0);
        Forget();
        ASSERT_TRUE(Read(bytes)) << kind;
        // The stated counts are absurd, but the modification records read still fit within the
        // padded file.
        EXPECT_LE(doc.GetModificationRecords().size() * 184, bytes.size()) << kind;
        // The records built into the file come first, unchanged, and the padding only adds after
        // them.
        EXPECT_EQ(doc.GetModificationRecords()[2].time, 1063) << kind;
        EXPECT_EQ(doc.GetRawRecords()[4].time, 1240) << kind;
    }
}

// Every cut of a file is either refused without a change or read as far as it goes with
// the warning.
void CheckCuts(CTarnDoc& doc, ScriptedPrompt& prompt, const Bytes& full,
               const std::vector<std::size_t>& blockEnds, std::size_t readingsAt,
               bool (*read)(CTarnDoc&, std::span<const std::uint8_t>)) {
    // The whole file is read once, and its state is kept as the reference for every cut.
    ASSERT_TRUE(read(doc, full));
    const DocState whole = Capture(doc);
    // Every prefix length is tried, from zero bytes up to one byte short of the whole file.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        // The state is captured again on each pass, because the previous cut may have left a
        // partial read in place.
        const DocState before = Capture(doc);
        // The prompt is reset, so the box count belongs to this read alone.
        prompt = ScriptedPrompt{};
        const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        const bool ok = read(doc, bytes);
        if (cut < 5) {
            // Not even the whole signature: nothing is read and nothing said.
            EXPECT_TRUE(ok) << cut;
            EXPECT_TRUE(prompt.Boxes().empty()) << cut;
            EXPECT_TRUE(Capture(doc).readings.empty()) << cut;
            // The short read emptied the test, so the whole file is read again before the next cut
            // is compared against it.
            ASSERT_TRUE(read(doc, full));
            continue;
        }
        // From five bytes on, each cut gives exactly one box, whether the file is refused or read
        // in part.
        ASSERT_EQ(prompt.Boxes().size(), 1u) << cut;
        if (!ok) {
            EXPECT_EQ(prompt.Boxes()[0].caption, "错误") << cut;
            EXPECT_TRUE(Capture(doc) == before) << cut;
            continue;
        }
        EXPECT_EQ(prompt.Boxes()[0].text, kTruncated) << cut;
        EXPECT_EQ(prompt.Boxes()[0].caption, "警告") << cut;
        const DocState got = Capture(doc);
        // Every raw block that lies wholly inside the cut is read as in the whole file.
        std::size_t complete = 0;
        // With block ends {300, 484, 668} and a cut of 500, complete ends at 2.
        while (complete < blockEnds.size() && blockEnds[complete] <= cut)
            ++complete;
        ASSERT_GE(got.raw.size(), complete) << cut;
        // A block cut partway may or may not be read, so the count lies between the complete
        // blocks and all blocks.
        ASSERT_LE(got.raw.size(), blockEnds.size()) << cut;
        for (std::size_t i = 0; i < complete; ++i) {
            EXPECT_EQ(got.raw[i], whole.raw[i]) << cut;
            EXPECT_EQ(got.settings[i], whole.settings[i]) << cut;
        }
        if (readingsAt > 0) {
            std::size_t readings = 0;
            for (const auto& g : got.readings)
                readings += g.size();
            // Whole 152-byte units past readingsAt count as readings, up to five. With readingsAt
            // 200 and a cut of 520, (520 - 200) / 152 = 2.
            const std::size_t present = cut > readingsAt ? (cut - readingsAt) / 152 : 0;
            EXPECT_EQ(readings, std::min<std::size_t>(present, 5)) << cut;
        }
    }
}

// ReadFileBytes is wrapped to fit the function-pointer parameter of CheckCuts.
bool ReadBytes(CTarnDoc& doc, std::span<const std::uint8_t> bytes) {
    return doc.ReadFileBytes(bytes);
}

// Each block ends where the next begins, and the last ends with the file. For example, blockAt
// {100, 284, 468} in 600 bytes gives {284, 468, 600}.
std::vector<std::size_t> BlockEnds(const BuiltFile& b) {
    std::vector<std::size_t> ends(b.blockAt.begin() + 1, b.blockAt.end());
    ends.push_back(b.bytes.size());
    return ends;
}

TEST_F(FileReaderTest, CutFilesOfEveryKindGiveWhatTheyHold) {
    for (const FilePlan& f :
         {Kind2(), Kind3(), Kind1(), Kind3(2013.0601), Kind1(2013.0411), Kind3(2013.0826)}) {
        SCOPED_TRACE(testing::Message() << f.version << " kind " << f.kind);
        const BuiltFile built = BuildFile(f);
        // Kind 2 passes no block ends, so only its readings are checked. Kind 1 passes 0 as
        // readingsAt, which skips the reading count.
        CheckCuts(doc, prompt, built.bytes,
                  f.kind == 2 ? std::vector<std::size_t>{} : BlockEnds(built),
                  f.kind == 1 ? 0 : built.readingsAt, ReadBytes);
    }
}

TEST_F(FileReaderTest, CutOldInstrumentFilesGiveWhatTheyHold) {
    const Bytes full = BuildHobvex(FiveOldRecords());
    ASSERT_TRUE(Read(full));
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const DocState before = Capture(doc);
        prompt = ScriptedPrompt{};
        const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        const bool ok = Read(bytes);
        // The old instrument files need six bytes before anything is reported.
        if (cut < 6) {
            // Not even the whole signature: nothing is read and nothing said.
            EXPECT_TRUE(ok) << cut;
            EXPECT_TRUE(prompt.Boxes().empty()) << cut;
            EXPECT_EQ(doc.GetTestData().GetGradeCount(), 0) << cut;
            ASSERT_TRUE(Read(full));
            continue;
        }
        ASSERT_EQ(prompt.Boxes().size(), 1u) << cut;
        if (!ok) {
            EXPECT_TRUE(Capture(doc) == before) << cut;
            continue;
        }
        EXPECT_EQ(prompt.Boxes()[0].text, kTruncated) << cut;
        // With a cut of 1600, (1600 - 1428) / 84 = 2 records; at or below 1428 bytes, no records.
        const std::size_t records = cut > 1428 ? (cut - 1428) / 84 : 0;
        EXPECT_EQ(doc.GetRawRecords().size(), records) << cut;
    }
}

// ---- Reading from a path ---------------------------------------------------------------

class FilePathTest : public FileReaderTest {
protected:
    void SetUp() override {
        FileReaderTest::SetUp();
        // The process id in the name keeps test processes running at once from sharing one file.
        path = (std::filesystem::temp_directory_path() /
                ("kpx_reader_" + std::to_string(::getpid()) + ".KPX"))
                   .string();
    }
    void TearDown() override {
        // std::filesystem::remove returns false for a path that does not exist, so the tests that
        // never write the file still tear down.
        std::filesystem::remove(path);
        FileReaderTest::TearDown();
    }
    std::string path;
};

TEST_F(FilePathTest, RefusesMissingAndOversizedFilesWithOneBox) {
    ASSERT_TRUE(Read(Kind3()));
    const DocState before = Capture(doc);

    Forget();
    // Nothing has been written to the path yet, so this is the missing-file case.
    EXPECT_FALSE(doc.ReadFromPath(path));
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");

    {
        const Bytes bytes = BuildFile(Kind2()).bytes;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A valid kind-2 file is padded to one byte over 64 MiB.
    std::filesystem::resize_file(path, (std::uintmax_t(64) << 20) + 1);
    Forget();
    EXPECT_FALSE(doc.ReadFromPath(path));
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
    // Neither refusal changed the test captured before it.
    EXPECT_TRUE(Capture(doc) == before);
}

TEST_F(FilePathTest, NegativeReadingCountIsRefusedAndTheTestStays) {
    ASSERT_TRUE(Read(Kind3()));
    const DocState before = Capture(doc);
    FilePlan f = Kind2();
    f.n = -1;
    {
        const Bytes bytes = BuildFile(f).bytes;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Forget();
    EXPECT_FALSE(doc.ReadFromPath(path));
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, kDamaged);
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
    EXPECT_TRUE(Capture(doc) == before);
}

TEST_F(FilePathTest, EmptyFileReadsNothingWithoutABox) {
    ASSERT_TRUE(Read(Kind3()));
    // A file of zero length is created.
    std::ofstream(path, std::ios::binary).close();
    Forget();
    // Like an empty buffer, an empty file reads with success and no box, and it leaves the test
    // empty.
    EXPECT_TRUE(doc.ReadFromPath(path));
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 0);
    EXPECT_TRUE(doc.GetRawRecords().empty());
}

} // namespace
} // namespace kpx
