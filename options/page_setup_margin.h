// The "页边距" page: four margins and the table row height, in whole millimetres.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

class CMarginPage : public COptionPage {
public:
    enum Field { kTop, kBottom, kLeft, kRight, kRow, kFieldCount };
    static constexpr std::array<int, kFieldCount> kBoxes = {1140, 1141, 1142, 1143, 1144};
    static constexpr std::array<int, kFieldCount> kSpins = {1091, 1092, 1088, 1094, 1095};
    static constexpr int kMarginMin = 8;
    static constexpr int kMarginMax = 50;
    static constexpr int kRowMin = 4;
    static constexpr int kRowMax = 20;

    explicit CMarginPage(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    void OnBoxTyped(int id, std::string_view text) override { m_boxes.Typed(id, text); }
    // A margin box checks the four margins in order; the row box itself.
    BoxLeave OnLeaveBox(int id, std::string_view text) override;
    // The value in the spin's own box plus the step, clamped; only that field changes.
    void OnSpin(int spinId, int step);

    int Member(Field f) const { return m_members[f]; }
    int SpinPosition(Field f) const { return m_positions[f]; }
    static int FieldOfId(int boxOrSpinId);

private:
    static int Min(int f) { return f == kRow ? kRowMin : kMarginMin; }
    static int Max(int f) { return f == kRow ? kRowMax : kMarginMax; }
    static int& RecordField(PAGE_SETUP& p, int f);
    void ApplyField(int f);
    void ApplyAll();
    // The margins must leave the paper a text block: refused, the box to mend and its message
    // told, when a pair of them reaches the paper's width or height.
    std::optional<int> RoomRefusal(int leftField, const std::array<int, 4>& margins);

    std::array<int, kFieldCount> m_members{};
    std::array<int, kFieldCount> m_positions{};
    PageBoxTexts m_boxes;
};

} // namespace kpx
