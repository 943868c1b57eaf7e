// The new-test wizard's checks and the building of a new test from its values.
#include "record/new_test.h"

#include <climits>
#include <memory>

#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

// Spaces and tabs are skipped, then one optional sign, then digits up to the first non-digit, so
// "12abc" gives 12 and text without digits gives 0. The magnitude is held at INT_MAX + 1, so
// "-2147483648" gives INT_MIN, while "99999999999" gives INT_MAX and its negative gives INT_MIN.
int IntervalFromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // stays cut, digits may follow
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// Load positions come first and unload positions follow, offset by kWizardIntervalCount; -1 means
// every interval is in range. Only position 0 is held to kIntervalMin; the positivity of the later
// positions is left to NewTestValuesAccepted.
int FirstIntervalOutOfRange(const NewTestValues& v) {
    const auto outside = [](int minutes, int position) {
        return minutes > kIntervalMax || (position == 0 && minutes < kIntervalMin);
    };
    for (int i = 0; i < kWizardIntervalCount; ++i)
        if (outside(v.loadIntervals[i], i))
            return i;
    for (int i = 0; i < kWizardIntervalCount; ++i)
        if (outside(v.unloadIntervals[i], i))
            return kWizardIntervalCount + i;
    return -1;
}

// Position 0 is skipped here and checked against kIntervalMin elsewhere. The grade count must be
// nonzero and at least the first multiple.
bool NewTestValuesAccepted(const NewTestValues& v) {
    for (int i = 1; i < kWizardIntervalCount; ++i)
        if (v.loadIntervals[i] <= 0 || v.unloadIntervals[i] <= 0)
            return false;
    return v.gradeCount != 0 && v.gradeCount >= v.firstMultiple;
}

// This adds every range check to NewTestValuesAccepted. BuildNewTest depends on it for a nonzero
// grade count before it divides by it.
bool NewTestValuesUsable(const NewTestValues& v) {
    return NewTestValuesAccepted(v) && FirstIntervalOutOfRange(v) < 0 && v.maxLoad >= kMaxLoadMin &&
           v.maxLoad <= kMaxLoadMax && v.gradeCount >= kGradeCountMin &&
           v.gradeCount <= kGradeCountMax && v.firstMultiple >= kFirstMultipleMin &&
           v.firstMultiple <= kFirstMultipleMax;
}

// A refusal beeps, shows the error box and returns IDCANCEL; acceptance returns IDOK without any
// prompt.
int ConfirmNewTestValues(const NewTestValues& values, Prompt& prompt) {
    if (NewTestValuesAccepted(values))
        return IDOK;
    prompt.Beep(0);
    prompt.MessageBox(kMsgNewTestRefused, kCaptionNewTestRefused, MB_OK | MB_ICONERROR);
    return IDCANCEL;
}

// A declined save or a cancelled wizard returns false and leaves the document as it is.
bool CTarnDoc::OnFileNew(NewTestUi& ui) {
    if (IsModified() && !ui.SaveModified())
        return false;
    NewTestValues values;
    if (!ui.RunWizard(values))
        return false;
    return BuildNewTest(values);
}

bool CTarnDoc::BuildNewTest(const NewTestValues& v) {
    if (!NewTestValuesUsable(v))
        return false;

    // The views commit their forms before the modified flag is cleared, the document is reset and
    // its grades are deleted. The new values are written only after that.
    UpdateAllViews(nullptr, kHintCommitForms);
    SetModifiedFlag(false);
    RunFileNew();
    m_TestData.DeleteAllGrades();

    for (int i = 0; i < kWizardIntervalCount; ++i) {
        m_ProjectInfo.loadIntervals[i] = v.loadIntervals[i];
        m_ProjectInfo.unloadIntervals[i] = v.unloadIntervals[i];
        m_TestHeader.loadIntervals[i] = static_cast<std::uint16_t>(v.loadIntervals[i]);
        m_TestHeader.unloadIntervals[i] = static_cast<std::uint16_t>(v.unloadIntervals[i]);
    }
    m_TestHeader.maxLoad = v.maxLoad;
    m_TestHeader.firstLoadMultiple = static_cast<std::uint8_t>(v.firstMultiple);
    m_TestHeader.loadGradeCount = static_cast<std::uint8_t>(v.gradeCount);

    const unsigned n = static_cast<unsigned>(v.gradeCount);
    const unsigned q = static_cast<unsigned>(v.maxLoad);
    int gradeNo = 0;
    // i runs 0, then firstMultiple, firstMultiple + 1, and so on up to n, with load q·i/n in
    // integer division. For n = 10, firstMultiple 2 and q = 1000 this gives ten grades at loads 0,
    // 200, 300, …, 1000. Grade 0 holds one reading and every later grade holds two.
    for (unsigned i = 0; i <= n; i = i == 0 ? static_cast<unsigned>(v.firstMultiple) : i + 1) {
        READING_REC reading{};
        reading.grade = gradeNo++;
        reading.loading = 1;
        reading.load = static_cast<int>(q * i / n);
        auto grade = std::make_unique<COneGradeData>();
        grade->Add(reading);
        if (i > 0)
            grade->Add(reading);
        m_TestData.AddTail(std::move(grade));
    }
    // The unloading grades follow the last loading grade.
    if (v.includeUnloading)
        AppendUnloadingGrades();

    SetModifiedFlag(true);
    m_nOrigin = kOriginAnalysis;
    m_nKindToWrite = 2;
    // Reading times are computed once every grade exists, from the intervals just stored.
    RecalcReadingTimes();
    // The forms that keep schedule and load members take the header's new values, so the
    // next save does not write their old ones back.
    UpdateAllViews(nullptr, kHintReloadSettings);
    UpdateAllViews(nullptr, kHintDataChanged);
    return true;
}

} // namespace kpx
