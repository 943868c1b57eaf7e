// The options pages' window base.
#include "options/qt/option_page_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

// Property name that SetSkipsBoxChecks sets to true on a widget. eventFilter reads it on the
// widget that has the focus after a box's FocusOut, and moving onto such a widget runs no leave
// check.
constexpr char kSkipsBoxChecks[] = "kpxSkipsBoxChecks";

// Converts by explicit length, so the view does not need to be null-terminated.
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The page starts hidden and is placed and sized on kPageAreaRect in its parent's coordinates. The
// 12-pixel font set here is inherited by every control the subclass makes later.
OptionPageWidget::OptionPageWidget(OptionPageHost& host, QWidget* parent)
    : QWidget(parent), m_host(host) {
    setAttribute(Qt::WA_StyledBackground, false);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(12);
    setFont(font);
    setGeometry(kPageAreaRect.left, kPageAreaRect.top, kPageAreaRect.Width(),
                kPageAreaRect.Height());
    hide();
}

// The logic is the subclass's member and is gone by now.
OptionPageWidget::~OptionPageWidget() = default;

void OptionPageWidget::SetSkipsBoxChecks(QWidget* widget) {
    widget->setProperty(kSkipsBoxChecks, true);
}

// The window does not own the logic. Once set, the logic reaches back through this window for
// SetBoxText and RedrawPreview. A null page leaves the window without logic, and InitPage,
// LeaveBox and typing then do nothing.
void OptionPageWidget::SetPage(COptionPage* page) {
    m_page = page;
    if (m_page != nullptr) {
        m_page->SetWindow(this);
    }
}

void OptionPageWidget::InitPage() {
    if (m_page != nullptr) {
        m_page->OnInitDialog();
    }
}

// Only a positive id is named and entered in m_controls, so Control finds only those controls.
// Placing a second control under the same id replaces the first in the map. A control destroyed
// later reads as null through its QPointer.
void OptionPageWidget::PlaceWidget(QWidget* widget, int id, const Rect& pixels) {
    widget->setGeometry(pixels.left, pixels.top, pixels.Width(), pixels.Height());
    if (id > 0) {
        widget->setObjectName(QString::number(id));
        m_controls[id] = widget;
    }
}

QWidget* OptionPageWidget::Control(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.data();
}

void OptionPageWidget::AddBox(int id, QLineEdit* edit) {
    BindBox(id, edit, edit);
}

void OptionPageWidget::AddBox(int id, QComboBox* editableList) {
    editableList->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list as a new entry.
    editableList->setInsertPolicy(QComboBox::NoInsert);
    // The list holds the focus for its edit (its focus proxy).
    BindBox(id, editableList, editableList->lineEdit());
}

// A null edit binds nothing. The filter watches the focus holder for FocusOut. The connection uses
// textEdited, which fires on typing but not on setText, so program writes never reach OnBoxTyped.
void OptionPageWidget::BindBox(int id, QWidget* focusHolder, QLineEdit* edit) {
    if (edit == nullptr) {
        return;
    }
    m_boxes[id] = BoundBox{focusHolder, edit};
    focusHolder->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        if (m_exchange.IsExchanging() || m_page == nullptr) {
            return;
        }
        m_page->OnBoxTyped(id, text.toStdString());
    });
}

QLineEdit* OptionPageWidget::Box(int id) const {
    const auto it = m_boxes.find(id);
    return it == m_boxes.end() ? nullptr : it->second.edit.data();
}

// Searches every bound box and matches either its holder or its edit, so a FocusOut on a combo and
// a focus widget that is the combo's inner edit both give its id. 0 means no box, so a box bound
// under id 0 is never found here.
int OptionPageWidget::BoxIdOf(const QObject* object) const {
    if (object == nullptr) {
        return 0;
    }
    for (const auto& [id, box] : m_boxes) {
        if (box.focusHolder.data() == object || box.edit.data() == object) {
            return id;
        }
    }
    return 0;
}

void OptionPageWidget::SetBoxText(int id, std::string_view text) {
    QLineEdit* box = Box(id);
    if (box == nullptr) {
        return;
    }
    const QString value = ToQt(text);
    // Equal text is not rewritten, which leaves the cursor and selection where they are.
    if (box->text() == value) {
        return;
    }
    // The guard marks the write as the page's own for as long as setText runs.
    ExchangeGuard guard(m_exchange);
    box->setText(value);
}

void OptionPageWidget::FocusBox(int id) {
    QLineEdit* box = Box(id);
    if (box == nullptr) {
        return;
    }
    // The scope covers the focus change. eventFilter and CommitFocusedBox start no check while
    // m_host.BoxChecks().IsChecking() holds.
    BoxCheckScope scope(m_host.BoxChecks());
    FocusHolder(id)->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // Called from the focus-out of a box left by Tab or a click, the edit deselects once the
    // filter returns: select again on the next turn of the event loop.
    QTimer::singleShot(0, box, [box] {
        // The timer's context is box, so the call is dropped if the box is destroyed first. It
        // reselects only if the box still has the focus.
        if (box->hasFocus())
            box->selectAll();
    });
}

QWidget* OptionPageWidget::FocusHolder(int id) const {
    const auto it = m_boxes.find(id);
    if (it == m_boxes.end()) {
        return nullptr;
    }
    // Falls back to the edit once the holder has been destroyed.
    return it->second.focusHolder ? it->second.focusHolder.data() : it->second.edit.data();
}

void OptionPageWidget::RedrawPreview() {
    if (m_showsPreview) {
        const Rect area = PreviewAreaInPage();
        update(area.left, area.top, area.Width(), area.Height());
    }
}

// Having no logic or no bound box counts as accepted. On a refusal, if the verdict names box 7 and
// 7 is not bound here, the focus returns to box id instead.
bool OptionPageWidget::LeaveBox(int id) {
    if (m_page == nullptr) {
        return true;
    }
    QLineEdit* box = Box(id);
    if (box == nullptr) {
        return true;
    }
    BoxCheckScope scope(m_host.BoxChecks());
    const BoxLeave verdict = m_page->OnLeaveBox(id, box->text().toStdString());
    if (verdict) {
        return true;
    }
    FocusBox(Box(verdict.FocusBox()) != nullptr ? verdict.FocusBox() : id);
    return false;
}

bool OptionPageWidget::CommitFocusedBox() {
    // While a check is running, OK is refused outright rather than committed.
    if (m_host.BoxChecks().IsChecking()) {
        return false;
    }
    const int id = BoxIdOf(QApplication::focusWidget());
    // When the focus is on no box of this page, BoxIdOf gives 0 and the result is true.
    return id == 0 || LeaveBox(id);
}

// Never consumes the event, so the box still handles its own FocusOut. The IsChecking test also
// stops the focus change made by LeaveBox's FocusBox from starting a second check.
bool OptionPageWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        const Qt::FocusReason reason = focus->reason();
        // A message box, a dropped list or another window taking the focus is no leaving.
        const bool leaving =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // The widget Qt reports as focused when the FocusOut arrives, that is, where the focus is
        // going.
        const QWidget* next = QApplication::focusWidget();
        const bool skipped = next != nullptr && next->property(kSkipsBoxChecks).toBool();
        const int id = BoxIdOf(watched);
        if (leaving && !skipped && id != 0 && !m_host.BoxChecks().IsChecking()) {
            LeaveBox(id);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Paints nothing but the thumbnail. The host draws it through a Dc made with the dirty rectangle.
void OptionPageWidget::paintEvent(QPaintEvent* event) {
    if (!m_showsPreview) {
        return;
    }
    QPainter painter(this);
    QtDc dc(painter, event->rect());
    m_host.DrawPagePreview(dc, PreviewAreaInPage());
}

} // namespace kpx
