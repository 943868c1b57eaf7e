// The program's menus and accelerators.
#pragma once

#include <span>

#include "platform/menu_data.h"

namespace kpx {

// Menu 128: the four popups of the main window's menu bar.
const MenuData& MainMenu();
// Menu 200, the table pane's popup "表格工具(&G)", and menu 201, the curve views' popup
// "曲线工具(&I)"; either is the menu bar's fourth popup while its pane is active.
const MenuData& TableToolsMenu();
const MenuData& CurveToolsMenu();
// Context menus 104 (detail tables) and 103 (curve views): their popup 0 is shown.
const MenuData& TableContextMenu();
const MenuData& CurveContextMenu();
// The pane popup of a menu id (200 or 201); null for another id.
const MenuData* PaneMenu(int menuId);

// Accelerators IDR_MAINFRAME. Ctrl+N sends the framework's New (ID_FILE_NEW), not the menu's
// new-test command.
std::span<const Accelerator> MainAccelerators();

} // namespace kpx
