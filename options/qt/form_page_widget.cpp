// The shared window pattern of the options pages.
#include "options/qt/form_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "options/qt/popup_width.h"
#include "options/qt/updown_page_widget.h"

namespace kpx {

// Supplies the shared build-and-sync scheme of the options page windows. SetLogic puts a
// SyncingRelay between the base window and the page's logic, so every box that is typed in or left
// also runs Sync. Each control helper connects its signal through Handle, which runs the handler
// and then Sync. Handle does nothing while an exchange is in progress, so control updates made by
// Sync or ShowRadio do not feed back into the logic. Labels and group frames are not widgets: they
// are recorded and painted before the base paints.
QString PageText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string PageUtf8(const QString& text) {
    return text.toStdString();
}

namespace {

// Hands the window's box calls to the page's logic and has the window show the logic's state
// after each, since a box check may change more than the box (a list entry, a spin).
class SyncingRelay : public COptionPage {
public:
    SyncingRelay(OptionPageHost& host, COptionPage& logic, std::function<void()> after)
        : COptionPage(host), m_logic(logic), m_after(std::move(after)) {}

    // Calls that are not overridden here run COptionPage's own behaviour on the relay, not the
    // logic's.
    void OnInitDialog() override { m_logic.OnInitDialog(); }
    void OnBoxTyped(int id, std::string_view text) override {
        m_logic.OnBoxTyped(id, text);
        m_after();
    }
    BoxLeave OnLeaveBox(int id, std::string_view text) override {
        // The verdict is taken first and returned unchanged, after Sync has shown the logic's
        // state following the leave.
        const BoxLeave verdict = m_logic.OnLeaveBox(id, text);
        m_after();
        return verdict;
    }

private:
    COptionPage& m_logic;
    std::function<void()> m_after;
};

} // namespace

FormPageWidget::FormPageWidget(OptionPageHost& host, QWidget* parent)
    : OptionPageWidget(host, parent) {}

FormPageWidget::~FormPageWidget() {
    // The relay goes before the base, which would tell it of its end.
    SetPage(nullptr);
}

void FormPageWidget::SetLogic(COptionPage* logic) {
    // The relay's callback captures this window, so it runs the derived class's Sync override.
    m_relay = std::make_unique<SyncingRelay>(Host(), *logic, [this] { Sync(); });
    SetPage(m_relay.get());
    logic->SetWindow(this);
}

void FormPageWidget::InitPage() {
    OptionPageWidget::InitPage();
    Sync();
}

// Signals raised while Sync or ShowRadio set controls arrive during an exchange and are dropped,
// so changes made by code are never taken as clicks.
void FormPageWidget::Handle(const std::function<void()>& handler) {
    if (Exchange().IsExchanging())
        return;
    handler();
    Sync();
}

void FormPageWidget::Label(const char* text, int x, int y, int width, int height) {
    const Rect r = DluRect(x, y, width, height);
    m_statics.AddText(QString::fromUtf8(text), QRect(r.left, r.top, r.Width(), r.Height()));
}

void FormPageWidget::Group(const QString& title, int x, int y, int width, int height) {
    const Rect r = DluRect(x, y, width, height);
    m_statics.AddGroup(title, QRect(r.left, r.top, r.Width(), r.Height()));
}

void FormPageWidget::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        m_statics.Paint(*this, painter, event->rect());
    }
    OptionPageWidget::paintEvent(event);
}

QLineEdit* FormPageWidget::BoxEdit(int id, int x, int y, int width, int height, bool numeric) {
    auto* edit = Place(new QLineEdit(this), id, x, y, width, height);
    if (numeric)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddBox(id, edit);
    return edit;
}

PageUpDown* FormPageWidget::UpDown(int id, QLineEdit* buddy, int min, int max,
                                   const std::function<void(int)>& onStep) {
    auto* spin = new PageUpDown(this);
    const QRect box = buddy->geometry();
    // The spin takes DluX(10) pixels off the edit's right side and occupies exactly those pixels,
    // so the pair fills the edit's original box.
    const int width = DluX(10);
    buddy->setGeometry(box.x(), box.y(), box.width() - width, box.height());
    PlaceWidget(spin, id,
                Rect{box.right() + 1 - width, box.y(), box.right() + 1, box.bottom() + 1});
    spin->SetBuddy(buddy);
    spin->SetRange(min, max);
    connect(spin, &PageUpDown::stepped, this,
            [this, onStep](int step) { Handle([&] { onStep(step); }); });
    return spin;
}

QCheckBox* FormPageWidget::Check(int id, const char* text, int x, int y, int width,
                                 const std::function<void(bool)>& onClick, int height) {
    auto* check = Place(new QCheckBox(QString::fromUtf8(text), this), id, x, y, width, height);
    connect(check, &QCheckBox::clicked, this,
            [this, onClick](bool checked) { Handle([&] { onClick(checked); }); });
    return check;
}

void FormPageWidget::RadioGroup(std::initializer_list<std::pair<int, const char*>> buttons,
                                std::initializer_list<DluBox> places,
                                const std::function<void(int)>& onClick) {
    // The group is known by its first button's id, which Radios and ShowRadio look up. places must
    // hold at least as many entries as buttons.
    Radio group{buttons.begin()->first, {}};
    auto place = places.begin();
    int index = 0;
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), this);
        // Exclusive by hand, so that a stored value no radio shows can show none.
        radio->setAutoExclusive(false);
        PlaceWidget(radio, id, DluRect(place->x, place->y, place->width, place->height));
        ++place;
        group.buttons.push_back(radio);
        // Each radio captures its index within the group. With auto-exclusion off, ShowRadio
        // re-checks the clicked radio and unchecks the others before the handler runs.
        connect(radio, &QRadioButton::clicked, this, [this, index, onClick, first = group.firstId] {
            // A click on the checked radio keeps it checked.
            ShowRadio(first, index);
            Handle([&] { onClick(index); });
        });
        ++index;
    }
    m_radios.push_back(std::move(group));
}

const std::vector<QRadioButton*>& FormPageWidget::Radios(int firstId) const {
    // An unknown firstId gives an empty list, so ShowRadio on a group never built does nothing,
    // and an index such as -1 unchecks every radio.
    static const std::vector<QRadioButton*> none;
    for (const Radio& r : m_radios)
        if (r.firstId == firstId)
            return r.buttons;
    return none;
}

void FormPageWidget::ShowRadio(int firstId, int index) {
    ExchangeGuard guard(Exchange());
    const auto& buttons = Radios(firstId);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(static_cast<int>(i) == index);
}

QComboBox* FormPageWidget::List(int id, const std::vector<std::string>& entries, int x, int y,
                                int width, const std::function<void(int)>& onChoose, int height) {
    auto* list = Place(new QComboBox(this), id, x, y, width, height);
    for (const std::string& e : entries)
        list->addItem(PageText(e));
    list->setMaxVisibleItems(12);
    // As wide as its longest entry: a chosen entry cut short no longer says what it is.
    if (const int needed = list->sizeHint().width(); needed > list->width())
        list->resize(needed, list->height());
    FitPopupToEntries(list);
    connect(list, &QComboBox::activated, this,
            [this, onChoose](int index) { Handle([&] { onChoose(index); }); });
    return list;
}

void FormPageWidget::ShowList(QComboBox* list, int index) {
    ExchangeGuard guard(Exchange());
    // As with the radios, an out-of-range index clears the selection rather than showing another
    // entry.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QPushButton* FormPageWidget::Button(int id, const char* text, int x, int y, int width, int height,
                                    const std::function<void()>& onClick) {
    auto* button = Place(new QPushButton(QString::fromUtf8(text), this), id, x, y, width, height);
    // Off, so that the button does not become the dialog's default when it takes focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, onClick] { Handle(onClick); });
    return button;
}

} // namespace kpx
