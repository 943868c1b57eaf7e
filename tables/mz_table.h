// CMZTable: the anchor-pile summary table "锚桩汇总表": for every grade, the uplift of each
// anchor-pile channel during the grade and in total; read-only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/my_grid.h"

namespace kpx {

struct PROJECT_INFO;

inline constexpr std::string_view kMZTableTitle = "锚桩汇总表";
inline constexpr std::string_view kMZTablePrintedTitle = "锚桩上拔量汇总表";
inline constexpr unsigned IDC_ANCHOR_TABLE = 61456;

// The anchor-pile number entered for a channel: the field's 16 bytes up to a NUL, a GBK
// character cut by the field's end left out, as UTF-8.
std::string AnchorPileNumber(const PROJECT_INFO& project, int channel);

class CMZTable : public CMyGrid {
public:
    explicit CMZTable(const TableContext& context);

    std::string_view GetRuntimeClassName() const override { return "CMZTable"; }

    // The read-only grid window: the loads' fixed column and the header row.
    bool Create(const Rect& rect, std::string_view title, GridParent* parent,
                unsigned id = IDC_ANCHOR_TABLE, unsigned style = WS_CHILD);

    // The anchor channels of the last fill, in channel order.
    const std::vector<int>& GetAnchorChannels() const { return m_anchorChannels; }

    // --- overrides of CGrid ---
    void OnDraw(Dc& dc) override { DrawFilled(dc); }
    // The header row: a diagonal corner, and per anchor its number over "本级" and "累计".
    bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    // Clicks neither move the focus nor select.
    void OnLButtonDown(unsigned /*flags*/, Point /*point*/) override {}

    // --- overrides of CMyGrid ---
    void FillTable() override;
    // From the grade's row to the next grade's last cell; the reading is ignored.
    void GetItemRect(Rect* rect, int grade, int reading) override;
    // Nothing prints without an anchor channel.
    int GetPrintRowCount() override;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;
    void PrintColumnHeaders(Dc* dc, CPrintInfo* info) override;

private:
    // The number shown over the pair of column col (1-based columns, two per anchor).
    std::string PairNumber(int col) const;
    int PaperColumnEdge(int k) const;

    std::vector<int> m_anchorChannels;
    std::vector<std::string> m_anchorNumbers;
};

} // namespace kpx
