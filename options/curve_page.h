// The three curve option pages ("曲线样式", "标题和坐标", "标记和背景"): each edits the
// working GRAPH_SETTINGS through the controls of its table.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "options/curve_page_fields.h"
#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

class CCurveOptionPage : public COptionPage {
public:
    CCurveOptionPage(OptionPageHost& host, const CurvePageTable& table);

    const CurvePageTable& Table() const { return m_table; }

    void OnInitDialog() override;
    // Typing parses, clamps and stores at once; the box keeps what the user typed.
    void OnBoxTyped(int id, std::string_view text) override;
    // Leaving does the same and then shows the clamped, formatted value. Never refused.
    BoxLeave OnLeaveBox(int id, std::string_view text) override;

    // A colour button: the colour dialog on the button's colour; true when a colour was taken.
    bool OnColorClicked(int id);
    // A line-style list's pen style, the mark-symbol list's index, a font list's face.
    void OnListChosen(int id, int value);
    void OnFaceChosen(int id, std::string_view face);
    // A spin by its id; step +1 or -1.
    void OnSpin(int spinId, int step);
    // The "实心" (0) / "空心" (1) radios.
    void OnPointFill(int index);

    // What the controls show.
    COLORREF ButtonColor(int id) const;
    int ListValue(int id) const; // line style or mark symbol: the field
    const std::string& Face(int id) const;
    // The box's text member (the formatted value), by edit id.
    const std::string& BoxMember(int id) const;
    int SpinPosition(int spinOrEditId) const;
    int PointFillIndex() const; // 0 "实心" when "作图点虚实" is 1, else 1

private:
    const CurveFieldRow& RowOf(int id) const;
    void TakeValue(const CurveFieldRow& row, int value);

    GRAPH_SETTINGS& Graph() const { return Host().GetGraphSettings(); }

    const CurvePageTable& m_table;
    std::map<int, std::string> m_members; // by edit id
    std::map<int, int> m_positions;       // by edit id
    PageBoxTexts m_boxes;
};

class CCurveSetup : public CCurveOptionPage {
public:
    explicit CCurveSetup(OptionPageHost& host) : CCurveOptionPage(host, CurveSetupTable()) {}
};

class CCoordPage : public CCurveOptionPage {
public:
    explicit CCoordPage(OptionPageHost& host) : CCurveOptionPage(host, CoordPageTable()) {}
};

class CMarkPage : public CCurveOptionPage {
public:
    explicit CMarkPage(OptionPageHost& host) : CCurveOptionPage(host, MarkPageTable()) {}
};

} // namespace kpx
