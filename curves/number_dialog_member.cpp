// Presets, text exchange and cancel rules of the one-number reading-edit dialogs.
#include "curves/number_dialog_member.h"

#include <utility>

#include "platform/data_exchange.h"
#include "record/tarn_doc.h"

namespace kpx {

NumberDialogMember::NumberDialogMember(NumberDialogKind kind, double preset)
    : m_kind(kind), m_value(preset) {}

NumberDialogMember::NumberDialogMember(int presetLoad, std::string unit)
    : m_kind(NumberDialogKind::ChangeValue), m_load(presetLoad), m_unit(std::move(unit)) {}

std::string NumberDialogMember::Text() const {
    if (m_kind == NumberDialogKind::ChangeValue)
        return FormatIntField(m_load);
    // A zero that came out of a subtraction is no "-0" to the user.
    return FormatDoubleField(m_value == 0.0 ? 0.0 : m_value);
}

std::string NumberDialogMember::Take(std::string_view text) {
    if (m_kind == NumberDialogKind::ChangeValue) {
        const FieldResult<int> load = ParseIntField(text, kLoadMin, kLoadMax);
        if (!load.ok())
            return load.message;
        m_load = *load.value;
        return {};
    }
    // An addend, factor or new displacement beyond a settlement's bound could only carry
    // readings past it.
    const FieldResult<double> value = ParseDoubleField(text, -kMaxSettlement, kMaxSettlement);
    if (!value.ok())
        return value.message;
    // A value within the bound may still carry a reading past it; the dialog stays open then
    // as for a value beyond it.
    if (m_check && !m_check(*value.value))
        return NumberRangeMessage(-kMaxSettlement, kMaxSettlement);
    m_value = *value.value;
    return {};
}

void NumberDialogMember::Cancel() {
    switch (m_kind) {
    case NumberDialogKind::AddNum:
        m_value = kAddNumCancelValue;
        break;
    case NumberDialogKind::MulNum:
        m_value = kMulNumCancelValue;
        break;
    case NumberDialogKind::ChangeValue:
        m_load = kChangeValueCancelLoad;
        break;
    case NumberDialogKind::Moveto:
        break; // the caller compares with its preset and finds no change
    }
}

} // namespace kpx
