// The scripted curve dialogs.
#include "curves/curve_window.h"

namespace kpx {

bool ScriptedCurveDialogs::Mark(const CTestData&, std::string_view unit, int& load,
                                double& settlement) {
    // The dialog is recorded before the script is read, so shown lists cancelled dialogs too.
    // Answers are used in the order they were queued, and a cancel leaves load and settlement as
    // they were.
    shown.push_back("mark " + std::string(unit));
    if (m_marks.empty())
        return false;
    const MarkAnswer a = m_marks.front();
    m_marks.pop_front();
    if (a.ok) {
        load = a.load;
        settlement = a.settlement;
    }
    return a.ok;
}

bool ScriptedCurveDialogs::Coordinates(const CTestData&, CoordValues& values) {
    // The presets are recorded as they were passed in, before a scripted answer replaces them.
    shown.push_back("coordinates " + values.unit);
    coordPresets.push_back(values);
    if (m_coords.empty())
        return false;
    const CoordAnswer a = m_coords.front();
    m_coords.pop_front();
    if (a.ok)
        values = a.values;
    return a.ok;
}

bool ScriptedCurveDialogs::ExportOptions(int& colourMode, unsigned& ratio) {
    shown.push_back("export");
    if (m_exports.empty())
        return false;
    const ExportAnswer a = m_exports.front();
    m_exports.pop_front();
    if (a.ok) {
        colourMode = a.colour;
        ratio = a.ratio;
    }
    return a.ok;
}

// No answer can be scripted for this dialog, so it is always cancelled and the info is left as
// passed.
bool ScriptedCurveDialogs::ChannelSetup(PROJECT_INFO&) {
    shown.push_back("channels");
    return false;
}

} // namespace kpx
