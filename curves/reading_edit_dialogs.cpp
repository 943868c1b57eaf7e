// Scripted answers of the reading-edit dialogs, for tests.
#include "curves/reading_edit_dialogs.h"

namespace kpx {

// The cancel value 0.0 matches what the add dialog leaves on Cancel.
double ScriptedReadingEditDialogs::AddNum(double preset, const ResultCheck& check) {
    return Next("AddNum", preset, 0.0, check);
}

double ScriptedReadingEditDialogs::MulNum(double preset, const ResultCheck& check) {
    return Next("MulNum", preset, 1.0, check);
}

// The move dialog's cancel value is its own preset.
double ScriptedReadingEditDialogs::Moveto(double preset, const ResultCheck& check) {
    return Next("Moveto", preset, preset, check);
}

// This call skips Next, so no check is applied. It records the unit, returns -1 when the script is
// empty, and truncates the answer toward zero, for example 12.9 gives 12.
int ScriptedReadingEditDialogs::ChangeValue(int preset, std::string_view unit) {
    m_calls.push_back({"ChangeValue", static_cast<double>(preset), std::string(unit), {}});
    if (m_answers.empty()) {
        return -1;
    }
    const double v = m_answers.front();
    m_answers.pop_front();
    return static_cast<int>(v);
}

// Gap answers have their own queue, so they never consume numeric answers; an unscripted call
// returns false.
bool ScriptedReadingEditDialogs::ChangeGap(CTarnDoc&) {
    m_calls.push_back({"ChangeGap", 0, {}, {}});
    if (m_gapAnswers.empty()) {
        return false;
    }
    const bool ok = m_gapAnswers.front();
    m_gapAnswers.pop_front();
    return ok;
}

// The call is recorded first, then answers are popped until one passes the check, and each refused
// answer is stored on this call. For example, with answers 5 then 2 and a check refusing 5,
// refused is {5} and 2 is returned. If every answer is refused, the queue ends empty and the
// cancel value is returned.
double ScriptedReadingEditDialogs::Next(const char* name, double preset, double cancelValue,
                                        const ResultCheck& check) {
    m_calls.push_back({name, preset, {}, {}});
    while (!m_answers.empty()) {
        const double v = m_answers.front();
        m_answers.pop_front();
        // An empty check accepts every answer.
        if (!check || check(v))
            return v;
        m_calls.back().refused.push_back(v);
    }
    return cancelValue;
}

} // namespace kpx
