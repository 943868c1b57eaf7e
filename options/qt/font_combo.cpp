// The font list.
#include "options/qt/font_combo.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <memory>

#include "options/owner_draw.h"
#include "options/qt/owner_draw_delegate.h"
#include "options/qt/popup_width.h"
#include "options/qt/tip_wnd.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

constexpr int kFontItemHeight = 18;

QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent) {
    // Editable through its own edit: setEditable would also make the dropped list's window
    // now, which showPopup makes when the list first drops.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed names stay as typed: no completion into a listed face's letter case.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &CFontCombo::OnTimer);
}

CFontCombo::~CFontCombo() = default;

int CFontCombo::MarkImage(const std::string& face) const {
    const int flags = m_map.FlagsOf(face);
    if (flags == CFontObj::kTrueType) {
        return 1;
    }
    return flags == CFontObj::kPrinter ? 0 : -1;
}

std::vector<EnumeratedFace> CFontCombo::ScreenFaces() {
    std::vector<EnumeratedFace> faces;
    const QStringList families = QFontDatabase::families();
    faces.reserve(static_cast<std::size_t>(families.size()));
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family)) {
            continue;
        }
        const bool scalable = QFontDatabase::isScalable(family);
        faces.push_back({family.toStdString(), !scalable, scalable});
    }
    return faces;
}

void CFontCombo::FillFontList() {
    // Every box of a dialog lists the same faces: the enumeration is ordered once for as long
    // as the installed families stay the same. No printer lists device fonts on this platform.
    struct Cache {
        QStringList families;
        FontMap map;
        std::vector<std::string> names;
    };
    static Cache cache;
    const QStringList families = QFontDatabase::families();
    if (cache.names.empty() || families != cache.families) {
        cache.map = EnumFonts(ScreenFaces(), true, {});
        cache.names = OrderFontNames(cache.map);
        cache.families = families;
    }
    Fill(cache.map, cache.names);
}

void CFontCombo::FillFontList(const std::vector<EnumeratedFace>& screen, bool screenOk,
                              const std::vector<EnumeratedFace>& printer) {
    FontMap map = EnumFonts(screen, screenOk, printer);
    std::vector<std::string> names = OrderFontNames(map);
    Fill(std::move(map), std::move(names));
}

void CFontCombo::Fill(FontMap map, std::vector<std::string> names) {
    m_tip = std::make_unique<CTipWnd>();
    m_tip->Create(this);
    m_map = std::move(map);
    m_names = std::move(names);
    QStringList items;
    items.reserve(static_cast<qsizetype>(m_names.size()));
    for (const std::string& name : m_names) {
        items << ToQt(name);
    }
    clear();
    addItems(items);
    m_timer.start();
}

void CFontCombo::OnTimer() {
    if (!m_tip || !m_delegate) {
        return; // the list has never dropped
    }
    QAbstractItemView* list = view();
    if (list == nullptr || !list->isVisible()) {
        return;
    }
    const QModelIndex index = list->currentIndex();
    if (!index.isValid()) {
        return;
    }
    QRect item = list->visualRect(index);
    item.moveTopLeft(list->viewport()->mapToGlobal(item.topLeft()));
    const QWidget* popup = list->window();
    const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const Point at = TipOrigin(ToRect(popupRect), ToRect(item));
    m_tip->ShowTip(at.x, at.y, itemText(index.row()).toStdString());
}

void CFontCombo::OnSetFocus() {
    m_remembered = currentText().toStdString();
}

void CFontCombo::ValidateText() {
    const int index = currentIndex();
    const QString text = currentText();
    const bool selected = index >= 0 && itemText(index) == text;
    const std::string kept = ValidateFontText(text.toStdString(), selected, m_names, m_remembered);
    if (kept != text.toStdString()) {
        setEditText(ToQt(kept));
    }
}

void CFontCombo::showPopup() {
    // The list is made only when it first drops.
    if (!m_delegate) {
        m_delegate = true;
        // As setEditable leaves an editable list's popup: scrolled when it is longer.
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this))
            view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setItemDelegate(new OwnerDrawDelegate(
            kFontItemHeight,
            [this](Dc& dc, const DrawItemInfo& item) {
                const std::string face = itemText(item.index).toStdString();
                DrawFontItem(dc, item, face, MarkImage(face), GetSysColor(COLOR_WINDOW));
            },
            this));
    }
    // Wider than the box where a face's name needs it.
    const std::unique_ptr<Dc> measure = QtDc::CreateImageDc(1, 1);
    FitPopupToEntries(this, [&measure](const QString& face) {
        return FontItemWidth(*measure, face.toStdString());
    });
    QComboBox::showPopup();
}

void CFontCombo::hidePopup() {
    QComboBox::hidePopup();
    ValidateText();
    if (m_tip) {
        m_tip->hide();
    }
}

void CFontCombo::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Back from the dropped list, or back in a window left with the focus here: the box was
    // never left, so its remembered text stays.
    const bool returning = reason == Qt::PopupFocusReason ||
                           (reason == Qt::ActiveWindowFocusReason && m_leftWithWindow);
    m_leftWithWindow = false;
    if (!returning) {
        OnSetFocus();
    }
}

void CFontCombo::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason) {
        m_leftWithWindow = true;
    } else if (reason != Qt::PopupFocusReason) {
        ValidateText();
    }
    QComboBox::focusOutEvent(event);
}

} // namespace kpx
