// The displacement channels form.
#include "forms/wei_yi_dlg.h"

#include <cstdio>

#include "forms/form_text.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

CWeiYiDlg::CWeiYiDlg(CTarnDoc& doc, Prompt& prompt) : CParamForm(doc, prompt) {
    for (int i = 1; i <= kChannelCount; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        const bool first4 = i <= 4;
        m_use[c] = first4 ? 1 : 0;
        m_direction[c] = first4 ? 1 : 0;
        char number[16];
        std::snprintf(number, sizeof number, "20030%02d", i);
        m_gaugeNo[c] = number;
    }
    m_gaugeNo[0] = "2003011";
    m_gaugeNo[1] = "2003012";
    m_gaugeNo[2] = "2003009";
}

FieldReader CWeiYiDlg::ReadControls(ReadMode mode) {
    FieldReader r(mode);
    for (int i = 1; i <= kChannelCount; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        m_inUse[c] = m_ctl.Value(CheckId(i)) != 0 ? 1 : 0;
        r.Text(GaugeId(i), m_ctl.Text(GaugeId(i)), m_gaugeNo[c], kGaugeBytes);
        m_use[c] = m_ctl.Value(AnchorId(i));
        m_direction[c] = m_ctl.Value(ExtendId(i));
    }
    return r;
}

void CWeiYiDlg::WriteControls() {
    for (int i = 1; i <= kChannelCount; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        m_ctl.SetValue(CheckId(i), m_inUse[c]);
        m_ctl.SetText(GaugeId(i), m_gaugeNo[c]);
        m_ctl.SetValue(AnchorId(i), m_use[c]);
        m_ctl.SetValue(ExtendId(i), m_direction[c]);
    }
}

void CWeiYiDlg::EnableRow(int i, bool enable) {
    for (int id : {AnchorId(i), TestPileId(i), ExtendId(i), ShortenId(i)})
        m_ctl.Enable(id, enable);
}

void CWeiYiDlg::OnInitDialog() {
    for (int i = 1; i <= kChannelCount; ++i) {
        m_ctl.SetLimit(GaugeId(i), kGaugeBytes);
        EnableRow(i, false);
    }
    WriteControls();
    PushControls();
}

void CWeiYiDlg::SaveToDocument() {
    const FieldReader r = ReadControls(ReadMode::Checked);
    TEST_HEADER& h = m_doc.m_TestHeader;
    const TEST_HEADER before = h;
    for (int i = 1; i <= kChannelCount; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        h.channelEnabled[c] = static_cast<std::uint8_t>(m_inUse[c]);
        if (m_use[c] == 0 || m_use[c] == 1)
            h.channelUse[c] = static_cast<std::uint8_t>(m_use[c]);
        if (m_direction[c] == 0 || m_direction[c] == 1)
            h.channelDirection[c] = static_cast<std::uint8_t>(m_direction[c]);
        if (r.Accepted(GaugeId(i)))
            Utf8ToField(h.gaugeNo[c], m_gaugeNo[c]);
    }
    MarkModifiedIfChanged(before);
    TellRefusal(r);
}

void CWeiYiDlg::LoadFromDocument() {
    const TEST_HEADER& h = m_doc.m_TestHeader;
    for (int i = 1; i <= kChannelCount; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        const bool enabled = h.channelEnabled[c] == 1;
        m_inUse[c] = enabled ? 1 : 0;
        m_use[c] = ChoiceOf(h.channelUse[c], 2);
        m_direction[c] = ChoiceOf(h.channelDirection[c], 2);
        m_gaugeNo[c] = FieldToUtf8(h.gaugeNo[c]);
        EnableRow(i, enabled);
    }
    WriteControls();
    PushControls();
}

void CWeiYiDlg::OnControlChanged(int id) {
    if (m_exchange.IsExchanging())
        return;
    if (id >= CheckId(1) && id <= CheckId(kChannelCount)) {
        OnChannelCheck(id);
        return;
    }
    // A channel moved between test and anchor pile enters or leaves the averages at once.
    if (id >= AnchorId(1) && id <= AnchorId(kChannelCount)) {
        CommitSwitch();
        return;
    }
    // Gauge numbers and the direction radios reach the header at the next commit.
    MarkModified();
}

void CWeiYiDlg::OnChannelCheck(int id) {
    ReadControls(ReadMode::Silent);
    const int i = id - CheckId(0);
    EnableRow(i, m_inUse[static_cast<std::size_t>(i - 1)] != 0);
    PushControls();
    CommitSwitch();
}

void CWeiYiDlg::CommitSwitch() {
    SaveToDocument();
    MarkModified();
    // The form is no view: every view hears it, and the project and load-control forms commit.
    m_doc.UpdateAllViews(nullptr, kHintChannelsSwitched);
    // The tables and curves average by the project block, which a read derives from the
    // header: derive it the same way now, so they show what the saved file shows reopened.
    m_doc.m_TestHeader.ToProjectChannels(m_doc.GetProjectInfo());
    m_doc.RecalcAverages();
    m_doc.UpdateAllViews(nullptr, kHintDataChanged);
}

} // namespace kpx
