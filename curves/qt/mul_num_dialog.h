// The dialog "乘上一个固定值": the factor to multiply the displacements by from a reading on.
#pragma once

#include "curves/qt/one_number_dialog.h"

namespace kpx {

class CMulNumDialog : public OneNumberDialog {
    Q_OBJECT

public:
    // preset is the member the caller sets before showing the dialog.
    CMulNumDialog(double preset, Prompt& prompt, QWidget* parent = nullptr)
        : OneNumberDialog(NumberDialogMember(NumberDialogKind::MulNum, preset), prompt, parent) {}

    // The typed factor after OK; 1.0 after Cancel.
    double Value() const { return m_member.Value(); }
};

} // namespace kpx
