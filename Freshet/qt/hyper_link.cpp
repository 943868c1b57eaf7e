// The hyperlink control on a QLabel.
#include "Freshet/qt/hyper_link.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/prompt.h"
#include "platform/qt/qt_prompt.h"

namespace kpx::freshet {

namespace {

// ColorRef keeps red in the low byte, then green, then blue: 0x00FF8000 gives red 0x00, green 0x80
// and blue 0xFF.
QColor ToQColor(ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// By default the address goes to the desktop's handler; SetOpener can replace that, for example in
// tests.
CHyperLink::CHyperLink(QWidget* parent)
    : QLabel(parent), m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    // Plain text, so an address is never read as markup.
    setTextFormat(Qt::PlainText);
    // Reached by Tab like any other control of the dialog.
    setFocusPolicy(Qt::StrongFocus);
}

// Before PreSubclassWindow the target is only stored; afterwards it also refits the control and
// updates the tip.
void CHyperLink::SetLinkTarget(const QString& target) {
    m_target = target;
    if (m_subclassed) {
        FitToText();
        setToolTip(m_target);
    }
}

// An empty target takes the label's text, and an empty text takes the target; underline, hand
// cursor, tip, colour and size then follow from them.
void CHyperLink::PreSubclassWindow() {
    m_subclassed = true;
    if (m_target.isEmpty())
        m_target = text();
    if (text().isEmpty())
        setText(m_target);
    QFont f = font();
    f.setUnderline(m_underline);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_target);
    ApplyColour();
    FitToText();
}

// Horizontal centring wins over right alignment; left alignment adds no bit, and SS_NOTIFY is
// always set.
unsigned CHyperLink::StaticStyle() const {
    unsigned style = SS_NOTIFY;
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignHCenter)
        style |= SS_CENTER;
    else if (a & Qt::AlignRight)
        style |= SS_RIGHT;
    if (a & Qt::AlignVCenter)
        style |= SS_CENTERIMAGE;
    return style;
}

// The geometry is turned into edges for FitLinkToText and back: for x 10, width 250, right is 260,
// and a fitted right of 120 gives a width of 110.
void CHyperLink::FitToText() {
    if (!m_fitToText)
        return;
    const QFontMetrics fm(font());
    const QSize text = fm.size(Qt::TextSingleLine, this->text());
    const QRect g = geometry();
    const LinkRect fitted =
        FitLinkToText({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, text.width(),
                      text.height(), StaticStyle());
    setGeometry(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
}

QColor CHyperLink::CurrentColour() const {
    return ToQColor(
        LinkTextColour(m_hovering, m_visited, m_linkColour, m_visitedColour, m_hoverColour));
}

void CHyperLink::ApplyColour() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, CurrentColour());
    setPalette(p);
    update();
}

// Nothing changes when the state is the same; otherwise the colour is applied and the control
// repainted at once.
void CHyperLink::SetHovering(bool on) {
    if (m_hovering == on)
        return;
    m_hovering = on;
    ApplyColour();
    repaint();
}

void CHyperLink::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    SetHovering(true);
}

void CHyperLink::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    SetHovering(false);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release counts only inside the control, so pressing and then dragging off does not open
    // the link.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Any modifier except the keypad one passes the key to QLabel; the keypad Enter carries
        // KeypadModifier and still opens.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        OnClicked();
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

// QLabel draws no focus frame, so one is drawn over it while the link has focus, as Tab can reach
// it.
void CHyperLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// A target refused by IsOpenableLinkTarget never reaches the opener; the rest is parsed strictly
// and reported as opened or as having no handler.
int CHyperLink::OpenLink(const QString& target) {
    if (!IsOpenableLinkTarget(target.toStdString()))
        return kLinkRefused;
    return m_opener(QUrl(target, QUrl::StrictMode)) ? kLinkOpened : kLinkNoHandler;
}

void CHyperLink::OnClicked() {
    const int r = OpenLink(m_target);
    // A result above 32 marks the link as visited and recolours it. Any other result beeps and
    // shows a box through the set prompt, or through one on the window when none is set.
    if (r > 32) {
        m_visited = true;
        ApplyColour();
        return;
    }
    QtPrompt fallback(window());
    Prompt& prompt = m_prompt ? *m_prompt : fallback;
    prompt.Beep(MB_ICONEXCLAMATION);
    prompt.MessageBox(HyperLinkErrorMessage(r), "", MB_ICONEXCLAMATION);
}

} // namespace kpx::freshet
