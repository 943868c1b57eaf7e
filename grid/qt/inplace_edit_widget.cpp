// The in-place editor's Qt control.
#include "grid/qt/inplace_edit_widget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>

#include "grid/grid_codes.h"
#include "grid/qt/grid_key_map.h"
#include "grid/qt/grid_widget.h"
#include "platform/qt/qt_font_cache.h"

namespace kpx {

namespace {

Qt::Alignment AlignmentFor(unsigned style) {
    if (style & ES_RIGHT) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    if (style & ES_CENTER) {
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

InPlaceEditWidget::InPlaceEditWidget(QWidget* parent, QWidget* focusTarget, EditNoticeSink& owner,
                                     const EditorRequest& request)
    : QLineEdit(parent), m_focusTarget(focusTarget),
      m_logic(*this, owner, request.row, request.col, request.text, request.firstKey, request.id) {
    // The cell text's font: the grid's logical pixels at its resolution, so the height is a
    // pixel height; Qt draws it at the screen's scale as QtDc draws the cells.
    m_font = QtFontFor(request.font, request.font.height, request.font.width, GridWidget::kDpi);
    setFont(m_font->font);
    setFrame(false);
    if (request.style & WS_BORDER) {
        setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px; }"));
    }
    setAlignment(AlignmentFor(request.style));
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Dropped text would skip the character filter; pasted text goes through it.
    setAcceptDrops(false);
    MoveWindow(request.rect);
    show();
    m_logic.Start();
}

InPlaceEditWidget::~InPlaceEditWidget() {
    // Focus moving away while the control is torn down is not an end of the edit.
    m_logic.Abandon();
}

std::string InPlaceEditWidget::GetWindowText() const {
    return text().toStdString();
}

void InPlaceEditWidget::SetWindowText(std::string_view value) {
    setText(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void InPlaceEditWidget::SetSel(int start, int end) {
    const int length = static_cast<int>(text().size());
    if (start < 0) {
        QLineEdit::end(false);
        return;
    }
    const int last = end < 0 ? length : std::min(end, length);
    setSelection(start, last - start);
}

void InPlaceEditWidget::DefaultChar(unsigned ch) {
    if (ch == VK_BACK) {
        backspace();
        return;
    }
    const char32_t c = static_cast<char32_t>(ch);
    insert(QString::fromUcs4(&c, 1));
}

void InPlaceEditWidget::InsertText(std::string_view value) {
    insert(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void InPlaceEditWidget::PasteFrom(QClipboard::Mode mode) {
    if (!isReadOnly()) {
        m_logic.Paste(QGuiApplication::clipboard()->text(mode).toStdString());
    }
}

QMenu* InPlaceEditWidget::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    // Qt's Paste entry: its own caption in the current language, and the Paste shortcut
    // after it where the platform shows shortcuts in menus.
    const QString caption = QLineEdit::tr("&Paste");
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (text == caption || text.startsWith(caption + QLatin1Char('\t')) ||
            (shortcut.size() > 1 && text.endsWith(shortcut))) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { PasteFrom(QClipboard::Clipboard); });
        }
    }
    return menu;
}

int InPlaceEditWidget::TextWidth(std::string_view value) const {
    return qRound(m_font->metrics.horizontalAdvance(
        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
}

Rect InPlaceEditWidget::GetWindowRect() const {
    const QRect g = geometry();
    return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void InPlaceEditWidget::MoveWindow(const Rect& rect) {
    setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

int InPlaceEditWidget::ParentClientRight() const {
    return parentWidget() != nullptr ? parentWidget()->width() : width();
}

void InPlaceEditWidget::TakeFocus() {
    setFocus(Qt::OtherFocusReason);
}

void InPlaceEditWidget::FocusParent() {
    if (m_focusTarget != nullptr) {
        m_focusTarget->setFocus(Qt::OtherFocusReason);
    } else {
        clearFocus();
    }
}

void InPlaceEditWidget::PostClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    QMetaObject::invokeMethod(this, &InPlaceEditWidget::Dispose, Qt::QueuedConnection);
}

void InPlaceEditWidget::Dispose() {
    m_logic.Abandon();
    hide();
    if (m_depth > 0) {
        m_disposeWhenDone = true;
        return;
    }
    delete this;
}

bool InPlaceEditWidget::event(QEvent* e) {
    // Every key goes to the editor, so that the frame's shortcuts never see it.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::DeferredDelete) {
        return QLineEdit::event(e); // deletes this
    }
    ++m_depth;
    const bool handled = QLineEdit::event(e);
    if (--m_depth == 0 && m_disposeWhenDone) {
        m_disposeWhenDone = false;
        deleteLater();
    }
    return handled;
}

void InPlaceEditWidget::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const unsigned vk = VkForQtKey(e->key(), mods);
    if (vk != 0 && m_logic.OnKeyDown(vk, (mods & Qt::ControlModifier) != 0)) {
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    }
    if (mods & Qt::AltModifier) {
        // The system character of an Alt key is swallowed.
        e->accept();
        return;
    }
    if (const unsigned ch = CharForKeyEvent(*e); ch != 0) {
        m_logic.OnChar(ch);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void InPlaceEditWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) {
        const unsigned vk = VkForQtKey(e->key(), e->modifiers());
        if (vk != 0 && m_logic.OnKeyUp(vk)) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(e);
}

void InPlaceEditWidget::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection where the system keeps one.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void InPlaceEditWidget::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void InPlaceEditWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Text from an input method is typed text: it passes the character filter one character
    // at a time. A composition in progress is not shown; only what is committed counts.
    for (const uint ch : e->commitString().toUcs4()) {
        m_logic.OnChar(ch);
    }
    e->accept();
}

void InPlaceEditWidget::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The control's own context menu borrows the focus without ending the edit.
    if (e->reason() == Qt::PopupFocusReason) {
        return;
    }
    m_logic.OnKillFocus();
}

} // namespace kpx
