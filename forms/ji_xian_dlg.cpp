// The alarm limits form.
#include "forms/ji_xian_dlg.h"

#include "forms/form_text.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"

namespace kpx {

CjiXianDlg::CjiXianDlg(CTarnDoc& doc, Prompt& prompt) : CParamForm(doc, prompt) {}

// The limits are read in kLimitIds order into m_limits; each must lie in 0…kMaxLimit mm.
FieldReader CjiXianDlg::ReadControls(ReadMode mode) {
    FieldReader r(mode);
    for (std::size_t i = 0; i < kLimitIds.size(); ++i)
        r.Float(kLimitIds[i], m_ctl.Text(kLimitIds[i]), m_limits[i], 0.0f, kMaxLimit);
    // Any non-zero checkbox value counts as on, so the member is always 0 or 1.
    m_firstCheck = m_ctl.Value(kFirstCheck) != 0 ? 1 : 0;
    // The ratios are signed 16-bit fields of the header.
    r.Int(kFirstRatio, m_ctl.Text(kFirstRatio), m_firstRatio, 0, 32767);
    m_secondCheck = m_ctl.Value(kSecondCheck) != 0 ? 1 : 0;
    r.Int(kSecondRatio, m_ctl.Text(kSecondRatio), m_secondRatio, 0, 32767);
    return r;
}

void CjiXianDlg::WriteControls() {
    for (std::size_t i = 0; i < kLimitIds.size(); ++i)
        m_ctl.SetText(kLimitIds[i], FormatShortest(m_limits[i]));
    m_ctl.SetValue(kFirstCheck, m_firstCheck);
    m_ctl.SetText(kFirstRatio, FormatIntField(m_firstRatio));
    m_ctl.SetValue(kSecondCheck, m_secondCheck);
    m_ctl.SetText(kSecondRatio, FormatIntField(m_secondRatio));
}

void CjiXianDlg::OnInitDialog() {
    WriteControls();
    PushControls();
}

// The pointer table must list the header's limit fields in the same order as kLimitIds and
// m_limits. A refused limit keeps its stored value; the two check flags are always written.
void CjiXianDlg::SaveToDocument() {
    const FieldReader r = ReadControls(ReadMode::Checked);
    TEST_HEADER& h = m_doc.m_TestHeader;
    float* limits[] = {&h.limitMaxSettlement, &h.limitMaxUplift, &h.limitUneven, &h.alarmExtension,
                       &h.alarmShortening};
    for (std::size_t i = 0; i < kLimitIds.size(); ++i)
        if (r.Accepted(kLimitIds[i]))
            *limits[i] = m_limits[i];
    h.rule1On = static_cast<std::uint8_t>(m_firstCheck);
    h.rule2On = static_cast<std::uint8_t>(m_secondCheck);
    if (r.Accepted(kFirstRatio))
        h.ratio1 = static_cast<std::int16_t>(m_firstRatio);
    if (r.Accepted(kSecondRatio))
        h.ratio2 = static_cast<std::int16_t>(m_secondRatio);
    TellRefusal(r);
}

// A stored flag other than 0 is shown as checked, so a later save normalises it to 1.
void CjiXianDlg::LoadFromDocument() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    m_limits = {h.limitMaxSettlement, h.limitMaxUplift, h.limitUneven, h.alarmExtension,
                h.alarmShortening};
    m_firstCheck = h.rule1On != 0 ? 1 : 0;
    m_secondCheck = h.rule2On != 0 ? 1 : 0;
    m_firstRatio = h.ratio1;
    m_secondRatio = h.ratio2;
    WriteControls();
    PushControls();
}

// No field is written here; the whole form is written by the next SaveToDocument.
void CjiXianDlg::OnControlChanged(int /*id*/) {
    if (m_exchange.IsExchanging())
        return;
    // Every field reaches the header at the next commit; a close before it must ask.
    MarkModified();
}

} // namespace kpx
