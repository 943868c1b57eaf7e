// QMessageBox with Chinese button texts, MB_ flags mapped to buttons and icons, ID_ results.
#include "platform/qt/qt_prompt.h"

#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kpx {

namespace {

// A button's label, its role (which sets its place in Qt's layout) and the code MessageBox returns
// when it is clicked.
struct ButtonDef {
    const char* text;
    QMessageBox::ButtonRole role;
    int result;
};

// Only the type bits choose the buttons. Any type not listed, MB_OK included, gets a lone OK. The
// list order is the order added, and the first becomes the default button.
std::vector<ButtonDef> ButtonsOf(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{"确定", QMessageBox::AcceptRole, IDOK},
                {"取消", QMessageBox::RejectRole, IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{"是(&Y)", QMessageBox::YesRole, IDYES},
                {"否(&N)", QMessageBox::NoRole, IDNO},
                {"取消", QMessageBox::RejectRole, IDCANCEL}};
    case MB_YESNO:
        return {{"是(&Y)", QMessageBox::YesRole, IDYES}, {"否(&N)", QMessageBox::NoRole, IDNO}};
    case MB_RETRYCANCEL:
        return {{"重试(&R)", QMessageBox::AcceptRole, IDRETRY},
                {"取消", QMessageBox::RejectRole, IDCANCEL}};
    default:
        return {{"确定", QMessageBox::AcceptRole, IDOK}};
    }
}

// Only the icon bits are read; any other value shows no icon.
QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box closed without a button (window close or Escape) gives what Escape gives at home:
// Cancel where there is one, OK for a lone OK, No for Yes/No.
int ClosedResult(unsigned flags) {
    // Decides the result when no button was clicked; MessageBox calls it after the box ends.
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

} // namespace

QtPrompt::QtPrompt(QWidget* owner) : m_owner(owner) {}

QtPrompt::~QtPrompt() = default;

void QtPrompt::SetOwner(QWidget* owner) {
    m_owner = owner;
}

void QtPrompt::SetRunner(Runner runner) {
    m_runner = std::move(runner);
}

int QtPrompt::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    // The QPointer becomes null if the owner widget was destroyed, so the active window is used
    // then; that may also be null.
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    QMessageBox box(owner);
    // Plain text, so markup characters in the message are shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // An empty caption shows the application's display name.
    box.setWindowTitle(caption.empty() ? QGuiApplication::applicationDisplayName()
                                       : QString::fromUtf8(caption.data(),
                                                           static_cast<qsizetype>(caption.size())));
    box.setIcon(IconOf(flags));

    std::vector<std::pair<QAbstractButton*, int>> results;
    for (const ButtonDef& def : ButtonsOf(flags))
        results.emplace_back(box.addButton(QString::fromUtf8(def.text), def.role), def.result);
    // ButtonsOf never returns an empty list, so front() always has a button.
    if (auto* first = qobject_cast<QPushButton*>(results.front().first))
        box.setDefaultButton(first);
    // Escape presses OK for a lone OK and the last button otherwise, which is Cancel in every
    // multi-button list. Yes/No gets no escape button, and closing it falls through to
    // ClosedResult's No.
    const unsigned type = flags & MB_TYPEMASK;
    if (type == MB_OK)
        box.setEscapeButton(results.front().first);
    else if (type != MB_YESNO)
        box.setEscapeButton(results.back().first);

    // The runner, when set, replaces exec() and must end the box itself.
    if (m_runner)
        m_runner(box);
    else
        box.exec();

    // Matches the clicked button against the buttons added; no match means the box was closed.
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button)
            return result;
    }
    return ClosedResult(flags);
}

// The type is ignored; every call gives the same application beep.
void QtPrompt::Beep(unsigned) {
    QApplication::beep();
}

} // namespace kpx
