// The prompt string table of the program's commands.
#include "resources/kpx_prompts.h"

#include "platform/command_ids.h"
#include "resources/kpx_menus.h"

namespace kpx {

namespace {

// The text is "status\ntip". An entry may have no tip part, as ID_PAGE_SETUP shows.
struct PromptEntry {
    int id;
    std::string_view text;
};

// The entries are in no id order. The scan below is linear, so if an id appeared twice the first
// entry would win.
constexpr PromptEntry kPrompts[] = {
    {ID_FIT_WINDOW, "使曲线大小正好适合窗口\n适合窗口"},
    {ID_FILE_PRINT, "打印活动文档\n打印"},
    {ID_FILE_PRINT_PREVIEW, "在屏幕上预览打印内容\n打印预览"},
    {ID_CURVE_INVERT, "将所有采样点的位移值乘以 -1\n曲线反向"},
    {ID_CURVE_SHIFT, "将所有采样点的位移值加上一个指定值(可以为负数)\n曲线平移"},
    {ID_SET_COORDINATES, "定义横、纵坐标的值或方向\n设定坐标"},
    {ID_VIEW_TOOLBAR, "显示或隐藏工具栏\n显隐工具栏"},
    {ID_CHANGE_INTERVAL, "更改采样间隔时间\n更改采样间隔时间"},
    {ID_ONLINE_SUPPORT, "通过PC机直接更新QZ测试仪中的测试程序\n升级测试仪软件"},
    {ID_EXPORT_EXCEL, "将数据输出到Excel文档\n将数据输出到Excel文档"},
    {ID_EXPORT_WORD, "输出到Word文档\n输出到Word文档"},
    {ID_OPTIONS, "改变显示及打印参数\n选项"},
    {ID_PAGE_SETUP, "设置纸张规格、页边距及页码等"},
    {ID_PRINT_OPTIONS, "设置打印内容及打印选项\n打印设置"},
};

} // namespace

std::string_view CommandPromptText(int id) {
    for (const PromptEntry& e : kPrompts) {
        if (e.id == id)
            return e.text;
    }
    // An empty view means the command has no prompt.
    return {};
}

// ID_ZOOM_IN, for example, has no entry here. It is found in the curve tools menu, and its label
// "放大(&Z)" is passed through PlainLabel.
std::string CommandTipText(int id) {
    const CommandPrompt prompt = SplitPrompt(CommandPromptText(id));
    if (!prompt.tip.empty())
        return std::string(prompt.tip);
    if (!prompt.status.empty())
        return std::string(prompt.status);
    // Only these three menus are searched, in this order. The context menus reuse the tools menus'
    // item arrays, so skipping them loses no label.
    for (const MenuData* menu : {&MainMenu(), &TableToolsMenu(), &CurveToolsMenu()}) {
        if (const MenuItem* item = FindMenuCommand(menu->items, id))
            return PlainLabel(item->text);
    }
    return {};
}

} // namespace kpx
