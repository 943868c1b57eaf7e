// The dialog "加上一个固定值": the displacement in mm to add from a reading on.
#pragma once

#include "curves/qt/one_number_dialog.h"

namespace kpx {

class CAddNumDialog : public OneNumberDialog {
    Q_OBJECT

public:
    // preset is the member the caller sets before showing the dialog.
    CAddNumDialog(double preset, Prompt& prompt, QWidget* parent = nullptr)
        : OneNumberDialog(NumberDialogMember(NumberDialogKind::AddNum, preset), prompt, parent) {}

    // The typed value after OK; 0 after Cancel.
    double Value() const { return m_member.Value(); }
};

} // namespace kpx
