// The small dialogs that ask an editing command for its one number, as the commands see them.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "curves/number_dialog_member.h"

namespace kpx {

class CTarnDoc;

// Each call shows its dialog modally and returns what the dialog leaves in its member: the
// typed value on OK, or the cancel value the callers skip (add 0, multiply 1.0, load -1; the
// move dialog keeps its preset). Tables and curves call it; widgets implement it. A check
// given with the add, multiply or move dialog refuses, with the bound's message and the dialog
// still open, a typed value whose edit would carry a reading past the settlement bound.
class ReadingEditDialogs {
public:
    virtual ~ReadingEditDialogs() = default;

    // "加上一个固定值": the value to add, in mm.
    virtual double AddNum(double preset, const ResultCheck& check = {}) = 0;
    // "乘上一个固定值": the factor.
    virtual double MulNum(double preset, const ResultCheck& check = {}) = 0;
    // "移动锁定点到新的位置": the new displacement, in mm.
    virtual double Moveto(double preset, const ResultCheck& check = {}) = 0;
    // "更改锁定点的荷载值": the new load, 1..100000; unit is "kN" or "kPa".
    virtual int ChangeValue(int preset, std::string_view unit) = 0;
    // "修改采样间隔时间": true when OK wrote the document's intervals.
    virtual bool ChangeGap(CTarnDoc& doc) = 0;
};

// Answers from a script, for tests. An unscripted call takes the dialog's Cancel. An answer
// the call's check refuses is kept as refused and the next one is taken, as the dialog stays
// open for retyping.
class ScriptedReadingEditDialogs : public ReadingEditDialogs {
public:
    struct Call {
        std::string dialog;
        double preset = 0;
        std::string unit;
        std::vector<double> refused;
    };
    // The next answer: the value the dialog returns (as if typed and confirmed).
    void Answer(double value) { m_answers.push_back(value); }
    // For ChangeGap: whether the dialog closes with OK.
    void AnswerGap(bool ok) { m_gapAnswers.push_back(ok); }

    double AddNum(double preset, const ResultCheck& check = {}) override;
    double MulNum(double preset, const ResultCheck& check = {}) override;
    double Moveto(double preset, const ResultCheck& check = {}) override;
    int ChangeValue(int preset, std::string_view unit) override;
    bool ChangeGap(CTarnDoc& doc) override;

    const std::deque<Call>& Calls() const { return m_calls; }
    bool AllAnswersUsed() const { return m_answers.empty() && m_gapAnswers.empty(); }

private:
    double Next(const char* name, double preset, double cancelValue, const ResultCheck& check = {});

    std::deque<double> m_answers;
    std::deque<bool> m_gapAnswers;
    std::deque<Call> m_calls;
};

} // namespace kpx
