// The window of a parameter form: lays out the template's controls and mirrors the form's
// FormControls onto them; Enter moves to the next field and Escape does nothing.
#pragma once

#include <functional>

#include <QWidget>

#include "forms/param_form.h"
#include "forms/qt/form_binder.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kpx {

class ParamFormWidget : public QWidget, public FormHost {
    Q_OBJECT

public:
    ParamFormWidget(CParamForm& form, Prompt& prompt, QWidget* parent = nullptr);
    ~ParamFormWidget() override;

    CParamForm& Form() const { return m_form; }
    FormBinder& Binder() { return m_binder; }
    QWidget* Control(int id) const { return m_binder.Widget(id); }
    // Told when a refused field takes the focus back, so that its view can come forward.
    void SetAttentionHandler(std::function<void(QWidget*)> handler) {
        m_attention = std::move(handler);
    }

    // FormHost
    void PushControls() override { m_binder.Push(); }
    void FocusControl(int id) override;
    void FocusNext() override;

protected:
    // The subclass has made and registered its controls: the form takes this window.
    void Bind();
    void keyPressEvent(QKeyEvent* event) override;

    // Template-like pieces.
    // Each in this window unless a holder (a group box) is given.
    QLineEdit* NewEdit(int width, Qt::Alignment align = Qt::AlignLeft, QWidget* holder = nullptr);
    // The edit made wide enough to show the whole text in its font, at least its width.
    static void FitEditTo(QLineEdit* edit, const QString& widest);
    QLabel* NewLabel(const char* text, QWidget* holder = nullptr);
    QRadioButton* NewRadio(const char* text, QWidget* holder = nullptr);
    QGroupBox* NewGroup(const char* title, QWidget* holder = nullptr);

private:
    void OnChanged(int id);
    void OnFocusLost(int id);

    CParamForm& m_form;
    FormBinder m_binder;
    std::function<void(QWidget*)> m_attention;
};

} // namespace kpx
