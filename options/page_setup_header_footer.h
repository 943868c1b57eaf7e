// The "页眉页脚" page: whether the header and the footer print, and their texts.
#pragma once

#include <string_view>

#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

class CHeaderFooterPage : public COptionPage {
public:
    static constexpr int kHeaderCheck = 1173;
    static constexpr int kFooterCheck = 1174;
    static constexpr int kHeaderBox = 1171;
    static constexpr int kFooterBox = 1172;

    explicit CHeaderFooterPage(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    void OnBoxTyped(int id, std::string_view text) override { m_boxes.Typed(id, text); }
    // Either box left: both texts reach the record.
    BoxLeave OnLeaveBox(int id, std::string_view text) override;
    // Either check: both flags reach the record; the texts stay as they are.
    void OnCheck(int id, bool checked);

    bool PrintsHeader() const { return m_header != 0; }
    bool PrintsFooter() const { return m_footer != 0; }

private:
    int m_header = 0;
    int m_footer = 0;
    PageBoxTexts m_boxes;
};

} // namespace kpx
