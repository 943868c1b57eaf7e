// A parameter view's window: a scroll area sized to its form, in the button-face colour.
#pragma once

#include <QScrollArea>

namespace kpx {

class CParamView;
class ParamFormWidget;

class ParamViewWidget : public QScrollArea {
    Q_OBJECT

public:
    // The window takes the form and follows the view's enable state.
    ParamViewWidget(CParamView& view, ParamFormWidget* form, const QString& title, QWidget* parent);
    ~ParamViewWidget() override;

    CParamView& View() const { return m_view; }
    ParamFormWidget* FormWidget() const { return m_form; }

private:
    CParamView& m_view;
    ParamFormWidget* m_form;
};

} // namespace kpx
