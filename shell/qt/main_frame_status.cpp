// Status bar panes and the lock indicators fed by every key event of the program.
#include "shell/qt/main_frame_status.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <algorithm>

#include "curves/curve_texts.h"
#include "curves/log_axes.h"

namespace kpx {

namespace {

// Width floor is the widest text's advance plus 8 pixels, so an indicator keeps its size while
// blank; an empty widest sets no minimum.
QLabel* NewPane(QWidget* parent, const QString& widest) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    if (!widest.isEmpty()) {
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
    }
    return label;
}

// Only Caps Lock and Num Lock get their own values; every other key still reaches
// LockStateAfterKey as kOtherKey.
LockKey LockKeyOf(int key) {
    switch (key) {
    case Qt::Key_CapsLock:
        return kCapsLockKey;
    case Qt::Key_NumLock:
        return kNumLockKey;
    default:
        return kOtherKey;
    }
}

} // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("status_bar_%1").arg(kStatusBarId));
    m_readout = NewPane(this, {});
    m_readout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SizeReadoutPane();
    m_caps = NewPane(this, QStringLiteral("大写"));
    m_num = NewPane(this, QStringLiteral("数字"));
    addPermanentWidget(m_readout);
    addPermanentWidget(m_caps);
    addPermanentWidget(m_num);
    // Both indicators start blank, and stay so until the first key event updates the locks.
    SetLocks({});
    // Filtering the application rather than this bar lets the indicators see key events sent to
    // any widget; the destructor removes the filter.
    qApp->installEventFilter(this);
}

MainStatusBar::~MainStatusBar() {
    qApp->removeEventFilter(this);
}

QStringList MainStatusBar::WidestReadouts() {
    // Loads to 10000 and settlements to 100 mm; minutes as far.
    QStringList texts;
    for (const std::string& text :
         {LoadReadout(10000, 100.0, false), LoadReadout(10000, 100.0, true),
          LoadReadout(-10000, -100.0, true), TimeReadout(10000, 100.0)}) {
        texts << QString::fromStdString(text);
    }
    return texts;
}

void MainStatusBar::SizeReadoutPane() {
    // The font's width at this scale decides; 100 pixels stay the least.
    const QFontMetrics metrics = m_readout->fontMetrics();
    int widest = 0;
    for (const QString& text : WidestReadouts()) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const int chrome = 2 * (m_readout->frameWidth() + m_readout->margin()) +
                       m_readout->contentsMargins().left() + m_readout->contentsMargins().right();
    m_readout->setFixedWidth(
        std::max(kReadoutPaneWidth, widest + chrome + metrics.averageCharWidth()));
}

void MainStatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    // A new font or style changes the text metrics, so the width is worked out again after the
    // base class has handled the change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        SizeReadoutPane();
    }
}

void MainStatusBar::SetPaneText(int pane, std::string_view text) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Pane numbers other than 0 and 1 are ignored; pane 0 is the bar's temporary message area.
    if (pane == 0) {
        showMessage(qtext);
    } else if (pane == 1) {
        m_readout->setText(qtext);
    }
}

QString MainStatusBar::PaneText(int pane) const {
    switch (pane) {
    case 0:
        return currentMessage();
    case 1:
        return m_readout->text();
    // The indicators' texts are empty while their locks are off.
    case 2:
        return m_caps->text();
    case 3:
        return m_num->text();
    default:
        return {};
    }
}

void MainStatusBar::SetLocks(LockState locks) {
    m_locks = locks;
    // An indicator shows its text while its lock is on, as the framework's panes do.
    m_caps->setText(locks.caps ? QStringLiteral("大写") : QString());
    m_num->setText(locks.num ? QStringLiteral("数字") : QString());
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Every event other than a key press or release goes straight to the base class.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QStatusBar::eventFilter(watched, event);
    }
    // A key passes each parent on its way up; it is read once, at the widget it went to.
    QWidget* target = QApplication::focusWidget();
    const bool first = target != nullptr
                           ? watched == target
                           : watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    if (first) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Releases and auto-repeated presses both count as not pressed.
        const bool press = type == QEvent::KeyPress && !key->isAutoRepeat();
        const bool native = key->nativeScanCode() != 0;
        SetLocks(LockStateAfterKey(m_locks, LockKeyOf(key->key()), press, native,
                                   key->nativeModifiers()));
    }
    // Key events are always passed on as well, so this filter never consumes them.
    return QStatusBar::eventFilter(watched, event);
}

} // namespace kpx
