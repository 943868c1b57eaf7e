// A parameter view's window.
#include "forms/qt/param_view_widget.h"

#include "forms/param_forms.h"
#include "forms/qt/param_form_widget.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

QColor SysColor(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

ParamViewWidget::ParamViewWidget(CParamView& view, ParamFormWidget* form, const QString& title,
                                 QWidget* parent)
    : QScrollArea(parent), m_view(view), m_form(form) {
    setWindowTitle(title);
    setObjectName(QString::number(kParamViewId));
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SysColor(COLOR_BTNFACE));
    // Disabled texts in the system's grey, readable on the button face.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, SysColor(COLOR_GRAYTEXT));
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    // Sized to the form: the view scrolls when the pane is smaller.
    setWidgetResizable(false);
    setWidget(form);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view.SetEnableHandler([this](bool enable) { setEnabled(enable); });
}

ParamViewWidget::~ParamViewWidget() {
    m_view.SetEnableHandler(nullptr);
}

} // namespace kpx
