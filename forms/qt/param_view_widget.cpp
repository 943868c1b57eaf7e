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

ParamViewWidget::ParamViewWidget(CParamView& view, FormFactory makeForm, const QString& title,
                                 QWidget* parent)
    : QScrollArea(parent), m_view(view), m_makeForm(std::move(makeForm)) {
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
    // Sized to the form: the view scrolls when the pane is smaller.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view.Form().SetHost(this);
    m_view.SetEnableHandler([this](bool enable) { setEnabled(enable); });
}

ParamViewWidget::~ParamViewWidget() {
    m_view.SetEnableHandler(nullptr);
    if (m_form == nullptr) {
        m_view.Form().SetHost(nullptr);
    }
}

ParamFormWidget* ParamViewWidget::FormWidget() {
    if (m_form == nullptr) {
        // The form's window takes over as its host and shows the values the form holds.
        m_form = m_makeForm(this);
        m_form->setPalette(palette());
        m_form->setAutoFillBackground(true);
        setWidget(m_form);
    }
    return m_form;
}

void ParamViewWidget::showEvent(QShowEvent* event) {
    FormWidget();
    QScrollArea::showEvent(event);
}

void ParamViewWidget::FocusControl(int id) {
    FormWidget()->FocusControl(id);
}

void ParamViewWidget::FocusNext() {
    FormWidget()->FocusNext();
}

} // namespace kpx
