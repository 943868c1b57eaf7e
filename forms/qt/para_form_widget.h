// The window of the project parameters form.
#pragma once

#include "forms/qt/param_form_widget.h"

namespace kpx {

class CParaDialog;

class ParaFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    ParaFormWidget(CParaDialog& form, Prompt& prompt, QWidget* parent = nullptr);
};

} // namespace kpx
