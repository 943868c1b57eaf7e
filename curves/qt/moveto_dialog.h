// The dialog "移动锁定点到新的位置": the new displacement in mm of a captured curve point.
#pragma once

#include "curves/qt/one_number_dialog.h"

namespace kpx {

class CMovetoDialog : public OneNumberDialog {
    Q_OBJECT

public:
    // preset is the member the caller sets before showing the dialog.
    CMovetoDialog(double preset, Prompt& prompt, QWidget* parent = nullptr)
        : OneNumberDialog(NumberDialogMember(NumberDialogKind::Moveto, preset), prompt, parent) {}

    // The typed value after OK; the preset after Cancel.
    double Value() const { return m_member.Value(); }
};

} // namespace kpx
