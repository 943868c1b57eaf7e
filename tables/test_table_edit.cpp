// Typed corrections in the detail tables: a time of the reading schedule, a grade's load, a
// reading's settlement, or a settlement beyond a grade's last reading.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/data_exchange.h"
#include "platform/prompt.h"
#include "record/reading_average.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tables/interval_sync.h"
#include "tables/table_texts.h"
#include "tables/test_table.h"

namespace kpx {

namespace {

// Half away from zero, saturating: -10 stays -10.
int RoundToInt(double v) {
    const double r = std::round(v);
    if (std::isnan(r)) {
        return 0;
    }
    if (r >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (r <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

// Moves the averaged channels so that the reading's average becomes value; the channels
// keep their spread. Shifting by the exact mean, not by the rounded average, makes the new
// average come out as value itself.
void ShiftTo(READING_REC& reading, double value, const PROJECT_INFO& p) {
    const std::optional<long double> mean = ExactAverage(reading.displacement, AverageChannels(p));
    const long double shift = value - (mean ? *mean : static_cast<long double>(reading.average));
    for (const int c : AveragedChannels(p)) {
        reading.displacement[c] = static_cast<double>(reading.displacement[c] + shift);
    }
    reading.average = value;
}

// A load or settlement the table cannot keep as typed, told instead of changed silently: a load
// saturates at the int range, a huge settlement wipes out its channels' spread.
bool RefusedAsUnkept(bool load, double value, Prompt& prompt) {
    const bool kept = load ? std::round(value) >= INT_MIN && std::round(value) <= INT_MAX
                           : std::fabs(value) <= kMaxSettlement;
    if (kept) {
        return false;
    }
    if (load) {
        prompt.MessageBox(IntRangeMessage(INT_MIN, INT_MAX), {}, MB_OK | MB_ICONEXCLAMATION);
    } else {
        RefuseBeyondSettlementBound(prompt);
    }
    return true;
}

int SaturateToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

void CTestTable::OnEndEditCell(int row, int col, std::string text) {
    const std::optional<double> typed = TypedNumber(row, col, text);
    if (!typed) {
        return;
    }
    const double value = RoundDisplacement(*typed);
    CTarnDoc& doc = *GetDocument();
    bool changed = false;
    int hintGrade = kNoGrade;
    int hintReading = kWholeGrade;
    if (col == 0) {
        changed = EditSchedule(row, value);
        hintReading = row - 1;
    } else {
        const int g = GradeOfColumn(col);
        if (g < 0) {
            return;
        }
        if (RefusedAsUnkept(row == 0, value, GetPrompt())) {
            return;
        }
        hintGrade = g;
        const int n = doc.GetTestData().GetReadingCount(g);
        if (row == 0) {
            changed = EditLoad(g, value);
        } else if (row <= n) {
            changed = EditReading(g, row - 1, value);
            hintReading = row - 1;
        } else {
            changed = AppendReadings(g, row, value);
            hintReading = row - 1;
        }
    }
    if (!changed) {
        return;
    }
    doc.RecalcReadingTimes();
    doc.SetModifiedFlag(true);
    // With the test data attached, so that no packed value reads as one of the plain hints.
    doc.UpdateAllViews(nullptr, PackItemHint(hintGrade, hintReading), &doc.GetTestData());
    // The edit can move a whole column (appended readings, later times); repaint it all.
    InvalidateAll();
}

void CTestTable::RefuseSchedule(const std::string& text) {
    Prompt& prompt = GetPrompt();
    prompt.Beep(0);
    prompt.MessageBox(text, kCaptionError, MB_OK | MB_ICONSTOP);
}

bool CTestTable::EditSchedule(int row, double value) {
    if (row < 2 || row > 12) {
        return false;
    }
    CTarnDoc& doc = *GetDocument();
    PROJECT_INFO& p = doc.GetProjectInfo();
    std::int32_t* intervals = IsLoadingSide() ? p.loadIntervals : p.unloadIntervals;
    long long shown = 0;
    for (int i = 0; i < row; ++i) {
        shown += intervals[i];
    }
    const long long typed = RoundToInt(value);
    const long long d = typed - shown;
    if (d == 0) {
        return false;
    }
    // The times of the neighbouring rows; the changed intervals must also fit the header.
    const long long previous = shown - intervals[row - 1];
    if (row == 12) {
        if (d <= -static_cast<long long>(intervals[11])) {
            RefuseSchedule(kMsgScheduleAfterPrevious);
            return false;
        }
        if (typed - previous > kMaxStoredInterval) {
            RefuseSchedule(IntRangeMessage(previous + 1, previous + kMaxStoredInterval));
            return false;
        }
        return ChangeIntervals(doc, [&] {
            intervals[11] = static_cast<std::int32_t>(typed - previous);
            return true;
        });
    }
    const long long next = shown + intervals[row];
    if (d <= -static_cast<long long>(intervals[row - 1]) ||
        d >= static_cast<long long>(intervals[row])) {
        char text[512];
        std::snprintf(text, sizeof text, kMsgScheduleBetweenFormat, kMsgScheduleFromBehind);
        RefuseSchedule(text);
        return false;
    }
    if (typed - previous > kMaxStoredInterval || next - typed > kMaxStoredInterval) {
        RefuseSchedule(IntRangeMessage(std::max(previous + 1, next - kMaxStoredInterval),
                                       std::min(next - 1, previous + kMaxStoredInterval)));
        return false;
    }
    return ChangeIntervals(doc, [&] {
        intervals[row - 1] = static_cast<std::int32_t>(typed - previous);
        intervals[row] = static_cast<std::int32_t>(next - typed);
        return true;
    });
}

bool CTestTable::EditLoad(int grade, double value) {
    COneGradeData* g = GetDocument()->GetTestData().GetGrade(grade);
    if (g == nullptr || g->GetSize() == 0) {
        return false;
    }
    const int load = RoundToInt(value);
    bool changed = false;
    for (int i = 0; i < g->GetSize(); ++i) {
        if ((*g)[i].load != load) {
            (*g)[i].load = load;
            changed = true;
        }
    }
    return changed;
}

bool CTestTable::EditReading(int grade, int reading, double value) {
    CTarnDoc& doc = *GetDocument();
    READING_REC rec;
    CTestData& data = doc.GetTestData();
    if (reading < 0 || reading >= data.GetReadingCount(grade)) {
        return false;
    }
    data.GetReading(rec, grade, reading);
    if (rec.average == value) {
        return false;
    }
    ShiftTo(rec, value, doc.GetProjectInfo());
    return data.SetReading(rec, grade, reading);
}

bool CTestTable::AppendReadings(int grade, int row, double value) {
    CTarnDoc& doc = *GetDocument();
    COneGradeData* g = doc.GetTestData().GetGrade(grade);
    if (value == 0.0 || g == nullptr || g->GetSize() == 0 || row <= g->GetSize()) {
        return false;
    }
    const PROJECT_INFO& p = doc.GetProjectInfo();
    READING_REC copy = (*g)[g->GetSize() - 1];
    ShiftTo(copy, value, p);
    const ChannelSet averaged = AveragedChannels(p);
    for (int c = 0; c < kChannelCount; ++c) {
        if (!averaged.Has(c)) {
            copy.displacement[c] = 0.0;
        }
    }
    const std::int32_t* intervals = Intervals();
    for (int k = g->GetSize(); k < row; ++k) {
        copy.minutes =
            SaturateToInt(static_cast<long long>(copy.minutes) + intervals[std::min(k, 11)]);
        g->Add(copy);
    }
    return true;
}

} // namespace kpx
