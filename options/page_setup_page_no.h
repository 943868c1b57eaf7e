// The "页码" page: which pages get a number, its format and place, the first page and the
// total that format 4 prints.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

inline constexpr std::array<const char*, 4> kPageNumberModeTexts = {
    "全部打印", "全部不打印", "仅表格部分打印页码", "仅曲线部分打印页码"};
inline constexpr std::array<const char*, 5> kPageNumberFormatTexts = {
    ". 1 .", "- 1 -", "  1", "第 1 页", "第 1 页  共 1 页 "};
inline constexpr std::array<const char*, 6> kPageNumberPositionTexts = {
    "底部靠右", "底部靠左", "底部居中", "顶部靠右", "顶部靠左", "顶部居中"};

class CPageNoPage : public COptionPage {
public:
    static constexpr int kModeRadio = 1056; // 1056 to 1059
    static constexpr int kFormatList = 1146;
    static constexpr int kPositionList = 1148;
    static constexpr int kFirstBox = 1147;
    static constexpr int kTotalBox = 1149;
    static constexpr int kFirstSpin = 1091;
    static constexpr int kTotalSpin = 1092;
    static constexpr int kMin = 1;
    static constexpr int kMax = 200;
    static constexpr int kTotalFormat = 4;

    explicit CPageNoPage(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    // Typing moves the box's spin to a number in range; nothing reaches the record.
    void OnBoxTyped(int id, std::string_view text) override;
    BoxLeave OnLeaveBox(int id, std::string_view text) override;
    void OnFormatChosen(int index);
    void OnPositionChosen(int index);
    void OnModeChosen(int index);
    void OnSpin(int spinId, int step);

    // Radio and list indexes; a stored value no control shows is kept, and shows nothing.
    int Mode() const { return m_mode; }
    int Format() const { return m_format; }
    int Position() const { return m_position; }
    int FirstPage() const { return m_first; }
    int TotalPages() const { return m_total; }
    int SpinPosition(int spinId) const { return spinId == kFirstSpin ? m_firstPos : m_totalPos; }
    bool TotalEnabled() const { return m_format == kTotalFormat; }

private:
    void Apply();

    int m_mode = -1;
    int m_format = -1;
    int m_position = -1;
    int m_first = 0;
    int m_total = 0;
    int m_firstPos = kMin;
    int m_totalPos = kMin;
    PageBoxTexts m_boxes;
};

} // namespace kpx
