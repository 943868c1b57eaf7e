// The update dialog's controls, laid out as a fixed template, and their updates.
#include "Freshet/qt/freshet_dlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "Freshet/freshet_texts.h"
#include "Freshet/qt/about_dlg.h"
#include "Freshet/qt/hyper_link.h"
#include "platform/prompt.h"
#include "platform/qt/qt_prompt.h"

namespace kpx::freshet {

namespace {

// Literal texts are UTF-8 bytes, so they are decoded as such.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// Every control gets a fixed place on the fixed 440 by 362 client area; the controller is built
// only after all the controls exist, because it drives them as its view.
CFreshetDlg::CFreshetDlg(const FreshetArgs& args, const FreshetDlgParts& parts, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Q(kDialogTitle));
    setWindowIcon(FreshetIcon());
    setFixedSize(440, 362);

    auto* infoGroup = new QGroupBox(Q(kInfoGroupText), this);
    infoGroup->setGeometry(10, 6, 420, 134);
    m_info = new QPlainTextEdit(infoGroup);
    m_info->setReadOnly(true);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_info->setGeometry(10, 22, 400, 102);

    auto* versionGroup = new QGroupBox(Q(kVersionGroupText), this);
    versionGroup->setGeometry(10, 146, 420, 52);
    // Versions and file names come from the server and the command line: never rich text.
    m_current = new QLabel(Q(kCurrentVersionTemplateText), versionGroup);
    m_current->setTextFormat(Qt::PlainText);
    m_current->setGeometry(10, 24, 195, 18);
    m_newest = new QLabel(versionGroup);
    m_newest->setTextFormat(Qt::PlainText);
    m_newest->setGeometry(215, 24, 195, 18);

    m_status = new QLabel(Q(kStatusTemplateText), this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setGeometry(10, 206, 420, 18);
    m_fileBar = new QProgressBar(this);
    m_fileBar->setGeometry(10, 226, 420, 16);
    m_fileBar->setTextVisible(false);
    m_fileBar->setRange(0, 100);
    m_fileBar->setValue(0);
    auto* totalLabel = new QLabel(Q(kTotalProgressText), this);
    totalLabel->setGeometry(10, 250, 420, 18);
    m_totalBar = new QProgressBar(this);
    m_totalBar->setGeometry(10, 270, 420, 16);
    m_totalBar->setTextVisible(false);
    m_totalBar->setRange(0, 100);
    m_totalBar->setValue(0);

    auto* homeLabel = new QLabel(Q(kHomePagePromptText), this);
    homeLabel->setGeometry(10, 298, 160, 18);
    m_link = new CHyperLink(this);
    m_link->setText(Q(kHomePageAddress));
    // The link starts 4 pixels after the prompt label's own text width, and PreSubclassWindow then
    // shrinks it to its text.
    m_link->setGeometry(homeLabel->x() + homeLabel->sizeHint().width() + 4, 298, 250, 18);
    m_link->PreSubclassWindow();

    m_action = new QPushButton(Q(kButtonNext), this);
    m_action->setGeometry(250, 326, 85, 26);
    m_action->setDefault(true);
    m_cancel = new QPushButton(Q(kButtonCancel), this);
    m_cancel->setGeometry(345, 326, 85, 26);
    m_cancel->setAutoDefault(false);

    // Without a prompt in parts, the dialog owns a QtPrompt on itself; m_ownPrompt is declared
    // before m_controller, so the controller holding a reference to it is destroyed first.
    Prompt* prompt = parts.prompt;
    if (prompt == nullptr) {
        m_ownPrompt = std::make_unique<QtPrompt>(this);
        prompt = m_ownPrompt.get();
    }
    m_link->SetPrompt(prompt);
    FreshetView& view = *this;
    // Transport and programs are dereferenced unchecked: both parts must be set.
    m_controller = std::make_unique<FreshetController>(args, view, *prompt, *parts.transport,
                                                       *parts.programs, parts.versionFileParent);
    // Set after PreSubclassWindow, so the target also refits the control and updates its tooltip.
    m_link->SetLinkTarget(Q(kHomePageAddress));

    // The action button's meaning changes with the controller's state, so every click goes to the
    // controller; Cancel goes through reject so that the controller is cancelled first.
    connect(m_action, &QPushButton::clicked, this, [this] { m_controller->OnNextButton(); });
    connect(m_cancel, &QPushButton::clicked, this, &CFreshetDlg::reject);
    connect(&m_animation, &QTimer::timeout, this, [this] { m_controller->OnTimer(); });
}

// Cancelling here also covers a dialog destroyed without reject; the wait cursor is dropped in
// case the controller left it on.
CFreshetDlg::~CFreshetDlg() {
    m_controller->Cancel();
    SetWaitCursor(false);
}

// m_started keeps a second show from starting the check again; the zero-delay timer lets the show
// finish before OnInitDialog runs.
void CFreshetDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The check starts once the window is up, as a posted message would.
    QTimer::singleShot(0, this, [this] { m_controller->OnInitDialog(); });
}

// Escape, the close box and "取消" all come here, so each one cancels the flows before the dialog
// closes.
void CFreshetDlg::reject() {
    m_controller->Cancel();
    QDialog::reject();
}

void CFreshetDlg::EndOnSignal() {
    m_controller->Cancel();
    // A box's answer must not start anything now that the flows have ended.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == this)
            break;
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    reject();
}

// The menu deletes itself once closed, so repeated right-clicks do not pile up menus owned by the
// dialog.
QMenu* CFreshetDlg::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Q(kAboutMenuText), this, &CFreshetDlg::ShowAbout);
    return menu;
}

void CFreshetDlg::contextMenuEvent(QContextMenuEvent* event) {
    CreateContextMenu()->popup(event->globalPos());
}

void CFreshetDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CFreshetDlg::SetTitle(const std::string& text) {
    setWindowTitle(Q(text));
}

void CFreshetDlg::SetStatusText(const std::string& text) {
    m_status->setText(Q(text));
}

void CFreshetDlg::SetCurrentVersionText(const std::string& text) {
    m_current->setText(Q(text));
}

void CFreshetDlg::SetNewestVersionText(const std::string& text) {
    m_newest->setText(Q(text));
}

void CFreshetDlg::SetInfoText(const std::string& text) {
    m_info->setPlainText(Q(text));
}

// A range of 0 to 0 makes QProgressBar show a busy bar; any other value first restores 0 to 100.
void CFreshetDlg::SetFileBar(int percent) {
    if (percent == kBusy) {
        m_fileBar->setRange(0, 0);
        return;
    }
    m_fileBar->setRange(0, 100);
    m_fileBar->setValue(percent);
}

void CFreshetDlg::SetTotalBar(int percent) {
    m_totalBar->setValue(percent);
}

// Focus moves to the button only when it is enabled, so that Enter acts on it.
void CFreshetDlg::SetActionButton(const std::string& text, bool enabled) {
    m_action->setText(Q(text));
    m_action->setEnabled(enabled);
    if (enabled)
        m_action->setFocus();
}

void CFreshetDlg::StartAnimationTimer(int intervalMs) {
    m_animation.start(intervalMs);
}

void CFreshetDlg::StopAnimationTimer() {
    m_animation.stop();
}

// Qt stacks override cursors, so m_waitCursor keeps at most one pushed by this dialog and makes
// each restore match a set.
void CFreshetDlg::SetWaitCursor(bool on) {
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// IDOK becomes Accepted; every other result becomes Rejected.
void CFreshetDlg::EndDialog(int result) {
    done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace kpx::freshet
