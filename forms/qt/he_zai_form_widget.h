// The window of the load control form.
#pragma once

#include "forms/qt/param_form_widget.h"

namespace kpx {

class CHeZaiDlg;

class HeZaiFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    HeZaiFormWidget(CHeZaiDlg& form, Prompt& prompt, QWidget* parent = nullptr);
};

} // namespace kpx
