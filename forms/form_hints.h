// What each parameter form does on a document update.
#pragma once

#include <array>
#include <cstdint>

#include "record/update_hint.h"

namespace kpx {

// The five forms in tab order.
enum class FormKind { Project, Displacement, Standard, LoadControl, Alarm };
inline constexpr int kFormCount = 5;

enum class FormAction {
    None,
    Save,              // SaveToDocument
    QuietSave,         // SaveToDocument for another form's change: refusals are not told
    Load,              // LoadFromDocument
    LoadProjectFields, // the project form's reload on a plain data change
    Disable,           // the view, and the form with it
    Enable,
};

FormAction FormActionFor(FormKind form, const UpdateHint& hint);

// The actions of the five forms, in tab order, for a hint value and whether it came with the
// document's test data (a dragged curve point sends it; such a hint is always one reading).
std::array<FormAction, kFormCount> FormActionsFor(std::intptr_t hint, bool withTestData);

} // namespace kpx
