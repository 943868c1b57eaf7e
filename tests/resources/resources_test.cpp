// The program's menu, accelerator and toolbar tables hang together.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/command_ids.h"
#include "resources/kpx_menus.h"
#include "resources/kpx_prompts.h"
#include "resources/kpx_toolbars.h"

namespace kpx {
namespace {

// Walks the menu tree depth first: each Command item's id goes into the multiset, each Popup is
// searched in turn, and items of any other kind are skipped. A multiset keeps repeated ids, so the
// caller can count them.
void CollectCommands(std::span<const MenuItem> items, std::multiset<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Command)
            ids.insert(item.id);
        else if (item.kind == MenuItemKind::Popup)
            CollectCommands(item.items, ids);
    }
}

TEST(KpxMenus, TheMainMenuHasFourPopupsWithHelpLastAndNoCommandTwice) {
    const MenuData& menu = MainMenu();
    ASSERT_EQ(menu.items.size(), 4u);
    for (const MenuItem& popup : menu.items)
        EXPECT_EQ(popup.kind, MenuItemKind::Popup);
    EXPECT_EQ(menu.items[3].text, "帮助(&H)") << "pane popups go in before help";
    std::multiset<int> ids;
    CollectCommands(menu.items, ids);
    // An id that is reached twice counts 2 and fails here, once for each time it appears.
    for (int id : ids)
        EXPECT_EQ(ids.count(id), 1u) << id;
    // ID_FILE_NEW must not be in any popup at any depth, since the count covers the whole tree.
    EXPECT_EQ(ids.count(ID_FILE_NEW), 0u) << "ID_FILE_NEW is reached by Ctrl+N only";
}

TEST(KpxMenus, EveryShownAcceleratorTextHasAKeyInTheTable) {
    std::set<std::string> keys;
    // AcceleratorText turns each table entry into the same text a menu label shows, so the check
    // compares plain strings.
    for (const Accelerator& a : MainAccelerators())
        keys.insert(AcceleratorText(a));
    int shown = 0;
    for (const MenuItem& popup : MainMenu().items) {
        // Only the direct items of each top-level popup are checked here, not items inside nested
        // popups.
        for (const MenuItem& item : popup.items) {
            const std::string_view accel = SplitMenuText(item.text).accelerator;
            if (accel.empty())
                continue;
            ++shown;
            EXPECT_TRUE(keys.count(std::string(accel))) << item.text;
        }
    }
    // The count is fixed at three, so adding or dropping a shortcut in a label changes this test
    // as well as the table.
    EXPECT_EQ(shown, 3);
}

TEST(KpxMenus, PanePopupsAreKnownByIdAndTitledForTheMenuBar) {
    ASSERT_EQ(PaneMenu(IDR_TABLE_TOOLS), &TableToolsMenu());
    ASSERT_EQ(PaneMenu(IDR_CURVE_TOOLS), &CurveToolsMenu());
    EXPECT_EQ(PaneMenu(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(TableToolsMenu().title, "表格工具(&G)");
    EXPECT_EQ(CurveToolsMenu().title, "曲线工具(&I)");
    // The context menus show the same commands as the popups, in the same order.
    for (const auto& [context, tools] : {std::pair{&TableContextMenu(), &TableToolsMenu()},
                                         std::pair{&CurveContextMenu(), &CurveToolsMenu()}}) {
        // Each context menu is a single popup. Its items must match the tools menu's ids at the
        // same positions, so a reordered or missing command fails.
        ASSERT_EQ(context->items.size(), 1u);
        const auto shown = context->items[0].items;
        ASSERT_EQ(shown.size(), tools->items.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].id, tools->items[i].id);
    }
}

TEST(KpxToolbars, ImagesRunInButtonOrderAndEveryButtonHasATip) {
    for (const ToolbarData* bar : {&FileToolbar(), &CurveToolbar()}) {
        int next = 0;
        for (const ToolbarButton& b : bar->buttons) {
            if (b.id == 0) {
                EXPECT_EQ(b.image, -1);
                continue;
            }
            EXPECT_EQ(b.image, next++) << b.id;
            if (b.id != ID_ZOOM_BOX) {
                EXPECT_FALSE(CommandTipText(b.id).empty()) << b.id;
            }
        }
    }
    EXPECT_EQ(CommandTipText(ID_FILE_PRINT), "打印") << "from the prompt's tip";
    EXPECT_EQ(CommandTipText(ID_EXPORT_IMAGE), "导出图像") << "from the curve menu's label";
    EXPECT_EQ(CommandTipText(ID_PAGE_SETUP), "设置纸张规格、页边距及页码等");
}

} // namespace
} // namespace kpx
