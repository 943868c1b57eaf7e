// The window of the project parameters form.
#pragma once

#include "forms/qt/param_form_widget.h"

class QGridLayout;
class QHBoxLayout;

namespace kpx {

class CParaDialog;

class ParaFormWidget : public ParamFormWidget {
    Q_OBJECT

public:
    ParaFormWidget(CParaDialog& form, Prompt& prompt, QWidget* parent = nullptr);

private:
    struct Controls;

    // Made group by group in the template's tab order.
    void MakeHead(Controls& c);
    void MakeMethod(Controls& c);
    void MakeEquations(Controls& c);
    void MakeNumbers(Controls& c);
    void MakeAverages(Controls& c);

    QGridLayout* LayOutHead(const Controls& c);
    QGridLayout* LayOutJack(const Controls& c);
    QGridLayout* LayOutNumbers(const Controls& c);
    QHBoxLayout* LayOutEquations(const Controls& c);
    void LayOutPage(const Controls& c);

    void BindControls(const Controls& c);
};

} // namespace kpx
