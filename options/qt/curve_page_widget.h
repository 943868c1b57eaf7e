// The window of the three curve option pages, laid out from their control tables: colour
// buttons, line-style, font and mark-symbol lists, number boxes with their spins, and on
// "曲线样式" the point-fill radios.
#pragma once

#include <map>
#include <memory>

#include "options/curve_page.h"
#include "options/qt/form_page_widget.h"

class QComboBox;

namespace kpx {

class CColorButton;
class CFontCombo;
class CLineStyleCombo;

class CCurvePageWidget : public FormPageWidget {
    Q_OBJECT

public:
    CCurvePageWidget(OptionPageHost& host, std::unique_ptr<CCurveOptionPage> logic,
                     QWidget* parent = nullptr);
    ~CCurvePageWidget() override;

    CCurveOptionPage& Logic() { return *m_logic; }
    // The font lists are filled first, then the logic opens.
    void InitPage() override;
    void Sync() override;

private:
    void MakeRow(const CurveFieldRow& row, int x, int y);

    std::unique_ptr<CCurveOptionPage> m_logic;
    std::map<int, CColorButton*> m_colors;
    std::map<int, CLineStyleCombo*> m_styles;
    std::map<int, CFontCombo*> m_fonts;
    std::map<int, QComboBox*> m_symbols;
    std::map<int, PageUpDown*> m_spins; // by edit id
};

} // namespace kpx
