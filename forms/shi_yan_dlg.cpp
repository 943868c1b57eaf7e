// The test standard form.
#include "forms/shi_yan_dlg.h"

#include <algorithm>
#include <climits>

#include "forms/form_text.h"
#include "forms/standards_table.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// The interval label switches between the first two texts by the judging choice, and the max load
// label between the last two by load unit.
constexpr std::string_view kJudgingIntervalLabel = "每次判稳时间(分钟)";
constexpr std::string_view kGradeTimeLabel = "每级加载时间(分钟)";
constexpr std::string_view kMaxLoadKn = "最大载荷值(kN)";
constexpr std::string_view kMaxLoadKpa = "最大载荷值(kPa)";

} // namespace

CShiYanDlg::CShiYanDlg(CTarnDoc& doc, Prompt& prompt) : CParamForm(doc, prompt) {}

// Reads every control into the members, and the returned reader records which fields were
// accepted, for SaveToDocument and TellRefusal. The list selection, type and judging choice are
// taken directly, without a range.
FieldReader CShiYanDlg::ReadControls(ReadMode mode) {
    FieldReader r(mode);
    const FormControls& c = m_ctl;
    m_standard = c.SelectedEntry(kStandardList);
    // The index of the chosen radio in the type group, in the order registered: 0 compression, 1
    // uplift, 2 horizontal.
    m_testType = c.Value(kCompression);
    // Every range fits the header field the value goes to.
    r.Int(kGrades, c.Text(kGrades), m_grades, 0, 255);
    r.Int(kFirstMultiple, c.Text(kFirstMultiple), m_firstMultiple, 0, 255);
    // The index in the yes/no pair: 0 means judging, 1 means not judging.
    m_noJudging = c.Value(kJudge);
    r.Int(kCheckInterval, c.Text(kCheckInterval), m_checkInterval, 0, 1000);
    r.Int(kCheckCount, c.Text(kCheckCount), m_checkCount, 0, 255);
    r.Float(kCriterion, c.Text(kCriterion), m_criterion, 0.0f, kMaxCriterion);
    r.Int(kUnloadMinutes, c.Text(kUnloadMinutes), m_unloadMinutes, 0, 32767);
    r.Int(kUnloadGrades, c.Text(kUnloadGrades), m_unloadGrades, 0, 255);
    r.Int(kLastHold, c.Text(kLastHold), m_lastHold, 0, 999999);
    r.Int(kMaxLoad, c.Text(kMaxLoad), m_maxLoad, 0, INT_MAX);
    r.Int(kStartJudging, c.Text(kStartJudging), m_startJudging, 0, 32767);
    // Kept nowhere, but minutes of the same 16-bit kind as the start of judging.
    r.Int(kReuseTime, c.Text(kReuseTime), m_reuseTime, 0, 32767);
    for (std::size_t i = 0; i < 12; ++i) {
        r.Int(kLoadIntervalIds[i], c.Text(kLoadIntervalIds[i]), m_loadIntervals[i], 0, 65535);
        r.Int(kUnloadIntervalIds[i], c.Text(kUnloadIntervalIds[i]), m_unloadIntervals[i], 0, 65535);
    }
    return r;
}

// Mirrors the members onto the controls. The standard list and its selection are not touched here;
// FillList, SelectEntry and OnTestType set those.
void CShiYanDlg::WriteControls() {
    FormControls& c = m_ctl;
    c.SetValue(kCompression, m_testType);
    c.SetText(kGrades, FormatIntField(m_grades));
    c.SetText(kFirstMultiple, FormatIntField(m_firstMultiple));
    c.SetValue(kJudge, m_noJudging);
    c.SetText(kCheckInterval, FormatIntField(m_checkInterval));
    c.SetText(kCheckCount, FormatIntField(m_checkCount));
    c.SetText(kCriterion, FormatShortest(m_criterion));
    c.SetText(kUnloadMinutes, FormatIntField(m_unloadMinutes));
    c.SetText(kUnloadGrades, FormatIntField(m_unloadGrades));
    c.SetText(kLastHold, FormatIntField(m_lastHold));
    c.SetText(kMaxLoad, FormatIntField(m_maxLoad));
    c.SetText(kStartJudging, FormatIntField(m_startJudging));
    c.SetText(kReuseTime, FormatIntField(m_reuseTime));
    for (std::size_t i = 0; i < 12; ++i) {
        c.SetText(kLoadIntervalIds[i], FormatIntField(m_loadIntervals[i]));
        c.SetText(kUnloadIntervalIds[i], FormatIntField(m_unloadIntervals[i]));
    }
}

// The horizontal type starts disabled, the first interval of each table is read-only, and the max
// load label is kN until LoadFromDocument picks one by unit.
void CShiYanDlg::OnInitDialog() {
    m_ctl.Enable(kHorizontal, false);
    m_ctl.SetReadOnly(kLoadIntervalIds[0], true);
    m_ctl.SetReadOnly(kUnloadIntervalIds[0], true);
    m_ctl.SetText(kMaxLoadLabel, std::string(kMaxLoadKn));
    ShowJudging(m_noJudging != 1, true);
    WriteControls();
    PushControls();
}

// With allEight false, only the check count and criterion rows change, and the start and reuse
// rows keep their visibility. The interval label text changes either way.
void CShiYanDlg::ShowJudging(bool judging, bool allEight) {
    for (int id : {kCheckCountLabel, kCheckCount, kCriterionLabel, kCriterion})
        m_ctl.Show(id, judging);
    if (allEight)
        for (int id : {kStartJudgingLabel, kStartJudging, kReuseTimeLabel, kReuseTime})
            m_ctl.Show(id, judging);
    m_ctl.SetText(kIntervalLabel, std::string(judging ? kJudgingIntervalLabel : kGradeTimeLabel));
}

void CShiYanDlg::SelectEntry(int index) {
    m_ctl.SetValue(kStandardList, index);
}

// A standard not in the type's list is appended and selected. For example, three entries plus a
// missing "X" give four entries, with index 3 selected. An empty, unmatched standard leaves index
// at -1, and an unknown type gives an empty list.
void CShiYanDlg::FillList(int type, const std::string& select) {
    std::vector<std::string> entries;
    if (const TestTypeList* t = TestTypeOf(type))
        for (std::string_view e : t->entries)
            entries.emplace_back(e);
    int index = -1;
    const auto it = std::find(entries.begin(), entries.end(), select);
    if (it != entries.end()) {
        index = static_cast<int>(it - entries.begin());
    } else if (!select.empty()) {
        entries.push_back(select);
        index = static_cast<int>(entries.size()) - 1;
    }
    m_ctl.SetEntries(kStandardList, std::move(entries));
    SelectEntry(index);
}

// id is kCompression plus the type index, and an unknown type changes nothing. The direction goes
// to the header and the project info only when it is non-zero.
void CShiYanDlg::OnTestType(int id, bool byUser) {
    const int type = id - kCompression;
    const TestTypeList* t = TestTypeOf(type);
    if (!t)
        return;
    m_ctl.SetValue(kCompression, type);
    std::vector<std::string> entries(t->entries.begin(), t->entries.end());
    m_ctl.SetEntries(kStandardList, std::move(entries));
    if (t->direction != 0) {
        m_doc.m_TestHeader.testDirection = t->direction;
        m_doc.GetProjectInfo().testDirection = t->direction;
    }
    SelectEntry(t->selectedAfterChoice);
    // Passed false, so applying the scheme does not mark the form modified; only a user's choice
    // does, just below.
    OnSelchangeMethod(false);
    if (byUser)
        MarkModified();
    // The curve pane retitles itself by the direction.
    m_doc.UpdateAllViews(nullptr, kHintDataChanged);
}

void CShiYanDlg::OnSelchangeMethod(bool byUser) {
    // Read first, so refusals from the user's entries are still reported at the end, after the
    // scheme has overwritten the members.
    const FieldReader r = ReadControls(ReadMode::Checked);
    TEST_HEADER& h = m_doc.m_TestHeader;
    // For type 0 these three are cleared before the scheme, which can set them again unless it
    // holds kKeep.
    if (m_testType == 0) {
        m_lastHold = 0;
        m_startJudging = 0;
        m_reuseTime = 0;
    }
    if (const TestTypeList* t = TestTypeOf(m_testType)) {
        h.subKindCode = static_cast<std::uint8_t>(t->subKind);
        h.methodFlag = 0;
    }
    if (const StandardScheme* s = FindStandard(m_testType, m_standard))
        ApplyScheme(*s);
    // Syncs the judging radios and the visibility of the eight fields with the m_noJudging the
    // scheme may have set.
    OnStabilityChoice(m_noJudging == 0 ? kJudge : kNoJudge);
    WriteControls();
    PushControls();
    if (byUser)
        MarkModified();
    TellRefusal(r);
}

// kKeep leaves the matching member or header field as it was, while methodFlag is always
// overwritten. Intervals past those the scheme lists stay 0 in the zeroed arrays.
void CShiYanDlg::ApplyScheme(const StandardScheme& s) {
    SetScheme(s.grades, s.firstMultiple, s.judging ? 0 : 1, s.checkInterval, s.checkCount,
              s.criterion, s.unloadMinutes, s.unloadGrades);
    if (s.lastHold != kKeep)
        m_lastHold = s.lastHold;
    if (s.startJudging != kKeep)
        m_startJudging = s.startJudging;
    if (s.reuseTime != kKeep)
        m_reuseTime = s.reuseTime;
    TEST_HEADER& h = m_doc.m_TestHeader;
    if (s.subKind != kKeep)
        h.subKindCode = static_cast<std::uint8_t>(s.subKind);
    h.methodFlag = static_cast<std::uint8_t>(s.methodFlag);
    std::array<int, 12> load{};
    std::array<int, 12> unload{};
    std::copy(s.loadIntervals.begin(), s.loadIntervals.end(), load.begin());
    std::copy(s.unloadIntervals.begin(), s.unloadIntervals.end(), unload.begin());
    SetRecordIntervals(load, unload);
}

void CShiYanDlg::SetScheme(int grades, int firstMultiple, int noJudging, int checkInterval,
                           int checkCount, float criterion, int unloadMinutes, int unloadGrades) {
    m_grades = grades;
    m_firstMultiple = firstMultiple;
    m_noJudging = noJudging;
    m_checkInterval = checkInterval;
    m_checkCount = checkCount;
    m_criterion = criterion;
    m_unloadMinutes = unloadMinutes;
    m_unloadGrades = unloadGrades;
}

void CShiYanDlg::SetRecordIntervals(const std::array<int, 12>& load,
                                    const std::array<int, 12>& unload) {
    m_loadIntervals = load;
    m_unloadIntervals = unload;
}

// kJudge gives 0, and any other id gives 1.
void CShiYanDlg::OnStabilityChoice(int id) {
    m_noJudging = id == kJudge ? 0 : 1;
    m_ctl.SetValue(kJudge, m_noJudging);
    ShowJudging(m_noJudging == 0, true);
    PushControls();
}

// Only accepted fields reach the header, and a refused field keeps its stored value. The standard
// text is always stored. The casts fit the ranges ReadControls enforces: for example, grades in
// 0..255 fit in a uint8.
void CShiYanDlg::SaveToDocument() {
    const FieldReader r = ReadControls(ReadMode::Checked);
    TEST_HEADER& h = m_doc.m_TestHeader;
    Utf8ToField(h.testStandard, m_standard);
    if (r.Accepted(kFirstMultiple))
        h.firstLoadMultiple = static_cast<std::uint8_t>(m_firstMultiple);
    if (r.Accepted(kGrades))
        h.loadGradeCount = static_cast<std::uint8_t>(m_grades);
    if (m_noJudging == 0 || m_noJudging == 1)
        h.stabilityJudging = static_cast<std::uint8_t>(m_noJudging);
    if (r.Accepted(kCheckCount))
        h.stabilityChecks = static_cast<std::uint8_t>(m_checkCount);
    if (r.Accepted(kCheckInterval))
        h.stabilityInterval = static_cast<std::int16_t>(m_checkInterval);
    if (r.Accepted(kCriterion))
        h.stabilityCriterion = m_criterion;
    if (r.Accepted(kUnloadMinutes))
        h.unloadMinutes = static_cast<std::int16_t>(m_unloadMinutes);
    if (r.Accepted(kUnloadGrades))
        h.unloadGradeCount = static_cast<std::uint8_t>(m_unloadGrades);
    for (std::size_t i = 0; i < 12; ++i) {
        if (r.Accepted(kLoadIntervalIds[i]))
            h.loadIntervals[i] = static_cast<std::uint16_t>(m_loadIntervals[i]);
        if (r.Accepted(kUnloadIntervalIds[i]))
            h.unloadIntervals[i] = static_cast<std::uint16_t>(m_unloadIntervals[i]);
    }
    if (r.Accepted(kMaxLoad))
        h.maxLoad = m_maxLoad;
    if (r.Accepted(kLastHold))
        h.lastUnloadHold = m_lastHold;
    if (r.Accepted(kStartJudging))
        h.stabilityStart = static_cast<std::int16_t>(m_startJudging);
    // The type decides which list a load shows, so it is stored with the standard.
    if (m_testType >= 0 && m_testType <= 2)
        h.testType = static_cast<std::uint8_t>(m_testType);
    TellRefusal(r);
}

// m_reuseTime is not read from the header, so it keeps whatever value it already held.
void CShiYanDlg::LoadFromDocument() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    m_standard = FieldToUtf8(h.testStandard);
    m_firstMultiple = h.firstLoadMultiple;
    m_grades = h.loadGradeCount;
    m_noJudging = ChoiceOf(h.stabilityJudging, 2);
    m_testType = ChoiceOf(h.testType, 3);
    // A load unit of 1 selects kPa; any other value selects kN.
    m_ctl.SetText(kMaxLoadLabel, std::string(h.loadUnit == 1 ? kMaxLoadKpa : kMaxLoadKn));
    ShowJudging(m_noJudging != 1, false);
    m_maxLoad = h.maxLoad;
    m_checkCount = h.stabilityChecks;
    m_checkInterval = h.stabilityInterval;
    m_criterion = h.stabilityCriterion;
    m_unloadGrades = h.unloadGradeCount;
    m_unloadMinutes = h.unloadMinutes;
    m_lastHold = h.lastUnloadHold;
    for (std::size_t i = 0; i < 12; ++i) {
        m_loadIntervals[i] = h.loadIntervals[i];
        m_unloadIntervals[i] = h.unloadIntervals[i];
    }
    m_startJudging = h.stabilityStart;
    // The list is filled before WriteControls and PushControls, so the pushed controls include the
    // standard's selection.
    FillList(m_testType, m_standard);
    WriteControls();
    PushControls();
}

// Changes made while values are being exchanged are ignored, so pushing the form's own values does
// not feed back into these handlers.
void CShiYanDlg::OnControlChanged(int id) {
    if (m_exchange.IsExchanging())
        return;
    switch (id) {
    case kCompression:
        // A negative group value, no type chosen, is ignored.
        if (m_ctl.Value(kCompression) >= 0)
            OnTestType(kCompression + m_ctl.Value(kCompression), true);
        return;
    case kStandardList:
        OnSelchangeMethod(true);
        return;
    case kJudge:
        OnStabilityChoice(m_ctl.Value(kJudge) == 1 ? kNoJudge : kJudge);
        // Marked modified even when the choice is unchanged.
        MarkModified();
        return;
    default:
        // Every other field reaches the header at the next commit.
        MarkModified();
        return;
    }
}

} // namespace kpx
