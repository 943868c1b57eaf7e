// The dialog "更改锁定点的荷载值": the new load of a captured grade, 1..100000, with its unit.
#pragma once

#include <string>
#include <utility>

#include "curves/qt/one_number_dialog.h"

namespace kpx {

class CChangeValueDialog : public OneNumberDialog {
    Q_OBJECT

public:
    // unit is the view's load unit, "kN" or "kPa", shown after the edit.
    CChangeValueDialog(int preset, std::string unit, Prompt& prompt, QWidget* parent = nullptr)
        : OneNumberDialog(NumberDialogMember(preset, std::move(unit)), prompt, parent) {}

    // The typed load after OK; -1 after Cancel.
    int Load() const { return m_member.Load(); }
};

} // namespace kpx
