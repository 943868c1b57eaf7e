// The options dialog's tree: its thirteen items, the eleven pages they show, and the groups.
#pragma once

#include <array>
#include <string_view>

namespace kpx {

// The pages in the order the dialog creates them (each initialises itself from the working
// records at that moment, in this order).
enum OptionPageId : int {
    kPageGeneral,      // CGeneralInfoDialog (204)
    kPageRoot,         // CRootPage (151), shown by the three group items
    kPageCurveSetup,   // CCurveSetup (144)
    kPageCoord,        // CCoordPage (150)
    kPageMark,         // CMarkPage (154)
    kPagePaper,        // CPaperPage (162)
    kPageMargin,       // CMarginPage (167)
    kPagePageNo,       // CPageNoPage (168)
    kPageHeaderFooter, // CHeaderFooterPage (203)
    kPageImagePrint,   // CImagePrintOption (170)
    kPageTablePrint,   // CTablePrintOption (171)
    kOptionPageCount
};

// The tree items in insertion order.
enum OptionItemId : int {
    kItemGeneral,      // "常规"
    kItemGraphGroup,   // "图形样式"
    kItemCurveStyle,   // "曲线样式"
    kItemCoord,        // "标题和坐标"
    kItemMark,         // "标记和背景"
    kItemPageGroup,    // "页面设置"
    kItemPaper,        // "纸张"
    kItemMargin,       // "页边距"
    kItemPageNo,       // "页码"
    kItemHeaderFooter, // "页眉页脚"
    kItemPrintGroup,   // "打印选项"
    kItemImagePrint,   // "曲线部分"
    kItemTablePrint,   // "表格部分"
    kOptionItemCount,
    kNoItem = -1
};

struct OptionTreeItem {
    std::string_view text;
    OptionItemId parent; // kNoItem at the root
    OptionPageId page;
    int resourceId; // the page's dialog resource
};

inline constexpr std::array<OptionTreeItem, kOptionItemCount> kOptionTree = {{
    {"常规", kNoItem, kPageGeneral, 204},
    {"图形样式", kNoItem, kPageRoot, 151},
    {"曲线样式", kItemGraphGroup, kPageCurveSetup, 144},
    {"标题和坐标", kItemGraphGroup, kPageCoord, 150},
    {"标记和背景", kItemGraphGroup, kPageMark, 154},
    {"页面设置", kNoItem, kPageRoot, 151},
    {"纸张", kItemPageGroup, kPagePaper, 162},
    {"页边距", kItemPageGroup, kPageMargin, 167},
    {"页码", kItemPageGroup, kPagePageNo, 168},
    {"页眉页脚", kItemPageGroup, kPageHeaderFooter, 203},
    {"打印选项", kNoItem, kPageRoot, 151},
    {"曲线部分", kItemPrintGroup, kPageImagePrint, 170},
    {"表格部分", kItemPrintGroup, kPageTablePrint, 171},
}};

// The start groups of the four openers (COptionDialog::m_nStartPage).
enum OptionStartGroup : int {
    kStartNone = 0,        // "选项": the tree selects "常规" itself
    kStartGraphStyle = 1,  // "设置曲线样式"
    kStartPageSetup = 2,   // "页面设置"
    kStartPrintOptions = 3 // "打印设置"
};

// The group item a start group expands and selects; kNoItem for any other value.
constexpr OptionItemId StartGroupItem(int startGroup) {
    switch (startGroup) {
    case kStartGraphStyle:
        return kItemGraphGroup;
    case kStartPageSetup:
        return kItemPageGroup;
    case kStartPrintOptions:
        return kItemPrintGroup;
    default:
        return kNoItem;
    }
}

// The one item each page is shown by, except the group placeholder (kItemGraphGroup).
constexpr OptionItemId FirstItemOf(OptionPageId page) {
    for (int i = 0; i < kOptionItemCount; ++i) {
        if (kOptionTree[i].page == page) {
            return static_cast<OptionItemId>(i);
        }
    }
    return kNoItem;
}

} // namespace kpx
