// Tests of the file writers: layouts at literal offsets, round trips, upload write-back, saving.
#include <algorithm>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/archive.h"
#include "platform/prompt.h"
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/record/file_fixtures.h"

namespace kpx {
namespace {

using namespace fixture;

// A current header with non-zero bytes in every reserved and padding area.
TEST_HEADER PatternedHeader(std::int32_t settingsSize = 68) {
    // PutHeader writes the current layout's header bytes into a buffer. Copying them whole into
    // TEST_HEADER keeps the patterned padding and reserved bytes, which field assignment could not
    // reach.
    Bytes b;
    HeaderFields fields;
    fields.settingsSize = settingsSize;
    PutHeader(b, 0, Layout::kCurrent, fields);
    TEST_HEADER h;
    // memcpy takes sizeof h bytes, so PutHeader must have written at least that many.
    std::memcpy(static_cast<void*>(&h), b.data(), sizeof h);
    return h;
}

RAW_RECORD RawAt(int i, std::int32_t kind = 0) {
    RAW_RECORD r;
    // Values follow the index. For i = 5 the time is 5300, grade id 1, reading index 2 and target
    // load 100 with loads 101 and 102; the round-trip offsets below rely on these.
    r.time = 5000 + 60 * i;
    r.kind = kind;
    r.loading = 1;
    r.gradeId = i / 3;
    r.readingIndex = i % 3;
    r.targetLoad = 100 * (i / 3);
    r.load1 = r.targetLoad + 1;
    r.load2 = r.targetLoad + 2;
    r.pad36[0] = static_cast<std::uint8_t>(0x80 + i); // carried as it is
    r.pressure1 = 1.5 * i;
    r.pressure2 = 2.5 * i;
    // 0.01 * (16i + c) gives every record and channel a value of its own.
    for (int c = 0; c < kChannelCount; ++c)
        r.displacement[c] = 0.01 * (i * 16 + c);
    return r;
}

RECORD_SETTINGS SettingsAt(int i) {
    // Markers start at 1, so settings i carry SnapshotPattern(i + 1).
    const Bytes p = SnapshotPattern(i + 1);
    RECORD_SETTINGS s;
    std::memcpy(static_cast<void*>(&s), p.data(), sizeof s);
    return s;
}

// Seven raw records; 2 and 5 are modified, their groups marked 200.. and 500...
void FillRawRecords(CTarnDoc& doc) {
    auto& raw = doc.GetRawRecords();
    auto& mods = doc.GetModificationRecords();
    auto& settings = doc.GetRecordSettings();
    raw.clear();
    mods.clear();
    settings.clear();
    for (int i = 0; i < 7; ++i) {
        raw.push_back(RawAt(i, i == 2 || i == 5 ? 1 : 0));
        settings.push_back(SettingsAt(i));
    }
    // Groups are pushed in owner order, so the list holds times 200 to 202 and then 500 to 502,
    // the order in which they must follow records 2 and 5 in the file.
    for (const int owner : {2, 5}) {
        for (int k = 0; k < 3; ++k) {
            RAW_RECORD m = RawAt(owner);
            m.time = 100 * owner + k;
            mods.push_back(m);
        }
    }
    // These counts match the vectors here; the no-raw-records test shows the counts written in the
    // file follow the vectors, not these fields.
    doc.GetInstrumentInfo().rawCount = 7;
    doc.GetInstrumentInfo().modCount = 6;
}

void FillReadings(CTarnDoc& doc) {
    CTestData& t = doc.GetTestData();
    t.DeleteAllGrades();
    // Grade g gets g + 1 readings, six in all. Grade 2's third reading has load 200, minutes 10
    // and average 0.25 * 2 + 0.02 = 0.52.
    for (int g = 0; g < 3; ++g) {
        auto grade = std::make_unique<COneGradeData>();
        for (int r = 0; r < g + 1; ++r) {
            READING_REC reading;
            reading.grade = g;
            reading.loading = 1;
            reading.load = 100 * g;
            reading.minutes = 5 * r;
            for (int c = 0; c < kChannelCount; ++c)
                reading.displacement[c] = 0.1 * g + 0.01 * c;
            reading.average = 0.25 * g + 0.01 * r;
            grade->Add(reading);
        }
        t.AddTail(std::move(grade));
    }
}

void FillTest(CTarnDoc& doc, int kind) {
    doc.m_TestHeader = PatternedHeader();
    FillReadings(doc);
    FillRawRecords(doc);
    doc.SetKindToWrite(kind);
}

Bytes Write(CTarnDoc& doc) {
    // Kind 1 goes to the test-file writer; kinds 2 and 3 share the analysis writer, and only kind
    // 3's output carries raw blocks.
    return doc.GetKindToWrite() == 1 ? doc.WriteTestFile() : doc.WriteAnalysisFile();
}

std::vector<Bytes> AllRecords(const std::vector<RAW_RECORD>& v) {
    // Byte images are compared rather than fields, so padding and unnamed bytes must match too.
    std::vector<Bytes> out;
    for (const auto& r : v)
        out.push_back(RecordBytes(r));
    return out;
}

std::vector<Bytes> AllSettings(const std::vector<RECORD_SETTINGS>& v) {
    std::vector<Bytes> out;
    for (const auto& r : v)
        out.push_back(RecordBytes(r));
    return out;
}

std::vector<Bytes> AllReadings(const CTestData& t) {
    std::vector<Bytes> out;
    for (int g = 0; g < t.GetGradeCount(); ++g)
        for (int r = 0; r < t.GetReadingCount(g); ++r)
            out.push_back(RecordBytes((*t.GetGrade(g))[r]));
    return out;
}

// The range is half-open: from is included and to is not.
bool AllZero(const Bytes& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

// from + n must not pass the end of b.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

void ExpectPrefix(const Bytes& b, double version, std::int32_t kind) {
    // The 256-byte prefix holds a NUL-ended signature in bytes 0 to 4, zeros up to 9, the version
    // double at 10, the kind int32 at 18, and zeros from 22 to 255.
    ASSERT_GE(b.size(), 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "MROVA");
    EXPECT_TRUE(AllZero(b, 5, 10));
    EXPECT_EQ(Get<double>(b, 10), version);
    EXPECT_EQ(Get<std::int32_t>(b, 18), kind);
    EXPECT_TRUE(AllZero(b, 22, 256));
}

// Raw blocks from offset at: each record, its group when modified, its 68-byte snapshot.
void ExpectRawBlocks(const Bytes& b, std::size_t at, const CTarnDoc& doc) {
    // nextMod walks the modification records in order, so groups must appear in the file in the
    // same order as their owners.
    std::size_t pos = at;
    std::size_t nextMod = 0;
    for (std::size_t i = 0; i < doc.GetRawRecords().size(); ++i) {
        // A block is 184 bytes of record, then 3 × 184 of group when the record's kind is 1, then
        // a 68-byte snapshot.
        ASSERT_LE(pos + 184, b.size());
        EXPECT_EQ(Slice(b, pos, 184), RecordBytes(doc.GetRawRecords()[i])) << i;
        pos += 184;
        if (doc.GetRawRecords()[i].kind == 1) {
            for (int k = 0; k < 3; ++k, ++nextMod, pos += 184)
                EXPECT_EQ(Slice(b, pos, 184), RecordBytes(doc.GetModificationRecords()[nextMod]))
                    << i << " " << k;
        }
        EXPECT_EQ(Slice(b, pos, 68), RecordBytes(doc.GetRecordSettings()[i])) << i;
        pos += 68;
    }
    // After the last block the file must end, with nothing trailing.
    EXPECT_EQ(pos, b.size());
}

// ---- Layouts ---------------------------------------------------------------------------

TEST(FileWriterLayout, Kind2IsThePrefixTheHeaderAndTheReadings) {
    CTarnDoc doc;
    FillTest(doc, 2);
    const Bytes b = Write(doc);
    // Kind 2 has 256 bytes of prefix and a 1640-byte header ending at 1896, the reading count
    // there, and 152-byte readings from 1900: 1900 + 6 × 152 = 2812 bytes in all.
    ExpectPrefix(b, 2013.0917, 2);
    ASSERT_EQ(b.size(), 1900u + 6 * 152);
    EXPECT_EQ(Slice(b, 256, 1640), RecordBytes(doc.m_TestHeader));
    EXPECT_EQ(Get<std::int32_t>(b, 1896), 6);
    // Grade 2's third reading is the sixth in the file.
    EXPECT_EQ(Get<std::int32_t>(b, 1900 + 5 * 152 + 0), 2);
    EXPECT_EQ(Get<std::int32_t>(b, 1900 + 5 * 152 + 8), 200);
    EXPECT_EQ(Get<std::int32_t>(b, 1900 + 5 * 152 + 12), 10);
    EXPECT_DOUBLE_EQ(Get<double>(b, 1900 + 5 * 152 + 144), 0.52);
    // The second reading, index 1, opens grade 1.
    EXPECT_EQ(Get<std::int32_t>(b, 1900 + 1 * 152 + 0), 1);
}

TEST(FileWriterLayout, Kind3AddsTheCountsAndTheRawBlocks) {
    CTarnDoc doc;
    FillTest(doc, 3);
    doc.m_TestHeader.settingsSize = 96; // the file always carries 68-byte snapshots
    const Bytes b = Write(doc);
    ExpectPrefix(b, 2013.0917, 3);
    // Header bytes 1056 to 1059 hold the snapshot size, written as 68. The two slices below show
    // that every other header byte goes out as the document holds it.
    EXPECT_EQ(Get<std::int32_t>(b, 256 + 1056), 68);
    EXPECT_EQ(Slice(b, 256, 1056), Slice(RecordBytes(doc.m_TestHeader), 0, 1056));
    EXPECT_EQ(Slice(b, 256 + 1060, 580), Slice(RecordBytes(doc.m_TestHeader), 1060, 580));
    EXPECT_EQ(Get<std::int32_t>(b, 1896), 6);
    // Two counts follow the readings at 2812: the modification count, 6, then the raw count less
    // one, 7 − 1 = 6.
    const std::size_t counts = 1900 + 6 * 152;
    EXPECT_EQ(Get<std::int32_t>(b, counts), 6);
    EXPECT_EQ(Get<std::int32_t>(b, counts + 4), 6);
    // The counts take 8 bytes, then come seven raw blocks of 184 + 68 bytes and six group records
    // of 184.
    ASSERT_EQ(b.size(), counts + 8 + 7 * (184 + 68) + 6 * 184);
    ExpectRawBlocks(b, counts + 8, doc);
}

TEST(FileWriterLayout, Kind1IsTheFlagTheCountsTheHeaderAndTheRawBlocks) {
    CTarnDoc doc;
    FillTest(doc, 1);
    doc.m_TestHeader.settingsSize = 96;
    const Bytes b = Write(doc);
    ExpectPrefix(b, 2013.1016, 1);
    // Kind 1 puts a zero int32 at 256 and the two counts at 260 and 264, ahead of the header,
    // which starts at 268 and ends at 1908.
    EXPECT_EQ(Get<std::int32_t>(b, 256), 0);
    EXPECT_EQ(Get<std::int32_t>(b, 260), 6);
    EXPECT_EQ(Get<std::int32_t>(b, 264), 6);
    EXPECT_EQ(Get<std::int32_t>(b, 268 + 1056), 68);
    // Writing kind 1 also sets the document's own header to 68, so the whole header then matches
    // the file.
    EXPECT_EQ(doc.m_TestHeader.settingsSize, 68);
    EXPECT_EQ(Slice(b, 268, 1640), RecordBytes(doc.m_TestHeader));
    ASSERT_EQ(b.size(), 1908u + 7 * (184 + 68) + 6 * 184);
    ExpectRawBlocks(b, 1908, doc);
}

TEST(FileWriterLayout, TestFileAlwaysAnnouncesTheSnapshotsItWrites) {
    CTarnDoc doc;
    FillTest(doc, 1);
    const TEST_HEADER header = PatternedHeader(96);
    // The file is built directly from a header that asks for 96, without the document, and still
    // announces 68.
    const Bytes b = BuildTestFile(
        header, {doc.GetRawRecords(), doc.GetModificationRecords(), doc.GetRecordSettings()});
    EXPECT_EQ(Get<std::int32_t>(b, 268 + 1056), 68);
    ASSERT_EQ(b.size(), 1908u + 7 * (184 + 68) + 6 * 184);
}

TEST(FileWriterLayout, NoRawRecordsGiveRMinus1OfMinus1AndNoBlocks) {
    for (const int kind : {1, 3}) {
        CTarnDoc doc;
        FillTest(doc, kind);
        doc.GetRawRecords().clear();
        doc.GetModificationRecords().clear();
        doc.GetRecordSettings().clear();
        const Bytes b = Write(doc);
        // With no raw records the counts are 0 and 0 − 1 = −1 while rawCount and modCount still
        // say 7 and 6, so the written counts come from the vectors; the file ends right after
        // them.
        const std::size_t counts = kind == 1 ? 260 : 1900 + 6 * 152;
        EXPECT_EQ(Get<std::int32_t>(b, counts), 0) << kind;
        EXPECT_EQ(Get<std::int32_t>(b, counts + 4), -1) << kind;
        EXPECT_EQ(b.size(), kind == 1 ? 1908u : counts + 8) << kind;
    }
}

TEST(FileWriterLayout, MissingModificationRecordsAndSnapshotsAreWrittenAsZeros) {
    for (const int kind : {1, 3}) {
        CTarnDoc doc;
        FillTest(doc, kind);
        doc.GetModificationRecords().resize(3); // only raw record 2's group
        doc.GetRecordSettings().resize(6);      // none for raw record 6
        const Bytes b = Write(doc);
        const std::size_t blocks = kind == 1 ? 1908 : 1900 + 6 * 152 + 8;
        // Raw 5's block: after blocks 0..4 (one of them with a group).
        const std::size_t raw5 = blocks + 5 * (184 + 68) + 3 * 184;
        EXPECT_EQ(Slice(b, raw5, 184), RecordBytes(doc.GetRawRecords()[5])) << kind;
        // Raw record 5's group has no stored records and goes out as three zeroed 184-byte
        // records, so every later offset stays in place.
        EXPECT_TRUE(AllZero(b, raw5 + 184, raw5 + 4 * 184)) << kind;
        EXPECT_EQ(Slice(b, raw5 + 4 * 184, 68), RecordBytes(doc.GetRecordSettings()[5])) << kind;
        const std::size_t raw6 = raw5 + 4 * 184 + 68;
        EXPECT_EQ(Slice(b, raw6, 184), RecordBytes(doc.GetRawRecords()[6])) << kind;
        // Raw record 6's missing snapshot is written as 68 zero bytes, and the file ends after it.
        EXPECT_TRUE(AllZero(b, raw6 + 184, raw6 + 184 + 68)) << kind;
        EXPECT_EQ(b.size(), raw6 + 184 + 68) << kind;

        // The reader finds every raw record where it was written.
        CTarnDoc back;
        ASSERT_TRUE(back.ReadFileBytes(b)) << kind;
        EXPECT_EQ(AllRecords(back.GetRawRecords()), AllRecords(doc.GetRawRecords())) << kind;
    }
}

// ---- Round trips -----------------------------------------------------------------------

TEST(FileWriterRoundTrip, EveryKindReadsBackTheSameRecordsAndWritesTheSameBytes) {
    for (const int kind : {2, 3, 1}) {
        SCOPED_TRACE(kind);
        CTarnDoc doc;
        FillTest(doc, kind);
        // Reading a file that can be uploaded resets these two.
        doc.m_TestHeader.stationTestId = 0;
        doc.m_TestHeader.uploadedCount = 0;
        const Bytes first = Write(doc);

        CTarnDoc back;
        ScriptedPrompt prompt;
        back.SetPrompt(&prompt);
        ASSERT_TRUE(back.ReadFileBytes(first));
        EXPECT_TRUE(prompt.Boxes().empty());
        // The reread header must match byte for byte, and every reserved area must still hold the
        // pattern, so the reader keeps bytes it does not interpret.
        EXPECT_EQ(RecordBytes(back.m_TestHeader), RecordBytes(doc.m_TestHeader));
        for (auto [from, to] : ReservedAreas())
            for (std::size_t i = from; i < to; ++i)
                ASSERT_EQ(RecordBytes(back.m_TestHeader)[i], ReservedByte(i)) << i;
        EXPECT_EQ(back.GetKindToWrite(), kind);
        // Kind 1 stores no readings, so its grades are rebuilt rather than compared; kind 2 stores
        // no raw blocks.
        if (kind != 1) {
            EXPECT_EQ(AllReadings(back.GetTestData()), AllReadings(doc.GetTestData()));
        }
        if (kind != 2) {
            EXPECT_EQ(AllRecords(back.GetRawRecords()), AllRecords(doc.GetRawRecords()));
            EXPECT_EQ(AllRecords(back.GetModificationRecords()),
                      AllRecords(doc.GetModificationRecords()));
            EXPECT_EQ(AllSettings(back.GetRecordSettings()), AllSettings(doc.GetRecordSettings()));
            EXPECT_EQ(back.GetInstrumentInfo().rawCount, 7);
            EXPECT_EQ(back.GetInstrumentInfo().modCount, 6);
        }
        // Writing the reread document must reproduce the first file exactly.
        EXPECT_EQ(Write(back), first);
    }
}

TEST(FileWriterRoundTrip, ModificationGroupsStayWithTheirRawRecords) {
    CTarnDoc doc;
    FillTest(doc, 3);
    const Bytes first = Write(doc);
    const std::size_t blocks = 1900 + 6 * 152 + 8;
    // Raw 2 follows two plain blocks; raw 5 follows five blocks plus raw 2's group of 3 × 184
    // bytes.
    const std::size_t raw2 = blocks + 2 * (184 + 68);
    const std::size_t raw5 = blocks + 5 * (184 + 68) + 3 * 184;
    // Raw 2's time is 5000 + 60 × 2 = 5120, and its group, times 200 to 202, follows at once; raw
    // 5 at 5300 is followed by 500.
    EXPECT_EQ(Get<std::int64_t>(first, raw2), 5120);
    EXPECT_EQ(Get<std::int64_t>(first, raw2 + 184), 200);
    EXPECT_EQ(Get<std::int64_t>(first, raw2 + 3 * 184), 202);
    EXPECT_EQ(Get<std::int64_t>(first, raw5), 5300);
    EXPECT_EQ(Get<std::int64_t>(first, raw5 + 184), 500);

    CTarnDoc back;
    ASSERT_TRUE(back.ReadFileBytes(first));
    ASSERT_EQ(back.GetModificationRecords().size(), 6u);
    const std::int64_t times[] = {200, 201, 202, 500, 501, 502};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(back.GetModificationRecords()[k].time, times[k]) << k;
    EXPECT_EQ(Write(back), first);
}

TEST(FileWriterRoundTrip, SerializeWritesTheKindToWriteAndReadsItBack) {
    for (const int kind : {1, 2, 3}) {
        CTarnDoc doc;
        FillTest(doc, kind);
        Archive out;
        // Serialize writes the same prefix, so the kind lies at offset 18. Reading it back makes
        // the kind the origin, and kind 2 yields no raw records.
        doc.Serialize(out);
        const Bytes& bytes = out.Buffer();
        ASSERT_GE(bytes.size(), 22u);
        EXPECT_EQ(Get<std::int32_t>(bytes, 18), kind);

        CTarnDoc back;
        Archive in(bytes);
        back.Serialize(in);
        EXPECT_EQ(back.GetOrigin(), kind);
        EXPECT_EQ(back.GetRawRecords().size(), kind == 2 ? 0u : 7u);
    }
}

// ---- Writing to disk -------------------------------------------------------------------

class FileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the process id and the test name so tests and parallel runs don't share
        // files; anything left by an earlier run is removed first.
        dir = std::filesystem::temp_directory_path() /
              ("kpx_writer_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static Bytes Load(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Store(const std::filesystem::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // directory_iterator gives an unspecified order, so lists of more than one name are sorted
    // before comparison.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        return out;
    }

    std::filesystem::path dir;
};

TEST_F(FileOnDiskTest, UploadResultGoesToItsOffsetsAndNothingElseChanges) {
    struct Case {
        int kind;
        std::size_t idAt, countAt;
    };
    // The header starts at 256 for kinds 2 and 3 and at 268 for kind 1, so both offsets lie 12
    // further on for kind 1: 1328 → 1340 and 1432 → 1444.
    for (const Case c : {Case{2, 1328, 1432}, Case{3, 1328, 1432}, Case{1, 1340, 1444}}) {
        CTarnDoc doc;
        FillTest(doc, c.kind);
        const Bytes before = Write(doc);
        const auto path = dir / "test.KPX";
        Store(path, before);

        // The station id is written as an int32 and the count as an int16 at those offsets; every
        // other byte must stay as it was.
        ASSERT_TRUE(WriteUploadResult(path.string(), c.kind, 0x12345678, 0x0A0B)) << c.kind;
        Bytes expected = before;
        Put<std::int32_t>(expected, c.idAt, 0x12345678);
        Put<std::int16_t>(expected, c.countAt, 0x0A0B);
        EXPECT_EQ(Load(path), expected) << c.kind;
        EXPECT_EQ(StationIdOffset(c.kind), c.idAt);
        EXPECT_EQ(UploadedCountOffset(c.kind), c.countAt);

        // The reader finds them in the header.
        CTarnDoc back;
        ASSERT_TRUE(back.ReadFileBytes(expected));
        if (c.kind != 1) { // an upload-enabled read resets them
            EXPECT_EQ(back.m_TestHeader.stationTestId, 0x12345678);
            EXPECT_EQ(back.m_TestHeader.uploadedCount, 0x0A0B);
        }
    }
}

TEST_F(FileOnDiskTest, UploadResultIntoAFileTooShortFailsAndLeavesItAlone) {
    const auto path = dir / "short.KPX";
    // 1331 lacks one byte of the station id, which ends at 1332. 1433 holds the id but lacks one
    // byte of the count, which ends at 1434; neither file is written in part.
    for (const std::size_t size : {0u, 1000u, 1331u, 1433u}) {
        const Bytes before(size, 0x33);
        Store(path, before);
        EXPECT_FALSE(WriteUploadResult(path.string(), 2, 7, 7)) << size;
        EXPECT_EQ(Load(path), before) << size;
    }
    // For kind 1 the id ends at 1344 and the count at 1446; 1443 bytes hold the id but not the
    // count, and the file is still left whole.
    Store(path, Bytes(1443, 0x33));
    EXPECT_FALSE(WriteUploadResult(path.string(), 1, 7, 7));
    EXPECT_EQ(Load(path), Bytes(1443, 0x33));
}

TEST_F(FileOnDiskTest, UploadResultIntoAMissingFileFails) {
    // A missing file is not created.
    EXPECT_FALSE(WriteUploadResult((dir / "missing.KPX").string(), 2, 1, 1));
    EXPECT_TRUE(Names().empty());
}

TEST_F(FileOnDiskTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    CTarnDoc doc;
    FillTest(doc, 3);
    const auto path = dir / "pile3.KPX";
    Store(path, Bytes(10, 0x55));
    ASSERT_TRUE(doc.WriteToPath(path.string()));
    EXPECT_EQ(Load(path), Write(doc));
    // Only the target remains, so the temporary file used for the save is gone.
    EXPECT_EQ(Names(), std::vector<std::string>{"pile3.KPX"});

    CTarnDoc back;
    ASSERT_TRUE(back.ReadFromPath(path.string()));
    EXPECT_EQ(AllRecords(back.GetRawRecords()), AllRecords(doc.GetRawRecords()));
}

TEST_F(FileOnDiskTest, FailedSaveLeavesNothingBehind) {
    CTarnDoc doc;
    FillTest(doc, 2);
    // A save into a directory that does not exist fails.
    EXPECT_FALSE(doc.WriteToPath((dir / "no_such_dir" / "x.KPX").string()));
    // A directory in the way of the target: the rename fails and the temporary goes.
    std::filesystem::create_directories(dir / "taken.KPX" / "inner");
    EXPECT_FALSE(doc.WriteToPath((dir / "taken.KPX").string()));
    EXPECT_EQ(Names(), std::vector<std::string>{"taken.KPX"});
}

TEST_F(FileOnDiskTest, SaveKeepsPermissionsAndWritesThroughALink) {
    CTarnDoc doc;
    FillTest(doc, 2);
    const auto real = dir / "real.KPX";
    Store(real, Bytes(10, 0x55));
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    const auto link = dir / "link.KPX";
    std::filesystem::create_symlink(real, link);
    // A temporary file of the old fixed name is not someone's to overwrite.
    Store(dir / "real.KPX.kpxtmp", Bytes(3, 0x77));

    ASSERT_TRUE(doc.WriteToPath(link.string()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Load(real), Write(doc));
    // The replaced file keeps mode 0640 and the link stays a link, so the save went into the file
    // the link names.
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(Load(dir / "real.KPX.kpxtmp"), Bytes(3, 0x77));
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.KPX", "real.KPX", "real.KPX.kpxtmp"}));
}

// ---- Replacing a file whose folder may not be changed ----------------------------------

int FolderRefusesNewFiles(char*) {
    // Given as makeTemp, this fails as a folder that denies new files would, with EACCES.
    errno = EACCES;
    return -1;
}
// Given as makeTemp, this fails with ENOSPC, as a full disk would.
int FolderIsFull(char*) {
    errno = ENOSPC;
    return -1;
}
// Given as renameOver, this fails with EPERM.
int FolderRefusesTheRename(const char*, const char*) {
    errno = EPERM;
    return -1;
}
// Writes at most 100 bytes once, then fails as a full disk does.
int g_writesLeft = 0;
// g_writesLeft counts down on every call. With 1, the first call writes at most 100 bytes, a short
// write, and each later call fails with ENOSPC; with 0, the first call fails.
ssize_t FailsAfterTheFirstWrite(int fd, const void* data, std::size_t n, off_t offset) {
    if (g_writesLeft-- <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::pwrite(fd, data, std::min<std::size_t>(n, 100), offset);
}

// Bytes are i × 7 + 1 cut to eight bits, so the content differs from the uniform fills used for
// old files.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

TEST_F(FileOnDiskTest, FolderThatRefusesChangesGetsTheFileWrittenInPlace) {
    const auto path = dir / "p.KPX";
    const Bytes bytes = Pattern(1000);
    FileCalls noTemp;
    noTemp.makeTemp = FolderRefusesNewFiles;
    FileCalls noRename;
    noRename.renameOver = FolderRefusesTheRename;
    // Either refusal, a temporary file the folder won't take or a rename it won't allow, must lead
    // ReplaceFileContents to write into the file itself.
    for (const FileCalls& calls : {noTemp, noRename}) {
        // Longer, equal, shorter and empty old files all end where the new content ends.
        for (const std::size_t old : {4000u, 1000u, 10u, 0u}) {
            SCOPED_TRACE(old);
            Store(path, Bytes(old, 0x55));
            std::filesystem::permissions(path, std::filesystem::perms(0604));
            // The old length doesn't matter: 4000 bytes are cut to 1000, 10 and 0 grow to 1000,
            // and the mode 0604 and the single name remain.
            ASSERT_TRUE(ReplaceFileContents(path.string(), bytes, calls));
            EXPECT_EQ(Load(path), bytes);
            EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0604));
            EXPECT_EQ(Names(), std::vector<std::string>{"p.KPX"});
        }
        // Through a link, into the file it names.
        const auto link = dir / "link.KPX";
        std::filesystem::create_symlink(path, link);
        Store(path, Bytes(3000, 0x55));
        ASSERT_TRUE(ReplaceFileContents(link.string(), Pattern(500), calls));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Load(path), Pattern(500));
        std::filesystem::remove(link);
    }
    // Without a file to write into, nothing can be saved there.
    EXPECT_FALSE(ReplaceFileContents((dir / "new.KPX").string(), bytes, noTemp));
    EXPECT_FALSE(ReplaceFileContents((dir / "new.KPX").string(), bytes, noRename));
    EXPECT_EQ(Names(), std::vector<std::string>{"p.KPX"});
}

TEST_F(FileOnDiskTest, OtherFailuresAreReportedAndTheFileStays) {
    const auto path = dir / "p.KPX";
    const Bytes old = Pattern(4000);
    Store(path, old);

    // A full disk is no reason to write over the file itself.
    FileCalls full;
    // Only EACCES from makeTemp and EPERM from renameOver are shown leading to the in-place write;
    // ENOSPC here leaves the old 4000 bytes.
    full.makeTemp = FolderIsFull;
    EXPECT_FALSE(ReplaceFileContents(path.string(), Pattern(1000), full));
    EXPECT_EQ(Load(path), old);

    // The temporary file fails: the file is untouched and the temporary gone.
    FileCalls failing;
    failing.writeAt = FailsAfterTheFirstWrite;
    // With one write allowed, the temporary gets at most 100 bytes before the next write fails.
    g_writesLeft = 1;
    EXPECT_FALSE(ReplaceFileContents(path.string(), Pattern(1000), failing));
    EXPECT_EQ(Load(path), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"p.KPX"});

    // Writing in place fails midway: reported, and the file is not cut to the new length.
    failing.makeTemp = FolderRefusesNewFiles;
    // One write of at most 100 bytes lands before the next one fails.
    g_writesLeft = 1;
    EXPECT_FALSE(ReplaceFileContents(path.string(), Pattern(1000), failing));
    EXPECT_EQ(Load(path).size(), old.size());
    // With no write allowed, the first write into the file fails at once.
    g_writesLeft = 0;
    EXPECT_FALSE(ReplaceFileContents(path.string(), Pattern(1000), failing));
    EXPECT_EQ(Load(path).size(), old.size());
    EXPECT_EQ(Names(), std::vector<std::string>{"p.KPX"});
}

} // namespace
} // namespace kpx
