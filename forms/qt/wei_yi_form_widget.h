// The window of the displacement channels form.
#pragma once

#include "forms/qt/param_form_widget.h"

namespace kpx {

class CWeiYiDlg;

class WeiYiFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    WeiYiFormWidget(CWeiYiDlg& form, Prompt& prompt, QWidget* parent = nullptr);
};

} // namespace kpx
