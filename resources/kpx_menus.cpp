// The program's menu and accelerator tables.
#include "resources/kpx_menus.h"

#include "platform/command_ids.h"

namespace kpx {

namespace {

// The text after the tab only labels the item. The key itself works only through
// kMainAccelerators.
constexpr MenuItem kFileItems[] = {
    MenuCommand(ID_NEW_TEST, "新建(&N)\tCtrl+N"),
    MenuCommand(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
    MenuCommand(ID_FILE_SAVE, "保存(&S)\tCtrl+S"),
    MenuCommand(ID_FILE_SAVE_AS, "另存为(&A)..."),
    MenuSeparator(),
    MenuCommand(ID_EXPORT_WORD, "输出到Word文档(&W)"),
    MenuCommand(ID_EXPORT_EXCEL, "输出到Excel文档(&E)"),
    MenuSeparator(),
    MenuCommand(ID_PAGE_SETUP, "页面设置(&G)"),
    MenuCommand(ID_PRINT_OPTIONS, "打印设置(&R)..."),
    MenuCommand(ID_FILE_PRINT_PREVIEW, "打印预览(&V)"),
    MenuCommand(ID_FILE_PRINT, "打印(&P)..."),
    MenuSeparator(),
    MenuCommand(ID_FILE_MRU_FILE1, "最近文件"), // replaced by the recent-file list
    MenuSeparator(),
    MenuCommand(ID_APP_EXIT, "退出(&X)"),
};

// ID_ADD_UNLOADING is also the last item of kTableItems, so it can be reached from this popup and
// from both table menus.
constexpr MenuItem kToolItems[] = {
    MenuCommand(ID_CALIBRATION_TOOL, "率定表工具(&L)"),
    MenuCommand(ID_ADD_UNLOADING, "加入卸载数据(&U)"),
    MenuCommand(ID_UPLOAD, "上传试验数据(&L)"),
    MenuSeparator(),
    MenuCommand(ID_OPTIONS, "选项(&O)"),
};

constexpr MenuItem kViewItems[] = {
    MenuCommand(ID_VIEW_TOOLBAR, "工具栏(&T)"),
    MenuCommand(ID_VIEW_STATUS_BAR, "状态栏(&S)"),
};

constexpr MenuItem kHelpItems[] = {
    MenuCommand(ID_ONLINE_SUPPORT, "网上技术支持(&J)"),
    MenuCommand(ID_CHECK_ANALYSIS_UPDATE, "分析系统更新检查(&U)"),
    MenuCommand(ID_CHECK_ACQUISITION_UPDATE, "采集系统更新检查(&J)"),
    MenuSeparator(),
    MenuCommand(ID_APP_ABOUT, "关于 KPX(&A)..."),
};

// The popups appear on the bar in this order. Namespace-scope constexpr arrays have static
// storage, so whatever MenuPopup keeps of the item arrays stays valid for the whole run.
constexpr MenuItem kMainItems[] = {
    MenuPopup("文件(&F)", kFileItems),
    MenuPopup("工具(&T)", kToolItems),
    MenuPopup("查看(&V)", kViewItems),
    MenuPopup("帮助(&H)", kHelpItems),
};

// The same ten items make the table context menu and the table-tools popup.
constexpr MenuItem kTableItems[] = {
    MenuCommand(ID_CHANGE_INTERVAL, "更改采样间隔(&C)"),
    MenuSeparator(),
    MenuCommand(ID_INSERT_GRADE, "在此级之后插入一级(&G)"),
    MenuCommand(ID_INSERT_READING, "在此数据之后插入一个读数(&T)"),
    MenuCommand(ID_DELETE_GRADE, "删除本级(&D)"),
    MenuCommand(ID_DELETE_READING, "删除本次读数(&I)"),
    MenuSeparator(),
    MenuCommand(ID_ADD_FROM, "此数和以后的所有数加上固定值(&P)"),
    MenuCommand(ID_MULTIPLY_FROM, "此数和以后的所有数乘上固定值(&R)"),
    MenuSeparator(),
    MenuCommand(ID_ADD_UNLOADING, "加入卸载数据(&U)"),
};

// The same items make the curve context menu and the curve-tools popup.
constexpr MenuItem kCurveItems[] = {
    MenuCommand(ID_FIT_WINDOW, "适合窗口(&F)"),
    MenuCommand(ID_ZOOM_IN, "放大(&Z)"),
    MenuCommand(ID_ZOOM_OUT, "缩小(&U)"),
    MenuCommand(ID_SET_COORDINATES, "设定坐标(&O)"),
    MenuCommand(ID_CURVE_STYLE, "设置曲线样式(&S)"),
    MenuSeparator(),
    MenuCommand(ID_DELETE_GRADE, "删除本级(&D)"),
    MenuCommand(ID_DELETE_READING, "删除本次读数(&I)"),
    MenuCommand(ID_CHANGE_LOAD, "更改荷载值(&C)"),
    MenuCommand(ID_MOVE_TO, "移动到(&M) ..."),
    MenuSeparator(),
    MenuCommand(ID_CURVE_INVERT, "曲线反相(&R)"),
    MenuCommand(ID_CURVE_SHIFT, "曲线平移(&P)"),
    MenuCommand(ID_CURVE_MARK, "标记(&K)"),
    MenuCommand(ID_CLEAR_MARKS, "清除标记(&L)"),
    MenuSeparator(),
    MenuCommand(ID_EXPORT_IMAGE, "导出图像(&E) ..."),
};

// Each context menu wraps its items in one untitled popup, which is why the caller shows popup 0.
// The tools menus take the same arrays directly as their own items, so an edit to kTableItems or
// kCurveItems changes both the context menu and the tools menu.
constexpr MenuItem kTableContextItems[] = {MenuPopup("", kTableItems)};
constexpr MenuItem kCurveContextItems[] = {MenuPopup("", kCurveItems)};

// Only the two tools menus carry a caption, because they are shown as a menu-bar popup themselves.
// The main menu and the context menus leave it empty.
constexpr MenuData kMainMenu{IDR_MAINFRAME, "", kMainItems};
constexpr MenuData kTableToolsMenu{IDR_TABLE_TOOLS, "表格工具(&G)", kTableItems};
constexpr MenuData kCurveToolsMenu{IDR_CURVE_TOOLS, "曲线工具(&I)", kCurveItems};
constexpr MenuData kTableContextMenu{IDR_TABLE_CONTEXT, "", kTableContextItems};
constexpr MenuData kCurveContextMenu{IDR_CURVE_CONTEXT, "", kCurveContextItems};

// These five bindings are the only ones. F1 alone sends ID_HELP and Shift+F1 sends
// ID_CONTEXT_HELP.
constexpr Accelerator kMainAccelerators[] = {
    {'N', kAccelCtrl, ID_FILE_NEW},         {'O', kAccelCtrl, ID_FILE_OPEN},
    {'S', kAccelCtrl, ID_FILE_SAVE},        {kKeyF1, kAccelNone, ID_HELP},
    {kKeyF1, kAccelShift, ID_CONTEXT_HELP},
};

} // namespace

// Each accessor returns a reference to a static table, so the reference is valid for the whole
// run.
const MenuData& MainMenu() {
    return kMainMenu;
}
const MenuData& TableToolsMenu() {
    return kTableToolsMenu;
}
const MenuData& CurveToolsMenu() {
    return kCurveToolsMenu;
}
const MenuData& TableContextMenu() {
    return kTableContextMenu;
}
const MenuData& CurveContextMenu() {
    return kCurveContextMenu;
}

// Only the two tools-menu ids are mapped. IDR_MAINFRAME and the context-menu ids also give null,
// so callers must check the result.
const MenuData* PaneMenu(int menuId) {
    if (menuId == IDR_TABLE_TOOLS)
        return &kTableToolsMenu;
    if (menuId == IDR_CURVE_TOOLS)
        return &kCurveToolsMenu;
    return nullptr;
}

// The span views the five-entry static array in place.
std::span<const Accelerator> MainAccelerators() {
    return kMainAccelerators;
}

} // namespace kpx
