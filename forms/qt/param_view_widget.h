// A parameter view's window: a scroll area sized to its form, in the button-face colour.
#pragma once

#include <functional>

#include <QScrollArea>

#include "forms/param_form.h"

namespace kpx {

class CParamView;
class ParamFormWidget;

// The form's window is made when the view is first shown or asked for it: a start shows one
// of the five, and the form keeps its values without one.
class ParamViewWidget : public QScrollArea, private FormHost {
    Q_OBJECT

public:
    using FormFactory = std::function<ParamFormWidget*(ParamViewWidget* view)>;

    // The window follows the view's enable state.
    ParamViewWidget(CParamView& view, FormFactory makeForm, const QString& title, QWidget* parent);
    ~ParamViewWidget() override;

    CParamView& View() const { return m_view; }
    ParamFormWidget* FormWidget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The form's host until its window exists: a refused field still gets its window.
    void PushControls() override {}
    void FocusControl(int id) override;
    void FocusNext() override;

    CParamView& m_view;
    FormFactory m_makeForm;
    ParamFormWidget* m_form = nullptr;
};

} // namespace kpx
