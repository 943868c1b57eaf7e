// The window of the alarm limits form.
#pragma once

#include "forms/qt/param_form_widget.h"

namespace kpx {

class CjiXianDlg;

class JiXianFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    JiXianFormWidget(CjiXianDlg& form, Prompt& prompt, QWidget* parent = nullptr);
};

} // namespace kpx
