// The project parameters form.
#include "forms/para_dialog.h"

#include <cmath>

#include "forms/form_text.h"
#include "forms/load_unit_check.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// Edits whose changes go straight to the project info through OnInfoChange. IsInfoControl adds the
// three radio groups (object kind, unit and section) to them.
constexpr int kEditIds[] = {CParaDialog::kSite,       CParaDialog::kPileNo,
                            CParaDialog::kPileLength, CParaDialog::kPlateArea,
                            CParaDialog::kDiameter,   CParaDialog::kRatio};

bool IsInfoControl(int id) {
    for (int e : kEditIds)
        if (e == id)
            return true;
    return id == CParaDialog::kPile || id == CParaDialog::kKn || id == CParaDialog::kRound;
}

} // namespace

CParaDialog::CParaDialog(CTarnDoc& doc, Prompt& prompt) : CParamForm(doc, prompt) {}

// Pile length, diameter, plate area and ratio are kept as texts and checked both for length and as
// numbers. Jack count 0…255 fits the header's byte. The serial and sensor numbers have no length
// limit. Each averaging checkbox is normalised to 0 or 1.
FieldReader CParaDialog::ReadControls(ReadMode mode) {
    FieldReader r(mode);
    const FormControls& c = m_ctl;
    m_date = c.Date(kDate);
    r.Text(kSite, c.Text(kSite), m_site, kSiteBytes);
    r.Text(kPileNo, c.Text(kPileNo), m_pileNo, kPileNoBytes);
    r.DecimalText(kPileLength, c.Text(kPileLength), m_pileLength, kNumberChars, 0.0,
                  kMaxPileLength);
    r.IntegerText(kDiameter, c.Text(kDiameter), m_diameter, kDiameterChars, 0, kMaxDiameter);
    r.DecimalText(kPlateArea, c.Text(kPlateArea), m_plateArea, kNumberChars, 0.0, kMaxPlateArea);
    r.DecimalText(kRatio, c.Text(kRatio), m_ratio, kNumberChars, 0.0, kMaxRatio);
    m_objectKind = c.Value(kPile);
    m_unit = c.Value(kKn);
    m_section = c.Value(kRound);
    m_method = c.Value(kCylinderMethod);
    // A bore not above 0 is refused by choosing its method, with its own message.
    r.Int(kBore, c.Text(kBore), m_bore, -kMaxBore, kMaxBore);
    r.Int(kJackCount, c.Text(kJackCount), m_jackCount, 0, 255);
    r.Text(kJackNo, c.Text(kJackNo), m_jackNo, kJackNoBytes);
    r.Float(kCalibrationK, c.Text(kCalibrationK), m_calibrationK, 0.0f, kMaxEquationValue);
    // An intercept is often negative; a regression slope may be typed negative, and choosing
    // its method then refuses it with its own message.
    r.Float(kCalibrationB, c.Text(kCalibrationB), m_calibrationB, -kMaxEquationValue,
            kMaxEquationValue);
    r.Float(kRegressionK, c.Text(kRegressionK), m_regressionK, -kMaxEquationValue,
            kMaxEquationValue);
    r.Float(kRegressionB, c.Text(kRegressionB), m_regressionB, -kMaxEquationValue,
            kMaxEquationValue);
    r.Text(kSerialNo, c.Text(kSerialNo), m_serialNo, 0);
    r.Text(kSensorNo, c.Text(kSensorNo), m_sensorNo, 0);
    for (int i = 0; i < kChannelCount; ++i)
        m_averaged[static_cast<std::size_t>(i)] = c.Value(kFirstAverage + i) != 0 ? 1 : 0;
    return r;
}

// The text shows three decimals, while the exact value is kept beside it. While the text stays as
// written, ValueOf returns the exact value. For example, 0.12345 is shown as "0.123", yet an
// untouched field saves 0.12345, not 0.123.
void CParaDialog::Show(ShownNumber& shown, std::string& member, double value) {
    member = FormatFixed3(value);
    shown = {member, value, true};
}

// Once the text differs from what Show wrote, it is parsed again: blank reads 0, and a text that
// is no number gives nothing.
std::optional<double> CParaDialog::ValueOf(const ShownNumber& shown, const std::string& member) {
    if (shown.shown && member == shown.text)
        return shown.value;
    return DecimalOfText(member);
}

void CParaDialog::WriteControls() {
    FormControls& c = m_ctl;
    c.SetDate(kDate, m_date);
    c.SetText(kSite, m_site);
    c.SetText(kPileNo, m_pileNo);
    c.SetText(kPileLength, m_pileLength);
    c.SetText(kDiameter, m_diameter);
    c.SetText(kPlateArea, m_plateArea);
    c.SetText(kRatio, m_ratio);
    c.SetValue(kPile, m_objectKind);
    c.SetValue(kKn, m_unit);
    c.SetValue(kRound, m_section);
    c.SetValue(kCylinderMethod, m_method);
    c.SetText(kBore, FormatIntField(m_bore));
    c.SetText(kJackCount, FormatIntField(m_jackCount));
    c.SetText(kJackNo, m_jackNo);
    c.SetText(kCalibrationK, FormatShortest(m_calibrationK));
    c.SetText(kCalibrationB, FormatShortest(m_calibrationB));
    c.SetText(kRegressionK, FormatShortest(m_regressionK));
    c.SetText(kRegressionB, FormatShortest(m_regressionB));
    c.SetText(kSerialNo, m_serialNo);
    c.SetText(kSensorNo, m_sensorNo);
    WriteAverages();
    WriteLabels();
}

void CParaDialog::WriteLabels() {
    m_ctl.SetText(kLengthOrAreaLabel, m_lengthOrAreaLabel);
    m_ctl.SetText(kDiameterOrRatioLabel, m_diameterOrRatioLabel);
    m_ctl.SetText(kNumberLabel, m_numberLabel);
}

void CParaDialog::WriteAverages() {
    for (int i = 0; i < kChannelCount; ++i)
        m_ctl.SetValue(kFirstAverage + i, m_averaged[static_cast<std::size_t>(i)]);
}

// A channel counts as averaged only when its header byte is exactly 1. Its checkbox is enabled
// only when the channel's enabled byte is 1.
void CParaDialog::AveragesFromHeader() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    for (int i = 0; i < kChannelCount; ++i) {
        m_averaged[static_cast<std::size_t>(i)] = h.averaged[i] == 1 ? 1 : 0;
        m_ctl.Enable(kFirstAverage + i, h.channelEnabled[i] == 1);
    }
    WriteAverages();
}

// The plate area can be edited only in kN (unit 0), the unit in which it does not yet scale the
// loads.
void CParaDialog::OnInitDialog() {
    m_ctl.SetLimit(kSite, kSiteBytes);
    m_ctl.SetLimit(kPileNo, kPileNoBytes);
    m_ctl.SetLimit(kPileLength, kNumberChars);
    m_ctl.SetLimit(kDiameter, kDiameterChars);
    m_ctl.SetLimit(kPlateArea, kNumberChars);
    m_ctl.SetLimit(kRatio, kNumberChars);
    m_ctl.SetLimit(kJackNo, kJackNoBytes);
    SetTestTypeLabels();
    ShowPressureMethod(m_method);
    m_ctl.Enable(kPlateArea, m_unit == 0);
    WriteControls();
    PushControls();
}

// An object kind of 1 (foundation) shows plate area and ratio in place of pile length and
// diameter. Any other value, -1 included, shows the pile fields.
void CParaDialog::SetTestTypeLabels() {
    const bool foundation = m_objectKind == 1;
    m_lengthOrAreaLabel = foundation ? "压板面积" : "桩     长";
    m_diameterOrRatioLabel = foundation ? "置 换 率" : "桩     径";
    m_numberLabel = foundation ? "试验点号" : "试验桩号";
    m_ctl.Show(kPileLength, !foundation);
    m_ctl.Show(kDiameter, !foundation);
    m_ctl.Show(kPlateArea, foundation);
    m_ctl.Show(kRatio, foundation);
}

// The edits of the selected method are made read-only. Method 0 locks the bore, 1 the jack number,
// 2 the calibration pair and 3 the regression pair. A value outside 0…3 locks none.
void CParaDialog::ShowPressureMethod(int method) {
    m_ctl.SetReadOnly(kBore, method == 0);
    m_ctl.SetReadOnly(kJackNo, method == 1);
    m_ctl.SetReadOnly(kCalibrationK, method == 2);
    m_ctl.SetReadOnly(kCalibrationB, method == 2);
    m_ctl.SetReadOnly(kRegressionK, method == 3);
    m_ctl.SetReadOnly(kRegressionB, method == 3);
}

void CParaDialog::SaveToDocument() {
    const FieldReader r = ReadControls(ReadMode::Checked);
    TEST_HEADER& h = m_doc.m_TestHeader;
    h.testDate = m_date;
    if (r.Accepted(kSite))
        Utf8ToField(h.siteName, m_site);
    if (r.Accepted(kPileNo))
        Utf8ToField(h.pileNo, m_pileNo);
    // An accepted field passed its range check as a number or as a blank, so ValueOf here has a
    // value.
    if (r.Accepted(kPileLength))
        h.pileLength = static_cast<float>(*ValueOf(m_shownPileLength, m_pileLength));
    if (r.Accepted(kDiameter))
        h.pileDiameter = *IntegerOfText(m_diameter);
    if (m_objectKind == 0 || m_objectKind == 1)
        h.objectKind = static_cast<std::uint8_t>(m_objectKind);
    if (m_unit == 0 || m_unit == 1)
        h.loadUnit = static_cast<std::uint8_t>(m_unit);
    if (r.Accepted(kPlateArea))
        h.plateArea = static_cast<float>(*ValueOf(m_shownPlateArea, m_plateArea));
    if (r.Accepted(kRatio))
        h.replacementRatio = static_cast<float>(*ValueOf(m_shownRatio, m_ratio));
    if (m_section == 0 || m_section == 1)
        h.pileSection = static_cast<std::uint8_t>(m_section);
    if (m_method >= 0 && m_method <= 3)
        h.pressureCalc = static_cast<std::uint8_t>(m_method);
    if (r.Accepted(kBore))
        h.cylinderBore = m_bore;
    if (r.Accepted(kJackCount))
        h.jackCount = static_cast<std::uint8_t>(m_jackCount);
    if (r.Accepted(kJackNo))
        Utf8ToField(h.jackNo, m_jackNo);
    // The calibration pair is stored only for method 2. Every other method, -1 included, stores
    // the regression pair in the same two header fields.
    const bool calibration = m_method == 2;
    if (r.Accepted(calibration ? kCalibrationK : kRegressionK))
        h.equationK = calibration ? m_calibrationK : m_regressionK;
    if (r.Accepted(calibration ? kCalibrationB : kRegressionB))
        h.equationB = calibration ? m_calibrationB : m_regressionB;
    TellRefusal(r);
    // The checkboxes are reloaded from the header after the save, re-enabling each by its
    // channel's current state.
    AveragesFromHeader();
    PushControls();
}

// The header's single equation pair is loaded into the calibration members for method 2 and into
// the regression members otherwise. The pair not loaded keeps its earlier values. m_lastMethod
// records the stored method for RestoreMethod.
void CParaDialog::LoadFromDocument() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    m_date = h.testDate;
    m_site = FieldToUtf8(h.siteName);
    m_pileNo = FieldToUtf8(h.pileNo);
    Show(m_shownPileLength, m_pileLength, h.pileLength);
    m_diameter = FormatIntField(h.pileDiameter);
    Show(m_shownPlateArea, m_plateArea, h.plateArea);
    Show(m_shownRatio, m_ratio, h.replacementRatio);
    m_objectKind = ChoiceOf(h.objectKind, 2);
    m_unit = ChoiceOf(h.loadUnit, 2);
    m_section = ChoiceOf(h.pileSection, 2);
    m_method = ChoiceOf(h.pressureCalc, 4);
    m_bore = h.cylinderBore;
    m_jackCount = h.jackCount;
    m_jackNo = FieldToUtf8(h.jackNo);
    if (m_method == 2) {
        m_calibrationK = h.equationK;
        m_calibrationB = h.equationB;
    } else {
        m_regressionK = h.equationK;
        m_regressionB = h.equationB;
    }
    m_serialNo = FieldToUtf8(h.serialNo);
    m_sensorNo = FieldToUtf8(h.pressureSensorNo);
    m_lastMethod = m_method;
    AveragesFromHeader();
    ShowPressureMethod(m_method);
    SetTestTypeLabels();
    // In kPa the area is the factor of every load and cannot be changed.
    m_ctl.Enable(kPlateArea, m_unit == 0);
    WriteControls();
    PushControls();
}

// These fields come from the project info, not the test header, and only their own controls are
// rewritten.
void CParaDialog::LoadProjectFields() {
    const PROJECT_INFO& pi = m_doc.GetProjectInfo();
    m_date = pi.testDate;
    Show(m_shownPlateArea, m_plateArea, pi.plateArea);
    Show(m_shownRatio, m_ratio, pi.replacementRatio);
    // A pile shape that is neither 0 nor 1 gives -1, so no section button is shown as chosen.
    m_section = ChoiceOf(static_cast<unsigned>(m_doc.GetPileShape()), 2);
    SetTestTypeLabels();
    // Only these: the other controls may hold what the user typed since the last reading.
    m_ctl.SetDate(kDate, m_date);
    m_ctl.SetText(kPlateArea, m_plateArea);
    m_ctl.SetText(kRatio, m_ratio);
    m_ctl.SetValue(kRound, m_section);
    WriteLabels();
    PushControls();
}

void CParaDialog::OnControlChanged(int id) {
    if (m_exchange.IsExchanging())
        return;
    if (IsInfoControl(id)) {
        OnInfoChange();
        return;
    }
    if (id >= kFirstAverage && id < kFirstAverage + kChannelCount) {
        OnAverageChannel();
        return;
    }
    switch (id) {
    case kCylinderMethod:
        // A group value outside 0…3 (no button chosen) does nothing.
        if (const int method = m_ctl.Value(kCylinderMethod); method >= 0 && method <= 3)
            OnPressureMethod(method);
        return;
    case kBore:
    case kJackCount:
    case kJackNo:
    case kCalibrationK:
    case kCalibrationB:
    case kRegressionK:
    case kRegressionB:
        // These reach the header at the next commit; a close before it must ask.
        MarkModified();
        return;
    default:
        return;
    }
}

// The date reaches the project info only when its control loses focus, not on every change.
void CParaDialog::OnControlFocusLost(int id) {
    if (id == kDate && !m_exchange.IsExchanging())
        OnDateKillFocus();
}

void CParaDialog::OnInfoChange() {
    // A refused text leaves its member as it was, so the project info below receives the last
    // accepted text or number.
    ReadControls(ReadMode::Silent);
    PROJECT_INFO& pi = m_doc.GetProjectInfo();
    Utf8ToField(pi.pileNo, m_pileNo);
    Utf8ToField(pi.siteName, m_site);
    // A text that is no number leaves the number it stood for.
    if (const auto v = ValueOf(m_shownPileLength, m_pileLength))
        pi.pileLength = *v;
    if (const auto v = ValueOf(m_shownRatio, m_ratio))
        pi.replacementRatio = *v;
    if (const auto v = ValueOf(m_shownPlateArea, m_plateArea))
        pi.plateArea = *v;
    // A diameter text that is no integer leaves the stored diameter unchanged.
    if (const auto v = IntegerOfText(m_diameter))
        pi.pileDiameter = *v;
    if (m_section == 0 || m_section == 1)
        m_doc.GetPileShape() = m_section;

    // The labels are switched only on a real change to a valid kind.
    if ((m_objectKind == 0 || m_objectKind == 1) && m_objectKind != pi.foundation) {
        pi.foundation = m_objectKind;
        SetTestTypeLabels();
        WriteLabels();
    }
    if ((m_unit == 0 || m_unit == 1) && m_unit != pi.loadUnit) {
        // The area is the conversion factor; without one the loads would keep their numbers
        // under the other unit, and with one that wipes or overflows them they are lost.
        std::string_view refusal;
        // The "!(x > 0.0)" test also catches NaN, which compares false with everything; isfinite
        // catches infinity.
        if (!(pi.plateArea > 0.0) || !std::isfinite(pi.plateArea))
            refusal = kMsgPlateAreaNotPositive;
        else if (!UnitSwitchKeepsLoads(m_doc.GetTestData(), pi.loadAxisMax, m_unit == 1,
                                       pi.plateArea))
            refusal = kMsgLoadsLostByArea;
        if (!refusal.empty()) {
            ErrorBox(refusal);
            // On refusal, the radio goes back to the stored unit, or to -1 when the stored unit
            // has no button.
            m_unit = ChoiceOf(static_cast<unsigned>(pi.loadUnit), 2);
            m_ctl.SetValue(kKn, m_unit);
        } else {
            // The new unit is recorded and the loads converted only after both checks pass. The
            // area edit is then enabled only in kN.
            pi.loadUnit = m_unit;
            m_doc.ConvertLoadUnits();
            m_ctl.Enable(kPlateArea, m_unit == 0);
            PushControls();
            // The other views get the data-changed hint, which FormActionFor turns into
            // LoadProjectFields for the project form and nothing for the others.
            m_doc.UpdateAllViews(m_view, kHintDataChanged);
        }
    }
    MarkModified();
    PushControls();
}

void CParaDialog::OnDateKillFocus() {
    ReadControls(ReadMode::Silent);
    PROJECT_INFO& pi = m_doc.GetProjectInfo();
    // An unchanged date neither writes anything nor marks the document modified.
    if (pi.testDate == m_date)
        return;
    pi.testDate = m_date;
    MarkModified();
}

void CParaDialog::OnAverageChannel() {
    ReadControls(ReadMode::Silent);
    PROJECT_INFO& pi = m_doc.GetProjectInfo();
    TEST_HEADER& h = m_doc.m_TestHeader;
    // Each channel's averaging flag is written to both the project info and the test header, so
    // the two agree.
    for (int i = 0; i < kChannelCount; ++i) {
        const int on = m_averaged[static_cast<std::size_t>(i)];
        pi.averaged[i] = on;
        h.averaged[i] = static_cast<std::uint8_t>(on);
    }
    MarkModified();
    m_doc.UpdateAllViews(m_view, kHintDataChanged);
}

// Puts the radio and the read-only states back to the last method the header accepted.
void CParaDialog::RestoreMethod() {
    m_method = m_lastMethod;
    m_ctl.SetValue(kCylinderMethod, m_method);
    ShowPressureMethod(m_method);
    PushControls();
}

void CParaDialog::AcceptMethod(int method) {
    m_lastMethod = method;
    ShowPressureMethod(method);
    PushControls();
}

// A checked reading of the whole form comes first. Any refusal, even in a field unrelated to the
// method, cancels the switch and restores the previous method. Method 1 has no figure to check.
void CParaDialog::OnPressureMethod(int method) {
    const FieldReader r = ReadControls(ReadMode::Checked);
    if (!r.Ok()) {
        TellRefusal(r);
        RestoreMethod();
        return;
    }
    // The header may only switch to a method whose own figure can compute pressures.
    std::string_view refusal;
    if (method == 0 && m_bore <= 0)
        refusal = kMsgBoreNotPositive;
    else if (method == 2 && !(m_calibrationK > 0.0f))
        refusal = kMsgCalibrationKNotPositive;
    else if (method == 3 && !(m_regressionK > 0.0f))
        refusal = kMsgRegressionKNotPositive;
    if (!refusal.empty()) {
        ErrorBox(refusal);
        RestoreMethod();
        return;
    }
    TEST_HEADER& h = m_doc.m_TestHeader;
    // The snapshot lets MarkModifiedIfChanged leave the document unmodified when the method and
    // its figure already match the header.
    const TEST_HEADER before = h;
    h.pressureCalc = static_cast<std::uint8_t>(method);
    switch (method) {
    case 0:
        h.cylinderBore = m_bore;
        break;
    case 1:
        Utf8ToField(h.jackNo, m_jackNo);
        break;
    case 2:
        h.equationK = m_calibrationK;
        h.equationB = m_calibrationB;
        break;
    // Only method 3 reaches this branch, because OnControlChanged passes only 0…3.
    default:
        h.equationK = m_regressionK;
        h.equationB = m_regressionB;
        break;
    }
    MarkModifiedIfChanged(before);
    AcceptMethod(method);
}

} // namespace kpx
