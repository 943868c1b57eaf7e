// The load control form.
#include "forms/he_zai_dlg.h"

#include "forms/form_text.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"

namespace kpx {

CHeZaiDlg::CHeZaiDlg(CTarnDoc& doc, Prompt& prompt) : CParamForm(doc, prompt) {}

// Radio and list values go straight into their members, unchecked. A radio group's value is read
// under its first button's id, so kAutomatic, kReplenish, kByValue, kForceSensor and
// kFrequencyGauge give 0 or 1 for the chosen button, or -1 for none. Numbers and texts pass
// through the reader, so a refused one keeps its member's previous value.
FieldReader CHeZaiDlg::ReadControls(ReadMode mode) {
    FieldReader r(mode);
    const FormControls& c = m_ctl;
    m_testMode = c.Value(kAutomatic);
    r.Int(kPressurisingTime, c.Text(kPressurisingTime), m_pressurisingTime, 0, 2000);
    m_replenish = c.Value(kReplenish);
    m_dropMode = c.Value(kByValue);
    r.Float(kDropKn, c.Text(kDropKn), m_dropKn, 0.0f, 2000.0f);
    r.Float(kDropPercent, c.Text(kDropPercent), m_dropPercent, 0.0f, 1000.0f);
    r.Int(kPressureRange, c.Text(kPressureRange), m_pressureRange, 0, 3000);
    m_loadSensor = c.Value(kForceSensor);
    m_gaugeType = c.Value(kFrequencyGauge);
    m_uploadMode = c.Value(kUploadMode);
    r.Text(kInstrumentNo, c.Text(kInstrumentNo), m_instrumentNo, kNumberBytes);
    r.Text(kUploadNo, c.Text(kUploadNo), m_uploadNo, kNumberBytes);
    r.DoubleWholePart(kLongitude, c.Text(kLongitude), m_longitude, 0, 360);
    r.DoubleWholePart(kLatitude, c.Text(kLatitude), m_latitude, 0, 360);
    return r;
}

// Each SetText also records the text as accepted, so a later refused edit can go back to what is
// written here.
void CHeZaiDlg::WriteControls() {
    FormControls& c = m_ctl;
    c.SetValue(kAutomatic, m_testMode);
    c.SetText(kPressurisingTime, FormatIntField(m_pressurisingTime));
    c.SetValue(kReplenish, m_replenish);
    c.SetValue(kByValue, m_dropMode);
    c.SetText(kDropKn, FormatShortest(m_dropKn));
    c.SetText(kDropPercent, FormatShortest(m_dropPercent));
    c.SetText(kPressureRange, FormatIntField(m_pressureRange));
    c.SetValue(kForceSensor, m_loadSensor);
    c.SetValue(kFrequencyGauge, m_gaugeType);
    c.SetValue(kUploadMode, m_uploadMode);
    c.SetText(kInstrumentNo, m_instrumentNo);
    c.SetText(kUploadNo, m_uploadNo);
    c.SetText(kLongitude, FormatShortest(m_longitude));
    c.SetText(kLatitude, FormatShortest(m_latitude));
}

// The list entries and byte limits are set before the first write, so the upload mode index and
// the edits' texts match them. The force sensor group is disabled because SaveToDocument stores
// the load sensor as oil pressure whatever it shows.
void CHeZaiDlg::OnInitDialog() {
    m_ctl.SetEntries(kUploadMode, {kUploadModes.begin(), kUploadModes.end()});
    m_ctl.SetLimit(kInstrumentNo, kNumberBytes);
    m_ctl.SetLimit(kUploadNo, kNumberBytes);
    m_ctl.Enable(kForceSensor, false);
    ShowReplenishBlock();
    WriteControls();
    PushControls();
}

// The replenish block is shown unless "no" (1) is chosen, so -1 (no button) also shows it. For
// example, with m_replenish 0 and m_dropMode 1, the percent edit is shown, the kN edit is hidden
// and the unit label reads "%".
void CHeZaiDlg::ShowReplenishBlock() {
    const bool shown = m_replenish != 1;
    const bool percent = m_dropMode == 1;
    for (int id : {kModeLabel, kDropLabel, kByValue, kByPercent, kUnitLabel})
        m_ctl.Show(id, shown);
    m_ctl.Show(kDropKn, shown && !percent);
    m_ctl.Show(kDropPercent, shown && percent);
    m_ctl.SetText(kUnitLabel, percent ? "%" : "kN");
}

// Radio members are written only when they hold a real button index, so -1 leaves the header byte
// as it was. Numbers and texts are written only when accepted, so a refused field leaves its
// stored value too.
void CHeZaiDlg::SaveToDocument(ReadMode mode) {
    const FieldReader r = ReadControls(mode);
    TEST_HEADER& h = m_doc.m_TestHeader;
    if (m_testMode == 0 || m_testMode == 1)
        h.testMode = static_cast<std::uint8_t>(m_testMode);
    if (r.Accepted(kPressurisingTime))
        h.maxPressurisingTime = m_pressurisingTime;
    if (m_replenish == 0 || m_replenish == 1)
        h.loadReplenish = static_cast<std::uint8_t>(m_replenish);
    if (m_gaugeType == 0 || m_gaugeType == 1)
        h.dispSensorType = static_cast<std::uint8_t>(m_gaugeType);
    if (m_dropMode == 0 || m_dropMode == 1)
        h.replenishBy = static_cast<std::uint8_t>(m_dropMode);
    // The instrument measures the load by the oil pressure, whatever the radio shows.
    h.loadSensorType = 1;
    if (r.Accepted(kDropKn))
        h.loadDropKn = m_dropKn;
    if (r.Accepted(kDropPercent))
        h.loadDropPercent = m_dropPercent;
    if (r.Accepted(kPressureRange))
        h.pressureFullRange = static_cast<std::int16_t>(m_pressureRange);
    // The upload mode index must name one of the six kUploadModes entries.
    if (m_uploadMode >= 0 && m_uploadMode < static_cast<int>(kUploadModes.size()))
        h.uploadMode = static_cast<std::uint8_t>(m_uploadMode);
    if (r.Accepted(kInstrumentNo))
        Utf8ToField(h.instrumentNo, m_instrumentNo);
    if (r.Accepted(kUploadNo))
        Utf8ToField(h.uploadNo, m_uploadNo);
    if (r.Accepted(kLongitude))
        h.longitude = m_longitude;
    if (r.Accepted(kLatitude))
        h.latitude = m_latitude;
    // The accepted fields are already in the header when the refusal, if any, is told.
    TellRefusal(r);
}

// ChoiceOf turns a header byte with no matching button into -1. The replenish block's visibility
// is set as soon as m_replenish and m_dropMode are known, before the texts are written.
void CHeZaiDlg::LoadFromDocument() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    m_testMode = ChoiceOf(h.testMode, 2);
    // The whole stored value is shown: a value the form's range refuses is then told at the
    // next commit and kept, not cut to 16 bits unseen.
    m_pressurisingTime = h.maxPressurisingTime;
    m_dropMode = ChoiceOf(h.replenishBy, 2);
    m_replenish = ChoiceOf(h.loadReplenish, 2);
    ShowReplenishBlock();
    m_gaugeType = ChoiceOf(h.dispSensorType, 2);
    // The load sensor is shown as stored, even though every save writes 1.
    m_loadSensor = ChoiceOf(h.loadSensorType, 2);
    m_dropKn = h.loadDropKn;
    m_dropPercent = h.loadDropPercent;
    m_pressureRange = h.pressureFullRange;
    m_uploadMode = ChoiceOf(h.uploadMode, static_cast<int>(kUploadModes.size()));
    m_instrumentNo = FieldToUtf8(h.instrumentNo);
    m_uploadNo = FieldToUtf8(h.uploadNo);
    m_longitude = h.longitude;
    m_latitude = h.latitude;
    WriteControls();
    PushControls();
}

// An id outside the four replenish buttons returns without touching the controls. For a valid one,
// both group values are written back so the two radio groups and the visible block stay in step.
void CHeZaiDlg::OnReplenishOption(int id) {
    switch (id) {
    case kReplenish:
        m_replenish = 0;
        break;
    case kNoReplenish:
        m_replenish = 1;
        break;
    case kByValue:
        m_dropMode = 0;
        break;
    case kByPercent:
        m_dropMode = 1;
        break;
    default:
        return;
    }
    m_ctl.SetValue(kReplenish, m_replenish);
    m_ctl.SetValue(kByValue, m_dropMode);
    ShowReplenishBlock();
    PushControls();
}

// A silent save writes every accepted field and valid radio to the header, not only the one that
// changed. No message is shown mid-typing.
void CHeZaiDlg::OnInfoChange() {
    SaveToDocument(ReadMode::Silent);
    MarkModified();
}

void CHeZaiDlg::OnControlChanged(int id) {
    // Changes raised while the form itself pushes values into the controls are ignored, so a load
    // never counts as a user edit.
    if (m_exchange.IsExchanging())
        return;
    switch (id) {
    case kReplenish:
        // A group value of 1 means the second button, "否", is chosen.
        OnReplenishOption(m_ctl.Value(kReplenish) == 1 ? kNoReplenish : kReplenish);
        break;
    case kByValue:
        OnReplenishOption(m_ctl.Value(kByValue) == 1 ? kByPercent : kByValue);
        break;
    case kInstrumentNo:
    case kUploadNo:
    case kLongitude:
    case kLatitude:
        OnInfoChange();
        return;
    default:
        break;
    }
    // Radios, the list and the numbers reach the header at the next commit.
    MarkModified();
}

} // namespace kpx
