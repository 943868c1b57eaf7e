// Saving a test just opened, without an edit, writes the bytes that were read, even where the
// file's stored averages are not what the tables recompute; a save after an edit writes the
// recomputed averages of what the edit touched.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/para_dialog.h"
#include "tests/forms/shown_test.h"

namespace kpx {
namespace {

constexpr std::size_t kReadingsAt = 1900;

std::vector<double> StoredAverages(const std::vector<std::uint8_t>& file) {
    std::int32_t n = 0;
    std::memcpy(&n, file.data() + kReadingsAt - 4, sizeof n);
    std::vector<double> averages(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < averages.size(); ++i)
        std::memcpy(&averages[i], file.data() + kReadingsAt + 152 * i + 144, sizeof(double));
    return averages;
}

std::vector<double> Averages(const CTarnDoc& doc) {
    std::vector<double> averages;
    const CTestData& data = doc.GetTestData();
    for (int g = 0; g < data.GetGradeCount(); ++g)
        for (int r = 0; r < data.GetReadingCount(g); ++r)
            averages.push_back((*data.GetGrade(g))[r].average);
    return averages;
}

// The sample as the program saves it, averaged over its four gauges, stored with S3 moved to
// the anchor pile: the averages are those of a channel use the header no longer holds.
std::vector<std::uint8_t> StaleAnalysisFile(int kind) {
    test::ShownTest app;
    app.Open(test::kSample);
    app.Commit();
    app.doc.m_TestHeader.channelUse[2] = 0;
    app.doc.SetKindToWrite(kind);
    return app.doc.WriteAnalysisFile();
}

TEST(UntouchedSave, KeepsEveryByteOfTheFileJustOpened) {
    test::TempFolder folder;
    const std::string sample = folder.Path() + "sample.KPX";
    {
        test::ShownTest app;
        app.Open(test::kSample);
        ASSERT_TRUE(app.doc.OnSaveDocument(sample));
    }
    test::WriteBytes(folder.Path() + "stale2.KPX", StaleAnalysisFile(2));
    test::WriteBytes(folder.Path() + "stale3.KPX", StaleAnalysisFile(3));
    for (const char* name : {"sample.KPX", "stale2.KPX", "stale3.KPX"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path() + name;
        test::ShownTest app;
        app.Open(path);
        ASSERT_TRUE(app.doc.OnSaveDocument(folder.Path() + "again.KPX"));
        EXPECT_EQ(test::FileBytes(folder.Path() + "again.KPX"), test::FileBytes(path));
    }
}

TEST(UntouchedSave, AnEditedReadingOrAveragingIsSavedAsTheTablesShowIt) {
    test::TempFolder folder;
    const std::string stale = folder.Path() + "stale.KPX";
    test::WriteBytes(stale, StaleAnalysisFile(3));
    const std::vector<double> stored = StoredAverages(test::FileBytes(stale));
    const std::string saved = folder.Path() + "saved.KPX";

    {
        test::ShownTest app;
        app.Open(stale);
        ASSERT_NE(Averages(app.doc), stored); // the fixture holds averages the rule does not give
        // Grade 5's third reading: S1 reads 0.4 mm more.
        READING_REC reading;
        app.doc.GetTestData().GetReading(reading, 5, 2);
        reading.displacement[0] += 0.4;
        app.doc.GetTestData().SetReading(reading, 5, 2);
        app.Shown();
        ASSERT_TRUE(app.doc.OnSaveDocument(saved));
        int edited = 0;
        for (int g = 0; g < 5; ++g)
            edited += app.doc.GetTestData().GetReadingCount(g);
        edited += 2;
        std::vector<double> expected = stored;
        expected[static_cast<std::size_t>(edited)] = Averages(app.doc)[edited];
        EXPECT_NE(expected, stored);
        EXPECT_EQ(StoredAverages(test::FileBytes(saved)), expected);
    }
    {
        test::ShownTest app;
        app.Open(stale);
        test::FormRig::Click(app.forms.Project(), CParaDialog::kFirstAverage + 3); // "4" off
        app.Shown();
        ASSERT_TRUE(app.doc.OnSaveDocument(saved));
        EXPECT_EQ(StoredAverages(test::FileBytes(saved)), Averages(app.doc));
    }
}

} // namespace
} // namespace kpx
