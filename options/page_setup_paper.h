// The "纸张" page: paper size from the list or typed in millimetres, and the orientation.
#pragma once

#include <string_view>

#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

class CPaperPage : public COptionPage {
public:
    static constexpr int kSizeList = 1133;
    static constexpr int kWidthBox = 1134;
    static constexpr int kHeightBox = 1135;
    static constexpr int kPortraitRadio = 1056;
    static constexpr int kLandscapeRadio = 1057;
    static constexpr int kPortraitPicture = 1136;
    static constexpr int kLandscapePicture = 1137;
    static constexpr int kMinMm = 50;
    static constexpr int kMaxMm = 500;

    explicit CPaperPage(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    void OnBoxTyped(int id, std::string_view text) override { m_boxes.Typed(id, text); }
    // Width, then height, each 50..500 mm: both accepted make a custom size and Apply.
    BoxLeave OnLeaveBox(int id, std::string_view text) override;
    void OnSizeChosen(int entry);
    // 0 "纵向", 1 "横向".
    void OnOrientation(int index);

    int SizeEntry() const { return m_entry; }
    int WidthMm() const { return m_width; }
    int HeightMm() const { return m_height; }
    // The radio index, which a stored value outside 0 and 1 leaves unshown.
    int Orientation() const { return m_orientation; }
    bool ShowsPortraitPicture() const { return m_orientation != 1; }

private:
    void WriteBoxes();
    void Apply();

    int m_entry = -1;
    int m_width = 0;
    int m_height = 0;
    int m_orientation = -1;
    PageBoxTexts m_boxes;
};

} // namespace kpx
