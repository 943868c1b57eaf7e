// Tests of the file readers on hand-laid files of every kind and version, whole.
#include <gtest/gtest.h>

#include "record/update_hint.h"
#include "tests/record/file_reader_rig.h"

namespace kpx {
namespace {

using namespace reader_rig;

// ---- Kinds 2, 3 and 1 of the current version ------------------------------------------

TEST_F(FileReaderTest, Kind2ReadingsStartAGradeWhereTheGradeNumberChanges) {
    // The five planned readings change grade number after the second and fourth, which gives the
    // 2, 2, 1 split checked below; an empty Boxes() list means the read showed no message.
    ASSERT_TRUE(Read(Kind2()));
    EXPECT_TRUE(prompt.Boxes().empty());

    const CTestData& t = doc.GetTestData();
    ASSERT_EQ(t.GetGradeCount(), 3);
    EXPECT_EQ(t.GetReadingCount(0), 2);
    EXPECT_EQ(t.GetReadingCount(1), 2);
    EXPECT_EQ(t.GetReadingCount(2), 1);
    // Stored values are kept: no recomputed times, averages or first displacements.
    const auto expected = FiveReadings();
    // i runs across all grades, so readings are matched with FiveReadings in file order: grade 0
    // takes indices 0 and 1, grade 1 takes 2 and 3, and grade 2 takes 4.
    int i = 0;
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < t.GetReadingCount(g); ++r, ++i) {
            const READING_REC& got = (*t.GetGrade(g))[r];
            EXPECT_EQ(got.grade, expected[i].grade);
            EXPECT_EQ(got.loading, expected[i].loading);
            EXPECT_EQ(got.load, expected[i].load);
            EXPECT_EQ(got.minutes, expected[i].minutes);
            EXPECT_EQ(got.displacement[1], expected[i].d[1]);
            EXPECT_EQ(got.average, expected[i].average);
        }
    }

    // This kind has no raw records, so the instrument counts stay zero, no table is raised in the
    // frame, and the one upload state recorded is disabled; the view gets a single reload hint.
    EXPECT_EQ(doc.GetOrigin(), kOriginAnalysis);
    EXPECT_EQ(doc.GetKindToWrite(), 2);
    EXPECT_STREQ(doc.m_TestHeader.siteName, "SITE-7");
    EXPECT_STREQ(doc.GetProjectInfo().pileNo, "P-42");
    EXPECT_EQ(doc.GetProjectInfo().loadIntervals[1], 7);
    EXPECT_EQ(doc.GetInstrumentInfo().maxLoad, 1200);
    EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 0);
    EXPECT_TRUE(doc.GetRawRecords().empty());
    EXPECT_TRUE(frame.tables.empty());
    EXPECT_EQ(UploadStates(), std::vector<bool>{false});
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintReloadForms});
    EXPECT_EQ(g_bExtendedDisplay, 0);
}

TEST_F(FileReaderTest, Kind3KeepsReadingsAndReadsEachRawBlock) {
    ASSERT_TRUE(Read(Kind3()));
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(doc.GetOrigin(), kOriginAnalysisRaw);
    EXPECT_EQ(doc.GetKindToWrite(), 3);
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 3);
    EXPECT_EQ(doc.GetTestData().GetTotalReadingCount(), 5);

    // Each raw block carries its record, its own snapshot and, for a modified record, a group;
    // only block 1 has a group here, so all three modification records come from it.
    const auto blocks = FiveRawBlocks();
    ASSERT_EQ(doc.GetRawRecords().size(), 5u);
    ASSERT_EQ(doc.GetRecordSettings().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Raw records are compared byte for byte with Expected. Each snapshot must equal the
        // pattern built from its own block's marker, so a snapshot taken from the wrong block
        // would show.
        EXPECT_EQ(RecordBytes(doc.GetRawRecords()[i]), RecordBytes(Expected(blocks[i].rec)));
        EXPECT_EQ(RecordBytes(doc.GetRecordSettings()[i]),
                  SnapshotPattern(blocks[i].snapshotMarker));
    }
    ASSERT_EQ(doc.GetModificationRecords().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(RecordBytes(doc.GetModificationRecords()[k]),
                  RecordBytes(Expected(blocks[1].group[k])));
    // modCount follows the three records actually stored from the single group.
    EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 5);
    EXPECT_EQ(doc.GetInstrumentInfo().modCount, 3);
    using Table = std::pair<int, int>;
    // Two tables are raised, 1 and 3; the test with no modified record shows that table 3 depends
    // on there being modification records.
    EXPECT_EQ(frame.tables, (std::vector<Table>{{1, kEnabledChannels}, {3, kEnabledChannels}}));
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintReloadForms});
    EXPECT_EQ(g_bExtendedDisplay, 0);
}

TEST_F(FileReaderTest, Kind1BuildsGradesFromTheRawRecords) {
    ASSERT_TRUE(Read(Kind1()));
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(doc.GetOrigin(), kOriginTestFile);
    EXPECT_EQ(doc.GetKindToWrite(), 1);
    EXPECT_STREQ(doc.m_TestHeader.siteName, "SITE-7");
    ASSERT_EQ(doc.GetRawRecords().size(), 5u);
    EXPECT_EQ(doc.GetModificationRecords().size(), 3u);

    // Grade 0 at zero load, then grade id 4 at its target load; averages over channels 1
    // and 2 (channel 3 is an anchor pile); times from the header's loading intervals; the
    // first reading of grade 1 takes the last displacements of grade 0.
    const CTestData& t = doc.GetTestData();
    ASSERT_EQ(t.GetGradeCount(), 2);
    ASSERT_EQ(t.GetReadingCount(0), 2);
    ASSERT_EQ(t.GetReadingCount(1), 3);
    const COneGradeData& g0 = *t.GetGrade(0);
    const COneGradeData& g1 = *t.GetGrade(1);
    // g1[2].grade is 1 although its raw grade id is 4, so grades here are numbered by position;
    // the old instrument file below numbers them with the ids instead.
    EXPECT_EQ(g0[0].load, 0);
    EXPECT_EQ(g1[0].load, 100);
    EXPECT_EQ(g1[2].grade, 1);
    EXPECT_EQ(g0[0].minutes, 0);
    // Minutes restart in each grade and add up the intervals: 0 at the first reading, 7 after one
    // interval, and 7 + 11 = 18 after two, with header intervals of 7 and 11.
    EXPECT_EQ(g0[1].minutes, 7);
    EXPECT_EQ(g1[1].minutes, 7);
    EXPECT_EQ(g1[2].minutes, 18);
    EXPECT_DOUBLE_EQ(g0[0].average, 2.0);
    EXPECT_DOUBLE_EQ(g1[0].average, 3.0);
    EXPECT_DOUBLE_EQ(g1[2].average, 4.2);
    EXPECT_DOUBLE_EQ(g1[0].displacement[0], 1.5);

    using Table = std::pair<int, int>;
    EXPECT_EQ(frame.tables, (std::vector<Table>{{1, kEnabledChannels}, {3, kEnabledChannels}}));
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintReloadForms});
    EXPECT_EQ(g_bExtendedDisplay, 0);
}

TEST_F(FileReaderTest, ModificationTableOnlyWhenThereAreModificationRecords) {
    // Making raw record 1 unmodified and dropping its group leaves no modification records in the
    // file, so only table 1 may be raised and modCount is 0.
    FilePlan f = Kind1();
    f.raws[1].rec.kind = 0;
    f.raws[1].group.clear();
    ASSERT_TRUE(Read(f));
    using Table = std::pair<int, int>;
    EXPECT_EQ(frame.tables, (std::vector<Table>{{1, kEnabledChannels}}));
    EXPECT_TRUE(doc.GetModificationRecords().empty());
    EXPECT_EQ(doc.GetInstrumentInfo().modCount, 0);
}

TEST_F(FileReaderTest, SnapshotSizeIs68AfterEveryRead) {
    // f is a copy, so the changed settingsSize stays in this iteration. The file announces
    // 100-byte snapshots, yet the stored header ends with 68 for every kind, including the one
    // without raw blocks.
    for (FilePlan f : {Kind2(), Kind3(), Kind1()}) {
        f.header.settingsSize = 100;
        ASSERT_TRUE(Read(f)) << f.kind;
        EXPECT_EQ(doc.m_TestHeader.settingsSize, 68) << f.kind;
    }
}

// ---- The upload command --------------------------------------------------------------

struct UploadCase {
    // version and kind select the file, rMinus1 is the value stored in the raw-count field, and
    // enabled is the upload state the read must leave.
    double version;
    std::int32_t kind;
    std::int32_t rMinus1;
    bool enabled;
};

class UploadTest : public FileReaderTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, EnabledOnlyForNewUploadableRawRecords) {
    const UploadCase c = GetParam();
    FilePlan f = c.kind == 2 ? Kind2() : c.kind == 3 ? Kind3() : Kind1();
    f.version = c.version;
    // Non-zero station id and upload count let the test see an enabling read reset both to 0,
    // while a disabled read keeps 4711.
    f.header.stationId = 4711;
    f.header.uploaded = 9;
    // The plan then holds rMinus1 + 1 raw records: 0 leaves one record, 1 leaves two and 4 leaves
    // five.
    f.raws.resize(static_cast<std::size_t>(c.rMinus1 + 1));
    // The read goes through a real file, so the source path it records can be compared with the
    // file's own path. The process id keeps the name apart from other runs at the same time.
    const auto dir = std::filesystem::temp_directory_path();
    const std::string path = (dir / ("kpx_upload_" + std::to_string(::getpid()) + ".KPX")).string();
    {
        const Bytes bytes = BuildFile(f).bytes;
        // The ofstream is a temporary destroyed at the end of this statement, so the file is
        // closed and complete before it is read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A prior source path is set first. An enabled upload must replace it with the new file's
    // path, and a disabled one must leave "previous" in place.
    doc.SetSourcePath("previous");
    ASSERT_TRUE(doc.ReadFromPath(path));
    std::filesystem::remove(path);

    EXPECT_EQ(UploadStates(), std::vector<bool>{c.enabled});
    if (c.enabled) {
        EXPECT_EQ(doc.m_TestHeader.stationTestId, 0);
        EXPECT_EQ(doc.m_TestHeader.uploadedCount, 0);
        EXPECT_EQ(doc.GetSourcePath(), path);
    } else {
        EXPECT_EQ(doc.m_TestHeader.stationTestId, 4711);
        EXPECT_EQ(doc.GetSourcePath(), "previous");
    }
}

// Kinds 1 and 3 with at least two raw records enable the upload at the newer versions. Kind 2, a
// stored rMinus1 of 0 and every older version leave it disabled; two cases at neighbouring
// versions mark the boundary.
INSTANTIATE_TEST_SUITE_P(
    Versions, UploadTest,
    ::testing::Values(UploadCase{2013.1016, 1, 1, true}, UploadCase{2013.0926, 1, 4, true},
                      UploadCase{2013.0926, 3, 1, true}, UploadCase{2013.0925, 1, 4, false},
                      UploadCase{2013.1016, 2, 0, false}, UploadCase{2013.0917, 3, 4, false},
                      UploadCase{2013.1016, 1, 0, false}, UploadCase{2013.0826, 1, 4, false},
                      UploadCase{2013.0601, 1, 4, false}, UploadCase{2013.0411, 3, 4, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the version is scaled by
        // 10000 and rounded with llround; truncating could drop a unit when the product lands just
        // below a whole number.
        const UploadCase& c = info.param;
        return "v" + std::to_string(std::llround(c.version * 10000)) + "_kind" +
               std::to_string(c.kind) + "_r" + std::to_string(c.rMinus1);
    });

// The upload must never write back into the file of the test before.
TEST_F(FileReaderTest, UploadFromBytesResetsTheCountsAndDropsThePreviousSourcePath) {
    // A current Kind1 file with raw records enables the upload, so reading it from bytes also
    // resets the counts. With no path behind the bytes, the previous source path must not survive.
    FilePlan f = Kind1();
    f.header.stationId = 4711;
    f.header.uploaded = 9;
    doc.SetSourcePath("previous");
    ASSERT_TRUE(Read(f));
    EXPECT_NE(doc.GetSourcePath(), "previous");
    EXPECT_EQ(UploadStates(), std::vector<bool>{true});
    EXPECT_EQ(doc.m_TestHeader.stationTestId, 0);
    EXPECT_EQ(doc.m_TestHeader.uploadedCount, 0);
}

// ---- Counts and snapshots as stored -------------------------------------------------

TEST_F(FileReaderTest, StoredRMinus1BelowOneYieldsNoRawRecords) {
    // Zero, minus one and the most negative int32 must each mean no raw records for both kinds
    // that carry raw blocks.
    for (const std::int32_t kind : {1, 3}) {
        for (const std::int32_t rMinus1 : {0, -1, INT32_MIN}) {
            FilePlan f = kind == 1 ? Kind1() : Kind3();
            f.rMinus1 = rMinus1;
            // A site name unique to each iteration proves the header was read anew, not left over
            // from the iteration before.
            f.header.site = "HEADER-" + std::to_string(rMinus1);
            Forget();
            ASSERT_TRUE(Read(f)) << kind << " " << rMinus1;
            EXPECT_TRUE(doc.GetRawRecords().empty());
            EXPECT_TRUE(doc.GetModificationRecords().empty());
            EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 0);
            EXPECT_EQ(doc.GetInstrumentInfo().modCount, 0);
            EXPECT_EQ(doc.GetProjectInfo().siteName, f.header.site);
            // Without raw records no table is raised and the upload stays disabled, as the upload
            // cases show for a stored 0.
            EXPECT_TRUE(frame.tables.empty());
            EXPECT_EQ(UploadStates(), std::vector<bool>{false});
        }
    }
}

TEST_F(FileReaderTest, GroupsPastTheAnnouncedCountAreReadOverAndNotStored) {
    for (const std::int32_t kind : {1, 3}) {
        FilePlan f = kind == 1 ? Kind1() : Kind3();
        // Raw record 3 becomes modified with a second group, but e announces only the first. The
        // reader must still step over the second group's bytes, or record 4 and snapshots 3 and 4
        // would be read at wrong offsets.
        f.raws[3].rec.kind = 1;
        f.raws[3].group = GroupOf(1180);
        f.e = 3; // only the first group is announced
        ASSERT_TRUE(Read(f)) << kind;
        EXPECT_TRUE(prompt.Boxes().empty());
        ASSERT_EQ(doc.GetModificationRecords().size(), 3u);
        // The three stored records carry the first group's times, 1061 to 1063; nothing from the
        // unannounced group is kept.
        EXPECT_EQ(doc.GetModificationRecords()[0].time, 1061);
        EXPECT_EQ(doc.GetModificationRecords()[2].time, 1063);
        ASSERT_EQ(doc.GetRawRecords().size(), 5u);
        EXPECT_EQ(RecordBytes(doc.GetRawRecords()[4]), RecordBytes(Expected(f.raws[4].rec)));
        // Snapshot i of the plan is pattern i + 1 (3 → 4, 4 → 5), so a snapshot picked up from
        // inside the skipped group would not match.
        EXPECT_EQ(RecordBytes(doc.GetRecordSettings()[3]), SnapshotPattern(4));
        EXPECT_EQ(RecordBytes(doc.GetRecordSettings()[4]), SnapshotPattern(5));
        EXPECT_EQ(doc.GetInstrumentInfo().modCount, 3);
    }
}

TEST_F(FileReaderTest, AnnouncedRecordsWithoutTheirGroupsStayZero) {
    FilePlan f = Kind3();
    // The list takes the announced size. Records 0 to 2 come from the one group, 3 to 5 match a
    // default RAW_RECORD{} byte for byte, and modCount reports 6.
    f.e = 6; // one group in the file
    ASSERT_TRUE(Read(f));
    ASSERT_EQ(doc.GetModificationRecords().size(), 6u);
    EXPECT_EQ(doc.GetModificationRecords()[2].time, 1063);
    EXPECT_EQ(RecordBytes(doc.GetModificationRecords()[3]), RecordBytes(RAW_RECORD{}));
    EXPECT_EQ(RecordBytes(doc.GetModificationRecords()[5]), RecordBytes(RAW_RECORD{}));
    EXPECT_EQ(doc.GetInstrumentInfo().modCount, 6);
}

TEST_F(FileReaderTest, SnapshotOfAnotherSizeIsCutOrZeroFilled) {
    for (const std::int32_t kind : {1, 3}) {
        // 100 and 69 are longer than the 68 bytes kept, 40 and 1 shorter, and 0 leaves nothing
        // stored.
        for (const std::int32_t size : {100, 69, 40, 1, 0}) {
            FilePlan f = kind == 1 ? Kind1() : Kind3();
            f.header.settingsSize = size;
            Forget();
            ASSERT_TRUE(Read(f)) << kind << " " << size;
            EXPECT_TRUE(prompt.Boxes().empty()) << kind << " " << size;
            ASSERT_EQ(doc.GetRawRecords().size(), 5u) << kind << " " << size;
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(RecordBytes(doc.GetRawRecords()[i]), RecordBytes(Expected(f.raws[i].rec)))
                    << kind << " " << size << " " << i;
                Bytes snapshot = SnapshotPattern(f.raws[i].snapshotMarker);
                // Bytes from the stored size on are cleared. With size 40, bytes 0 to 39 keep the
                // pattern and 40 to 67 are zero; for 100 and 69 the loop does not run and the
                // whole 68-byte pattern is expected.
                for (std::size_t b = static_cast<std::size_t>(size); b < snapshot.size(); ++b)
                    snapshot[b] = 0;
                EXPECT_EQ(RecordBytes(doc.GetRecordSettings()[i]), snapshot)
                    << kind << " " << size << " " << i;
            }
            // Raw records and record 1's group are still found whatever the stored size, so the
            // reader steps by that size rather than by 68; 1062 is the group's middle time.
            EXPECT_EQ(doc.GetModificationRecords()[1].time, 1062);
            EXPECT_EQ(doc.m_TestHeader.settingsSize, 68);
        }
    }
}

// ---- Older versions ------------------------------------------------------------------

struct OldCase {
    // settingsSize is the snapshot size written into the plan's header for that layout.
    double version;
    std::int32_t kind;
    std::int32_t settingsSize;
};

class OldVersionTest : public FileReaderTest, public ::testing::WithParamInterface<OldCase> {};

TEST_P(OldVersionTest, FindsWhatFollowsTheHeaderOfItsLayout) {
    const OldCase c = GetParam();
    FilePlan f = c.kind == 2 ? Kind2() : c.kind == 3 ? Kind3() : Kind1();
    f.version = c.version;
    f.header.settingsSize = c.settingsSize;
    // The layout's snapshot form decides which of the two snapshot checks below applies.
    const bool oldSnapshot = OldSnapshot(LayoutOfVersion(c.version));
    ASSERT_TRUE(Read(f));
    EXPECT_TRUE(prompt.Boxes().empty());

    // Header fields must come from the offsets of the version's own layout; every layout still
    // ends with 68 stored as the snapshot size and a disabled upload.
    EXPECT_STREQ(doc.m_TestHeader.siteName, "SITE-7");
    EXPECT_STREQ(doc.m_TestHeader.pileNo, "P-42");
    EXPECT_EQ(doc.m_TestHeader.maxLoad, 1200);
    EXPECT_EQ(doc.m_TestHeader.loadIntervals[2], 11);
    EXPECT_EQ(doc.m_TestHeader.settingsSize, 68);
    EXPECT_EQ(UploadStates(), std::vector<bool>{false});
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintReloadForms});
    EXPECT_EQ(g_bExtendedDisplay, 0);
    // The origin is compared with the kind number itself.
    EXPECT_EQ(doc.GetOrigin(), c.kind);

    // Kind 1 stores no readings, so its two grades are built from the raw records, as in the
    // current-version test.
    if (c.kind != 1) {
        const auto expected = FiveReadings();
        const CTestData& t = doc.GetTestData();
        ASSERT_EQ(t.GetGradeCount(), 3);
        EXPECT_EQ((*t.GetGrade(1))[1].load, expected[3].load);
        EXPECT_EQ((*t.GetGrade(1))[1].average, expected[3].average);
        EXPECT_EQ((*t.GetGrade(2))[0].minutes, expected[4].minutes);
    } else {
        EXPECT_EQ(doc.GetTestData().GetGradeCount(), 2);
    }
    // Kind 2 carries no raw blocks, so none of the checks after this apply.
    if (c.kind == 2) {
        EXPECT_TRUE(doc.GetRawRecords().empty());
        return;
    }
    ASSERT_EQ(doc.GetRawRecords().size(), 5u);
    ASSERT_EQ(doc.GetModificationRecords().size(), 3u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(RecordBytes(doc.GetRawRecords()[i]), RecordBytes(Expected(f.raws[i].rec))) << i;
        const RECORD_SETTINGS& s = doc.GetRecordSettings()[i];
        const int marker = f.raws[i].snapshotMarker;
        // In the older form, the values the plan derives from the marker must land in the named
        // RECORD_SETTINGS fields, and control1080 stays zero. Otherwise the snapshot is the
        // current pattern, byte for byte.
        if (oldSnapshot) {
            EXPECT_EQ(s.stabilityJudging, marker) << i;
            EXPECT_EQ(s.lastUnloadHold, marker + 23) << i;
            EXPECT_EQ(s.limits[0], 10.5f + static_cast<float>(marker)) << i;
            EXPECT_EQ(s.control1080, 0) << i;
        } else {
            EXPECT_EQ(RecordBytes(s), SnapshotPattern(marker)) << i;
        }
    }
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(RecordBytes(doc.GetModificationRecords()[k]),
                  RecordBytes(Expected(f.raws[1].group[k])));
    using Table = std::pair<int, int>;
    EXPECT_EQ(frame.tables, (std::vector<Table>{{1, kEnabledChannels}, {3, kEnabledChannels}}));
}

// The older layouts' own reader gives what the open gives for them, and the upload stays
// greyed either way.
TEST_F(FileReaderTest, TheOldLayoutReaderReadsAsTheOpenDoes) {
    for (const double version : {2013.0411, 2013.0601, 2013.0826}) {
        SCOPED_TRACE(version);
        FilePlan f = Kind3();
        f.version = version;
        const Bytes bytes = BuildFile(f).bytes;
        Forget();
        // ReadOldAnalysisFile is called alone first and its result captured. The same bytes are
        // then opened through Read, and both document states must be equal.
        ASSERT_TRUE(doc.ReadOldAnalysisFile(bytes));
        const DocState alone = Capture(doc);
        ASSERT_TRUE(Read(bytes));
        EXPECT_TRUE(Capture(doc) == alone);
        EXPECT_EQ(alone.r, 5);
        // One upload state is recorded per read, so the two reads give two entries, both disabled.
        EXPECT_EQ(UploadStates(), (std::vector<bool>{false, false}));
        EXPECT_TRUE(prompt.Boxes().empty());
    }
}

// One version appears with two snapshot sizes, and the last case is older than every other version
// listed.
INSTANTIATE_TEST_SUITE_P(Layouts, OldVersionTest,
                         ::testing::Values(OldCase{2013.0411, 2, 96}, OldCase{2013.0411, 3, 96},
                                           OldCase{2013.0411, 1, 96}, OldCase{2013.0601, 2, 96},
                                           OldCase{2013.0601, 3, 96}, OldCase{2013.0601, 1, 96},
                                           OldCase{2013.0601, 3, 120}, OldCase{2013.0601, 1, 120},
                                           OldCase{2013.0826, 2, 68}, OldCase{2013.0826, 3, 68},
                                           OldCase{2013.0826, 1, 68}, OldCase{2012.1201, 3, 96}),
                         [](const auto& info) {
                             // The snapshot size is part of the name because one version appears
                             // with two sizes.
                             const OldCase& c = info.param;
                             return "v" + std::to_string(std::llround(c.version * 10000)) +
                                    "_kind" + std::to_string(c.kind) + "_snapshot" +
                                    std::to_string(c.settingsSize);
                         });

// ---- Old instrument files ------------------------------------------------------------

TEST_F(FileReaderTest, OldInstrumentFileGivesAStartRecordAndTheFirstNMinus1Records) {
    // Five file records yield five raw records: a start record built by the reader, then the first
    // four file records.
    ASSERT_TRUE(Read(BuildHobvex(FiveOldRecords())));
    EXPECT_TRUE(prompt.Boxes().empty());

    const auto& raw = doc.GetRawRecords();
    ASSERT_EQ(raw.size(), 5u);
    EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 5);
    EXPECT_EQ(doc.GetInstrumentInfo().modCount, 0);
    EXPECT_TRUE(doc.GetModificationRecords().empty());
    // The starting record: time, flag and displacements of the first file record, no load.
    EXPECT_EQ(raw[0].time, HobvexRecordTime(41395.0, "08:00:00"));
    // The start record copies the first file record's time, and raw[1] is that file record itself,
    // so the two times match.
    EXPECT_EQ(raw[0].time, raw[1].time);
    EXPECT_EQ(raw[0].loading, 1);
    EXPECT_EQ(raw[0].gradeId, 0);
    EXPECT_EQ(raw[0].targetLoad, 0);
    EXPECT_EQ(raw[0].load1, 0);
    EXPECT_EQ(raw[0].pressure2, 0.0);
    EXPECT_DOUBLE_EQ(raw[0].displacement[1], 1.5);
    // From raw[1] on, the raw records follow the file records in order, with grade ids and target
    // loads taken from the file.
    EXPECT_EQ(raw[1].gradeId, 3);
    EXPECT_EQ(raw[1].targetLoad, 200);
    EXPECT_EQ(raw[4].gradeId, 6);
    EXPECT_DOUBLE_EQ(raw[4].displacement[0], 4.0);

    // Grades by grade id, numbered with the ids; the fifth file record is not used.
    const CTestData& t = doc.GetTestData();
    // There are three grades for ids 0, 3 and 6: the start record alone, then two readings each,
    // which adds up to the five raw records.
    ASSERT_EQ(t.GetGradeCount(), 3);
    EXPECT_EQ(t.GetReadingCount(0), 1);
    EXPECT_EQ(t.GetReadingCount(1), 2);
    EXPECT_EQ(t.GetReadingCount(2), 2);
    EXPECT_EQ((*t.GetGrade(0))[0].grade, 0);
    EXPECT_EQ((*t.GetGrade(1))[1].grade, 3);
    EXPECT_EQ((*t.GetGrade(2))[0].grade, 6);
    EXPECT_EQ((*t.GetGrade(2))[0].load, 400);
    // Only channel 1 is a test pile and averaged.
    EXPECT_DOUBLE_EQ((*t.GetGrade(1))[1].average, 2.0);
    EXPECT_EQ((*t.GetGrade(1))[1].minutes, 7);

    // The header rebuilt from the file; one snapshot per raw record.
    const TEST_HEADER& h = doc.m_TestHeader;
    EXPECT_STREQ(h.signature, "MROVA");
    EXPECT_STREQ(h.siteName, "OLD-SITE");
    EXPECT_STREQ(h.pileNo, "P-12");
    EXPECT_EQ(h.channelEnabled[0], 1);
    EXPECT_EQ(h.channelUse[0], 1);
    // Channel 2 is enabled but its use is 0, so its displacements are carried but not averaged.
    EXPECT_EQ(h.channelEnabled[1], 1);
    EXPECT_EQ(h.channelUse[1], 0);
    EXPECT_EQ(h.channelEnabled[2], 0);
    // The rebuilt header announces 68-byte snapshots, and there is one snapshot for each raw
    // record, the start record included.
    EXPECT_EQ(h.settingsSize, 68);
    EXPECT_EQ(doc.GetRecordSettings().size(), 5u);
    EXPECT_STREQ(doc.GetInstrumentInfo().signature, "HOBVEX");
    EXPECT_STREQ(doc.GetInstrumentInfo().instrumentNo, "000");

    EXPECT_EQ(doc.GetOrigin(), kOriginOldTestFile);
    using Table = std::pair<int, int>;
    // Only table 1 is raised, since there are no modification records; its second number, 2,
    // matches the two channels enabled in the rebuilt header.
    EXPECT_EQ(frame.tables, (std::vector<Table>{{1, 2}}));
    EXPECT_EQ(UploadStates(), std::vector<bool>{false});
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintReloadForms});
    EXPECT_EQ(g_bExtendedDisplay, 1); // left as it was
}

TEST_F(FileReaderTest, OldInstrumentFileWithoutUsedChannelsRaisesNoTable) {
    HobvexPlan h = FiveOldRecords();
    // With no test or anchor piles no table is raised, though all records are still read.
    h.testPiles = 0;
    h.anchorPiles = 0;
    ASSERT_TRUE(Read(BuildHobvex(h)));
    EXPECT_TRUE(frame.tables.empty());
    EXPECT_EQ(doc.GetRawRecords().size(), 5u);
}

TEST_F(FileReaderTest, OldInstrumentFileWithoutRecordsGivesAnEmptyTest) {
    ASSERT_TRUE(Read(Kind3()));
    HobvexPlan h = FiveOldRecords();
    h.records.clear();
    Forget();
    // An old file with no records reads without a message and leaves an empty test whose origin is
    // still the old instrument file.
    ASSERT_TRUE(Read(BuildHobvex(h)));
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_TRUE(doc.GetRawRecords().empty());
    EXPECT_TRUE(doc.GetRecordSettings().empty());
    EXPECT_TRUE(doc.GetModificationRecords().empty());
    EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 0);
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 0);
    EXPECT_EQ(doc.GetOrigin(), kOriginOldTestFile);
}

TEST(OldInstrumentProjectTest, ProjectRecordFromTheTestTypeCode) {
    // Foundation flag: 0 up to code 3, 1 for codes 5 and 6, what the record held otherwise.
    constexpr std::int32_t kHeld = 7;
    struct Case {
        std::uint16_t code;
        std::int32_t foundation;
    };
    // 256 and 261 have low bytes 0 and 5, yet both keep the held value, so the whole 16-bit code
    // is compared and not its low byte; 65535 is the largest code.
    const Case cases[] = {{0, 0},     {1, 0},       {2, 0},       {3, 0},
                          {4, kHeld}, {5, 1},       {6, 1},       {7, kHeld},
                          {8, kHeld}, {256, kHeld}, {261, kHeld}, {65535, kHeld}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        HobvexPlan plan = FiveOldRecords();
        plan.typeCode = c.code;
        LoadedTest test;
        // The foundation starts at kHeld so codes that leave it alone can be told from codes that
        // set it. The other three fields start non-zero so the parse is seen setting them to 1, 0
        // and 0 whatever the code.
        test.project.foundation = kHeld;
        test.project.testDirection = 2;
        test.project.manualAxes = 1;
        test.project.loadUnit = 1;
        ASSERT_TRUE(ParseHobvexFile(BuildHobvex(plan), test).Usable());
        EXPECT_EQ(test.instrument.testTypeCode, c.code);
        EXPECT_EQ(test.project.foundation, c.foundation);
        EXPECT_EQ(test.project.testDirection, 1);
        EXPECT_EQ(test.project.manualAxes, 0);
        EXPECT_EQ(test.project.loadUnit, 0); // kN
        // The header rebuilt from the project record carries the same.
        EXPECT_EQ(test.header.objectKind, c.foundation);
        EXPECT_EQ(test.header.testDirection, 1);
        EXPECT_EQ(test.header.manualAxes, 0);
        EXPECT_EQ(test.header.loadUnit, 0);
    }
}

TEST_F(FileReaderTest, OldInstrumentFileRoundsExactHalvesAwayFromZero) {
    HobvexPlan h = FiveOldRecords();
    // File record 1 becomes raw record 2, after the start record, and feeds grade 1's second
    // reading. Both values are exact halves at the second decimal: 1.125 becomes 1.13 and -2.625
    // becomes -2.63, away from zero.
    h.records[1].d[0] = 1.125f; // an exact half in binary
    h.records[1].d[1] = -2.625f;
    ASSERT_TRUE(Read(BuildHobvex(h)));
    EXPECT_EQ(doc.GetRawRecords()[2].displacement[0], 1.13);
    EXPECT_EQ(doc.GetRawRecords()[2].displacement[1], -2.63);
    // The average equals the rounded channel 1 value because only channel 1 is averaged.
    EXPECT_EQ((*doc.GetTestData().GetGrade(1))[1].average, 1.13);
}

TEST_F(FileReaderTest, OldInstrumentFileWithABadDateIsRefused) {
    ASSERT_TRUE(Read(Kind3()));
    // Each string is eight characters that cannot be taken as a valid date, and each must be
    // refused with kOpenFailed.
    for (const char* date : {"20131301", "18991231", "2013050 ", "abcdefgh"}) {
        HobvexPlan h = FiveOldRecords();
        h.date = date;
        ExpectRefused(BuildHobvex(h), kOpenFailed);
    }
}

} // namespace
} // namespace kpx
