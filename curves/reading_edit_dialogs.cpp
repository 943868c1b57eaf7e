// Scripted answers of the reading-edit dialogs, for tests.
#include "curves/reading_edit_dialogs.h"

namespace kpx {

double ScriptedReadingEditDialogs::AddNum(double preset) {
    return Next("AddNum", preset, 0.0);
}

double ScriptedReadingEditDialogs::MulNum(double preset) {
    return Next("MulNum", preset, 1.0);
}

double ScriptedReadingEditDialogs::Moveto(double preset) {
    return Next("Moveto", preset, preset);
}

int ScriptedReadingEditDialogs::ChangeValue(int preset, std::string_view unit) {
    m_calls.push_back({"ChangeValue", static_cast<double>(preset), std::string(unit)});
    if (m_answers.empty()) {
        return -1;
    }
    const double v = m_answers.front();
    m_answers.pop_front();
    return static_cast<int>(v);
}

bool ScriptedReadingEditDialogs::ChangeGap(CTarnDoc&) {
    m_calls.push_back({"ChangeGap", 0, {}});
    if (m_gapAnswers.empty()) {
        return false;
    }
    const bool ok = m_gapAnswers.front();
    m_gapAnswers.pop_front();
    return ok;
}

double ScriptedReadingEditDialogs::Next(const char* name, double preset, double cancelValue) {
    m_calls.push_back({name, preset, {}});
    if (m_answers.empty()) {
        return cancelValue;
    }
    const double v = m_answers.front();
    m_answers.pop_front();
    return v;
}

} // namespace kpx
