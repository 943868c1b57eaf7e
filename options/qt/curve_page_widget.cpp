// The window of the curve option pages.
#include "options/qt/curve_page_widget.h"

#include <string_view>

#include <QLineEdit>

#include "options/qt/color_button.h"
#include "options/qt/font_combo.h"
#include "options/qt/line_style_combo.h"
#include "options/qt/mark_font_combo.h"
#include "options/qt/option_page_registry.h"
#include "options/qt/updown_page_widget.h"

namespace kpx {

namespace {

template <typename Page> OptionPageFactory CurveFactory() {
    return [](OptionPageHost& host, QWidget* parent) -> std::unique_ptr<OptionPageWidget> {
        return std::make_unique<CCurvePageWidget>(host, std::make_unique<Page>(host), parent);
    };
}

// Runs at static initialisation. The && chain registers the pages in order, so a false return from
// one skips the later ones.
const bool registered = RegisterOptionPage(kPageCurveSetup, CurveFactory<CCurveSetup>()) &&
                        RegisterOptionPage(kPageCoord, CurveFactory<CCoordPage>()) &&
                        RegisterOptionPage(kPageMark, CurveFactory<CMarkPage>());

// Dialog units each kind of control takes in a group's line: label, then control.
constexpr int kLabelWidth = 20;
// Widths are in dialog units. The return after the switch covers a kind value outside the enum.
int ControlWidth(const CurveFieldRow& row) {
    switch (row.kind) {
    case CurveControlKind::Color:
        return 36;
    case CurveControlKind::LineStyle:
        return 52;
    case CurveControlKind::Font:
        return 100; // "Times New Roman" whole
    case CurveControlKind::MarkSymbol:
        return 44;
    case CurveControlKind::Number:
        return 44;
    }
    return 40;
}
// An empty label takes no space, and a label of more than six bytes gets 36 units. Lengths count
// UTF-8 bytes, so two CJK characters (six bytes) fit the 20-unit width and three do not.
int LabelWidth(const CurveFieldRow& row) {
    if (*row.label == '\0')
        return 0;
    return std::string_view(row.label).size() > 6 ? 36 : kLabelWidth;
}

constexpr int kGroupLeft = 7;
constexpr int kGroupWidth = 241;
constexpr int kLineHeight = 20;
constexpr int kSlotGap = 6;

} // namespace

// Registered pages get their window through a factory. The factory creates the logic and this
// widget around it, and the widget is built from the logic's field table. The constructor walks
// the rows in runs that share a group name and flows each run's label-and-control slots left to
// right, wrapping lines inside one group box. MakeRow creates each control, routes its signal
// through Handle to the logic and records it in a map keyed by control id. Sync reads every mapped
// control's value back from the logic.
CCurvePageWidget::CCurvePageWidget(OptionPageHost& host, std::unique_ptr<CCurveOptionPage> logic,
                                   QWidget* parent)
    : FormPageWidget(host, parent), m_logic(std::move(logic)) {
    SetLogic(m_logic.get());
    const CurvePageTable& table = m_logic->Table();
    // Rows of one group flow in lines across the group box.
    int y = 4;
    std::size_t i = 0;
    const auto rows = table.rows;
    while (i < rows.size()) {
        const char* group = rows[i].group;
        std::size_t end = i;
        while (end < rows.size() && std::string_view(rows[end].group) == group)
            ++end;
        // The point-fill radios go only after the table's last group, and only when the table asks
        // for them.
        const bool radios = table.pointFill && end == rows.size();
        int x = kGroupLeft + 8;
        int line = y + 14;
        int lines = 1;
        for (std::size_t k = i; k < end; ++k) {
            const int width = LabelWidth(rows[k]) + ControlWidth(rows[k]);
            // A slot wraps when it would pass 244 units (7 + 241 - 4). For example, x at 200 with
            // a 20 + 36 slot gives 256, so the slot starts a new line at x 15, 20 units lower.
            if (x + width > kGroupLeft + kGroupWidth - 4) {
                x = kGroupLeft + 8;
                line += kLineHeight;
                ++lines;
            }
            MakeRow(rows[k], x, line);
            x += width + kSlotGap;
        }
        if (radios) {
            RadioGroup({{kPointSolidRadio, "实心"}, {kPointHollowRadio, "空心"}},
                       {{x + 4, line + 1, 34, 10}, {x + 42, line + 1, 34, 10}},
                       [this](int index) { m_logic->OnPointFill(index); });
        }
        // 14 units for the title band plus 20 per line: a two-line group is 54 units tall, and the
        // next group starts 4 units below it.
        const int height = 14 + lines * kLineHeight;
        Group(PageText(group), kGroupLeft, y, kGroupWidth, height);
        y += height + 4;
        i = end;
    }
}

CCurvePageWidget::~CCurvePageWidget() = default;

// Each kind's control goes into its own map under the row id. A repeated id within one kind keeps
// only the last control in that map.
void CCurvePageWidget::MakeRow(const CurveFieldRow& row, int x, int y) {
    const int labelWidth = LabelWidth(row);
    if (labelWidth > 0)
        Label(row.label, x, y + 2, labelWidth);
    const int cx = x + labelWidth;
    const int width = ControlWidth(row);
    const int id = row.id;
    switch (row.kind) {
    case CurveControlKind::Color: {
        auto* button = Place(new CColorButton(this), id, cx, y, width, 14);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, id] { Handle([&] { m_logic->OnColorClicked(id); }); });
        m_colors[id] = button;
        break;
    }
    case CurveControlKind::LineStyle: {
        auto* list = Place(new CLineStyleCombo(this), id, cx, y, width, 14);
        list->AddItems();
        connect(list, &QComboBox::activated, this, [this, id, list] {
            Handle([&] { m_logic->OnListChosen(id, list->GetLineStyle()); });
        });
        m_styles[id] = list;
        break;
    }
    case CurveControlKind::Font: {
        auto* list = Place(new CFontCombo(this), id, cx, y, width, 14);
        connect(list, &QComboBox::activated, this, [this, id, list](int index) {
            Handle([&] { m_logic->OnFaceChosen(id, PageUtf8(list->itemText(index))); });
        });
        m_fonts[id] = list;
        break;
    }
    case CurveControlKind::MarkSymbol: {
        auto* list = Place(new CMarkFontCombo(this), id, cx, y - 5, width, 24);
        list->AddItems();
        connect(list, &QComboBox::activated, this,
                [this, id](int index) { Handle([&] { m_logic->OnListChosen(id, index); }); });
        m_symbols[id] = list;
        break;
    }
    case CurveControlKind::Number: {
        QLineEdit* box = BoxEdit(id, cx, y + 1, width);
        // Spins are keyed by the edit's id, while the step handler is given the row's spin id.
        m_spins[id] = UpDown(row.spinId, box, row.min, row.max,
                             [this, spin = row.spinId](int step) { m_logic->OnSpin(spin, step); });
        break;
    }
    }
}

// The lists are filled before the base InitPage, whose Sync looks the stored faces up in them.
void CCurvePageWidget::InitPage() {
    for (auto& [id, list] : m_fonts)
        list->FillFontList();
    FormPageWidget::InitPage();
}

// The guard marks the updates below as an exchange, so Handle drops the signals they raise.
void CCurvePageWidget::Sync() {
    ExchangeGuard guard(Exchange());
    for (auto& [id, button] : m_colors)
        button->SetColor(m_logic->ButtonColor(id));
    for (auto& [id, list] : m_styles)
        list->SetLineStyle(m_logic->ListValue(id));
    for (auto& [id, list] : m_symbols) {
        const int symbol = m_logic->ListValue(id);
        // An out-of-range symbol, such as -1 or the list's count, shows no selection rather than a
        // wrong entry.
        list->setCurrentIndex(symbol >= 0 && symbol < list->count() ? symbol : -1);
    }
    // The stored face shows whether the list has it or not; a typed name is the control's.
    for (auto& [id, list] : m_fonts) {
        const QString face = PageText(m_logic->Face(id));
        if (!list->hasFocus() && list->currentText() != face) {
            const int index = list->findText(face);
            if (index >= 0)
                list->setCurrentIndex(index);
            else
                list->setEditText(face);
            // A name longer than the box shows its beginning.
            list->lineEdit()->setCursorPosition(0);
        }
    }
    for (auto& [id, spin] : m_spins)
        spin->SetPosition(m_logic->SpinPosition(id));
    if (m_logic->Table().pointFill)
        ShowRadio(kPointSolidRadio, m_logic->PointFillIndex());
}

} // namespace kpx
