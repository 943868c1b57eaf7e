// The member of a one-number reading-edit dialog and its exchange with the edit's text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "curves/reading_edit_texts.h"

namespace kpx {

// The caller's check of what its edit would store from a typed value: false when that would
// carry a reading past the settlement bound.
using ResultCheck = std::function<bool(double typed)>;

// The caller presets the member; showing writes it into the edit, OK takes the edit's text
// back, Cancel applies the dialog's own rule. The load dialog holds an int load 1..100000 and
// its unit text; the others a double.
class NumberDialogMember {
public:
    NumberDialogMember(NumberDialogKind kind, double preset);
    // The load dialog; unit is what static 1055 shows ("kN" or "kPa").
    NumberDialogMember(int presetLoad, std::string unit);

    NumberDialogKind Kind() const { return m_kind; }
    const NumberDialogText& Texts() const { return TextOf(m_kind); }
    double Value() const { return m_value; }
    int Load() const { return m_load; }
    const std::string& Unit() const { return m_unit; }

    // The edit's text for the member: a double as the framework shows one ("%g"-like, up to
    // 15 digits), the load with "%d".
    std::string Text() const;
    // OK's exchange: the text into the member. Returns the framework's refusal message (not a
    // number; the load's range; an addend, factor or displacement outside +-kMaxSettlement, or
    // one whose result the check refuses), empty when the text was taken; a refused text leaves
    // the member as it was.
    std::string Take(std::string_view text);
    // A double dialog's result check; none takes every value within the bound.
    void SetResultCheck(ResultCheck check) { m_check = std::move(check); }
    // Cancel: add 0, multiply 1.0, load -1; the move dialog keeps its member.
    void Cancel();

private:
    NumberDialogKind m_kind;
    double m_value = 0.0;
    int m_load = 0;
    std::string m_unit;
    ResultCheck m_check;
};

} // namespace kpx
