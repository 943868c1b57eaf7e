// The window of a parameter form.
#include "forms/qt/param_form_widget.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace kpx {

ParamFormWidget::ParamFormWidget(CParamForm& form, Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_form(form), m_binder(form, prompt) {
    // The binder's signals are routed through this window so that each one first pulls the
    // controls into the form.
    connect(&m_binder, &FormBinder::changed, this, &ParamFormWidget::OnChanged);
    connect(&m_binder, &FormBinder::focusLost, this, &ParamFormWidget::OnFocusLost);
}

ParamFormWidget::~ParamFormWidget() {
    // The controls go before this window's base: nothing they still tell reaches the form.
    m_binder.disconnect(this);
    // Undoes Bind()'s SetHost(this), so the form keeps no pointer to a window that is being
    // destroyed.
    m_form.SetHost(nullptr);
}

void ParamFormWidget::Bind() {
    m_form.SetHost(this);
    // The host is set before the push, so the form already knows this window when its values first
    // reach the controls.
    m_binder.Push();
}

void ParamFormWidget::OnChanged(int id) {
    // Pull comes before the notice, so the form's handler sees every control's current value, not
    // only the one that changed.
    m_binder.Pull();
    m_form.OnControlChanged(id);
}

void ParamFormWidget::OnFocusLost(int id) {
    m_binder.Pull();
    m_form.OnControlLeft(id);
}

void ParamFormWidget::FocusControl(int id) {
    // An id with no control leaves the focus where it was.
    QWidget* w = Control(id);
    if (!w)
        return;
    // The optional attention hook runs on the control before it takes focus.
    if (m_attention)
        m_attention(w);
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
}

void ParamFormWidget::FocusNext() {
    focusNextChild();
}

void ParamFormWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return or Enter confirms the form and Escape cancels it. The event is accepted so it
        // goes no further up the parent chain; all other keys fall through to QWidget.
        m_form.OnOK();
        event->accept();
        return;
    case Qt::Key_Escape:
        m_form.OnCancel();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

QLineEdit* ParamFormWidget::NewEdit(int width, Qt::Alignment align, QWidget* holder) {
    // With no holder given, the control's parent is this window, and Qt deletes it with the
    // window.
    auto* edit = new QLineEdit(holder ? holder : this);
    edit->setFixedWidth(width);
    edit->setAlignment(align);
    return edit;
}

// Measures widest in the edit's font, adds the inner padding, and lets the style add its frame.
// With zero text margins the inner padding is 2 * 2 + 0 + 0 + 1 = 5, so a 200 px string asks the
// style for 205 px of contents.
void ParamFormWidget::FitEditTo(QLineEdit* edit, const QString& widest) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins text = edit->textMargins();
    // The line edit's own inner margin, two pixels a side in Qt's styles.
    const int inner = 2 * 2 + text.left() + text.right() + 1;
    const QSize contents(edit->fontMetrics().horizontalAdvance(widest) + inner,
                         edit->fontMetrics().height());
    const int width =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
    // The edit is never made narrower than its current minimum width, which a previous
    // setFixedWidth has already set.
    edit->setFixedWidth(std::max(edit->minimumWidth(), width));
}

QLabel* ParamFormWidget::NewLabel(const char* text, QWidget* holder) {
    // The titles are UTF-8 literals, hence fromUtf8 rather than the Latin-1 conversion.
    return new QLabel(QString::fromUtf8(text), holder ? holder : this);
}

QRadioButton* ParamFormWidget::NewRadio(const char* text, QWidget* holder) {
    return new QRadioButton(QString::fromUtf8(text), holder ? holder : this);
}

QGroupBox* ParamFormWidget::NewGroup(const char* title, QWidget* holder) {
    return new QGroupBox(QString::fromUtf8(title), holder ? holder : this);
}

} // namespace kpx
