// The values of "恢复默认值".
#include "options/restore_defaults.h"

#include "platform/profile.h"
#include "platform/sys_colors.h"

namespace kpx {

// Only the style and layout fields below are written; other members of graph keep their values.
// The background takes the system button-face colour at the time of the call.
void RestoreGraphDefaults(GRAPH_SETTINGS& graph) {
    CURVE_STYLE& s = graph.style;
    s.loadColor = RGB(255, 255, 0);
    s.loadLineStyle = 0;
    s.loadLineWidth = 1;
    s.unloadColor = RGB(255, 255, 0);
    s.unloadLineStyle = 2;
    s.unloadLineWidth = 1;
    s.pointColor = RGB(0, 128, 128);
    s.pointDiameter = 15;
    s.solidPoints = 1;
    s.markValueColor = RGB(255, 0, 0);
    s.markFace = "Times New Roman";
    s.markFontHeight = 30;
    s.markLineColor = RGB(255, 0, 0);
    s.markLineStyle = 4;
    s.markLineWidth = 1;
    s.markSymbol = 0;
    CURVE_LAYOUT& l = graph.layout;
    l.titleColor = RGB(0, 0, 160);
    l.titleFace = "Times New Roman";
    l.titleFontHeight = 60;
    l.labelColor = RGB(0, 0, 255);
    l.labelFace = "Times New Roman";
    l.labelFontHeight = 30;
    l.axisColor = RGB(255, 0, 0);
    l.axisLineWidth = 1;
    l.backColor = GetSysColor(COLOR_BTNFACE);
}

void RestorePageDefaults(PAGE_SETUP& page) {
    // The defaults come from a default-built record; the three heights are saved first because
    // assigning the whole record would overwrite them.
    const PAGE_SETUP d;
    const int titleHeight = page.titleHeight;
    const int titleSpacing = page.titleSpacing;
    const int headingHeight = page.headingHeight;
    page = d;
    page.titleHeight = titleHeight;
    page.titleSpacing = titleSpacing;
    page.headingHeight = headingHeight;
}

void RestorePrintDefaults(PRINT_OPTIONS& print) {
    print = PRINT_OPTIONS{};
    // This is assigned after the reset, so it overrides whatever PRINT_OPTIONS{} starts with.
    print.zeroMinuteRows = 0; // unlike the first run
}

FOLDER_PATHS RestoredFolders(const ProfileStore* profile, const std::string& programFolder) {
    // A null profile and an absent or empty value all count as no install folder and fall back to
    // the two folders under programFolder.
    const std::string install =
        profile ? profile->GetString(kSectionGeneral, kKeyInstallFolder, "") : std::string();
    if (!install.empty())
        return {install, install};
    return {programFolder + kFolderCalibration, programFolder + kFolderTestFiles};
}

} // namespace kpx
