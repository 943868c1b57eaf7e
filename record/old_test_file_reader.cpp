// Reader of old instrument files ("hobvex"): header, records, and the test built from them.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/byte_cursor.h"
#include "platform/byte_order.h"
#include "platform/fixed_field.h"
#include "record/file_format.h"
#include "record/file_messages.h"
#include "record/finite_values.h"
#include "record/grade_builder.h"
#include "record/hobvex.h"
#include "record/loaded_test.h"
#include "record/reading_average.h"

namespace kpx {

namespace {

// Grades numbered by the instrument's grade ids, averages as the tables take them (the project
// averages exactly its test-pile channels here) with each displacement in single precision.
void BuildOldGrades(const std::vector<RAW_RECORD>& raw, const PROJECT_INFO& project,
                    CTestData& grades) {
    // A new grade starts wherever the grade id changes from one record to the next, so ids that
    // recur later form separate grades. For example, ids 1, 1, 2, 1 give three grades of 2, 1 and
    // 1 readings.
    const ChannelSet averaged = AverageChannels(project);
    std::unique_ptr<COneGradeData> current;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const RAW_RECORD& rec = raw[i];
        READING_REC reading;
        reading.grade = rec.gradeId;
        reading.loading = rec.loading;
        reading.load = rec.targetLoad;
        double single[kChannelCount];
        for (int c = 0; c < kChannelCount; ++c) {
            reading.displacement[c] = rec.displacement[c];
            // Only the average uses the values rounded to float. The stored displacement keeps the
            // full double.
            single[c] = static_cast<float>(rec.displacement[c]);
        }
        reading.average = ReadingAverage(single, averaged);
        if (!current)
            current = std::make_unique<COneGradeData>();
        current->Add(reading);
        // The last record always closes the open grade, so no readings are left out.
        if (i + 1 == raw.size() || raw[i + 1].gradeId != rec.gradeId)
            grades.AddTail(std::move(current));
    }
}

} // namespace

// The order matters. First the header gives the instrument and project info, then the records give
// the raw list. The project settings come next, and from them the grades and the header. The
// snapshots are made last, and the finite check runs over the result.
ReadOutcome ParseHobvexFile(std::span<const std::uint8_t> bytes, LoadedTest& out) {
    ByteCursor in(bytes);
    std::array<std::uint8_t, kHobvexHeaderSize> header{};
    // A short header is read zero-filled and marks the file as not whole; HobvexHeaderToInfo
    // decides whether that is refused.
    bool whole = in.ReadBytes(header.data(), header.size());

    out.instrument = INSTRUMENT_INFO{};
    if (!HobvexHeaderToInfo(header, out.instrument, out.project))
        return {ReadOutcome::kRefused, kMsgOpenFailed};

    // The count is compared after dividing, so a huge announced count cannot overflow a product.
    // Integer division drops a partial trailing record: 2.5 records' worth of bytes left gives n =
    // 2.
    std::size_t n = static_cast<std::size_t>(HobvexRecordCount(header));
    if (n > in.Remaining() / kHobvexRecordSize) {
        whole = false;
        n = in.Remaining() / kHobvexRecordSize;
    }

    // Raw record 0 is a zero-load start made from the first file record; the last file record
    // is read but not kept.
    std::vector<RAW_RECORD> raw(n + 1);
    // The counter sees the grade id of every file record in order, the dropped last one included.
    HobvexReadingCounter counter;
    for (std::size_t i = 0; i < n; ++i) {
        std::array<std::uint8_t, kHobvexRecordSize> rec{};
        in.ReadBytes(rec.data(), rec.size());
        // The day number makes the time of every record kept (the last is not).
        if (i + 1 < n && !std::isfinite(ReadLE<double>(rec.data() + kHobvexDayOffset)))
            return {ReadOutcome::kRefused, kMsgDamaged};
        // The grade id is the record's first two bytes, little-endian unsigned: 0 to 65535.
        const int gradeId = ReadLE<std::uint16_t>(rec.data());
        HobvexRecordToRaw(rec, counter.Next(gradeId), raw[i + 1]);
    }
    if (n > 0) {
        RAW_RECORD& start = raw[0];
        start = RAW_RECORD{};
        start.time = raw[1].time;
        start.loading = raw[1].loading;
        std::copy(std::begin(raw[1].displacement), std::end(raw[1].displacement),
                  std::begin(start.displacement));
    }
    raw.resize(n);
    out.raw = std::move(raw);
    out.modifications.clear();

    CopyToField(out.instrument.signature, "HOBVEX");
    CopyToField(out.instrument.instrumentNo, "000");
    // This counts the kept records: the start record plus n - 1 file records, or 0 for a file with
    // none.
    out.instrument.rawCount = static_cast<std::int32_t>(out.raw.size());
    out.instrument.modCount = 0;

    PROJECT_INFO& p = out.project;
    p.testDirection = 1;
    p.manualAxes = 0;
    p.loadUnit = 0;
    // Codes 4 and those above 6 leave foundation as HobvexHeaderToInfo set it.
    if (out.instrument.testTypeCode <= 3)
        p.foundation = 0;
    else if (out.instrument.testTypeCode == 5 || out.instrument.testTypeCode == 6)
        p.foundation = 1;
    // used counts the channels not marked unused. It sets whether the raw table shows and how many
    // channels the tables show.
    int used = 0;
    for (int c = 0; c < kChannelCount; ++c) {
        p.channelUse[c] = out.instrument.channelUse[c];
        p.averaged[c] = p.channelUse[c] == kChannelTestPile ? 1 : 0;
        used += p.channelUse[c] != kChannelUnused ? 1 : 0;
    }
    std::copy(std::begin(out.instrument.loadIntervals), std::end(out.instrument.loadIntervals),
              std::begin(p.loadIntervals));
    std::copy(std::begin(out.instrument.unloadIntervals), std::end(out.instrument.unloadIntervals),
              std::begin(p.unloadIntervals));

    out.grades.DeleteAllGrades();
    BuildOldGrades(out.raw, p, out.grades);
    RecalcReadingTimes(out.grades, p);

    // The project values are applied after the instrument values. The snapshot size is then
    // overwritten with the current size.
    out.header.FromInstrumentInfo(out.instrument);
    out.header.FromProjectInfo(p);
    out.header.settingsSize = kSettingsSize;
    // One snapshot per raw record, as for every other source.
    RECORD_SETTINGS snapshot;
    snapshot.FromTestHeader(out.header);
    // An empty raw list gives no snapshots.
    out.settings.assign(out.raw.size(), snapshot);

    // This runs over everything built above, so a refusal still leaves out filled.
    if (HoldsNonFiniteValue(out))
        return {ReadOutcome::kRefused, kMsgDamaged};

    out.origin = kOriginOldTestFile;
    out.uploadEnabled = false;
    out.clearExtendedDisplay = false;
    out.showRawTable = used > 0;
    out.showModificationTable = false;
    out.tableChannels = used;
    // A short header or fewer records than announced still returns the full test, marked as
    // truncated.
    if (!whole)
        return {ReadOutcome::kTruncated, kMsgTruncated};
    return {};
}

} // namespace kpx
