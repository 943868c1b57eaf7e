// The window of the test standard form.
#pragma once

#include "forms/qt/param_form_widget.h"

namespace kpx {

class CShiYanDlg;

class ShiYanFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    ShiYanFormWidget(CShiYanDlg& form, Prompt& prompt, QWidget* parent = nullptr);
};

} // namespace kpx
