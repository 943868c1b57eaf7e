// Loading and saving the document's settings records in the profile, and their setters.
#include <cstdint>

#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/sys_colors.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// Calls f(key, field) for every stored field of a section, in the order they are written.
template <typename F> void VisitGraphKeys(GRAPH_SETTINGS& g, F&& f) {
    // Layout fields come first, then style fields. Each key names one profile entry in
    // kSectionGraph, so renaming a key strands the value stored under the old name, and that field
    // then loads its default.
    CURVE_LAYOUT& l = g.layout;
    f("背景颜色", l.backColor);
    f("标题字体大小", l.titleFontHeight);
    f("坐标刻度值字体大小", l.labelFontHeight);
    f("坐标线粗细", l.axisLineWidth);
    f("坐标线颜色", l.axisColor);
    f("坐标刻度值颜色", l.labelColor);
    f("标题颜色", l.titleColor);
    f("坐标刻度值字体", l.labelFace);
    f("标题字体", l.titleFace);
    CURVE_STYLE& s = g.style;
    f("加载曲线颜色", s.loadColor);
    f("卸载曲线颜色", s.unloadColor);
    f("标记线颜色", s.markLineColor);
    f("作图点颜色", s.pointColor);
    f("标记值颜色", s.markValueColor);
    f("作图点虚实", s.solidPoints);
    f("作图点直径", s.pointDiameter);
    f("标记值字体大小", s.markFontHeight);
    f("加载曲线线型", s.loadLineStyle);
    f("卸载曲线线型", s.unloadLineStyle);
    f("标记线线型", s.markLineStyle);
    f("加载曲线粗细", s.loadLineWidth);
    f("卸载曲线粗细", s.unloadLineWidth);
    f("标记线粗细", s.markLineWidth);
    f("标记符号", s.markSymbol);
    f("标记值字体", s.markFace);
}

// Loader and Writer both walk this one list, so a field added here is read and written alike, in
// the same order.
template <typename F> void VisitPageKeys(PAGE_SETUP& p, F&& f) {
    f("纸张宽度", p.paperWidth);
    f("纸张高度", p.paperHeight);
    f("纸张方向", p.orientation);
    f("上边距", p.marginTop);
    f("下边距", p.marginBottom);
    f("左边距", p.marginLeft);
    f("右边距", p.marginRight);
    f("表格行高", p.rowHeight);
    f("标题高度", p.titleHeight);
    f("标题段后间距", p.titleSpacing);
    f("打印页码", p.pageNumberMode);
    f("起始页码", p.firstPage);
    f("总页码", p.totalPages);
    f("页码格式", p.pageNumberFormat);
    f("页码位置", p.pageNumberPosition);
    f("打印页眉", p.printHeader);
    f("打印页脚", p.printFooter);
    f("页眉", p.headerText);
    f("页脚", p.footerText);
}

// This table must hold one key for each of the kPrintItemCount items, in the order of o.print,
// since VisitPrintKeys pairs them by index.
constexpr const char* kPrintKeys[kPrintItemCount] = {
    "汇总表", "加载数据", "卸载数据", "锚桩", "原始数据", "修改数据", "Q-s", "s-lgt", "s-lgQ",
};

// The item flags are visited first, keyed by their position in kPrintKeys; the remaining options
// follow by name.
template <typename F> void VisitPrintKeys(PRINT_OPTIONS& o, F&& f) {
    for (int i = 0; i < kPrintItemCount; ++i)
        f(kPrintKeys[i], o.print[static_cast<std::size_t>(i)]);
    f("加卸0分钟", o.zeroMinuteRows);
    f("图形长宽比", o.curveAspect);
    f("打印版式", o.curveLayout);
    f("打印简单汇总表", o.simpleSummary);
    f("表格标题", o.titleIndex);
    f("打印批注", o.annotation);
}

// Reads a field with its current value as the default; integers and colours alike are
// stored as 32-bit values.
struct Loader {
    const ProfileStore& profile;
    const char* section;
    // The field's current value is the default, so a key the profile lacks leaves the field as
    // LoadSettings reset it.
    void operator()(const char* key, int& v) const { v = profile.GetInt(section, key, v); }
    void operator()(const char* key, COLORREF& v) const {
        v = static_cast<COLORREF>(profile.GetInt(section, key, static_cast<int>(v)));
    }
    void operator()(const char* key, std::string& v) const {
        v = profile.GetString(section, key, v);
    }
};

// Writes every visited field whether or not it changed. The parameters are non-const references
// only because the visitors hand out mutable fields.
struct Writer {
    ProfileStore& profile;
    const char* section;
    void operator()(const char* key, int& v) const { profile.WriteInt(section, key, v); }
    void operator()(const char* key, COLORREF& v) const {
        profile.WriteInt(section, key, static_cast<int>(v));
    }
    void operator()(const char* key, std::string& v) const { profile.WriteString(section, key, v); }
};

} // namespace

// Everything is reset first, so a field the profile lacks never keeps a value from an earlier
// load.
void CTarnDoc::LoadSettings() {
    // Geometry, layout size, display scale and folders never come from the profile.
    m_GraphSettings = GRAPH_SETTINGS{};
    // The default background follows the system button-face colour; a stored entry for this field,
    // when present, replaces it.
    m_GraphSettings.layout.backColor = GetSysColor(COLOR_BTNFACE);
    m_PageSetup = PAGE_SETUP{};
    m_PrintOptions = PRINT_OPTIONS{};
    const std::string folder = ProgramFolder();
    m_Folders.calibrationFolder = folder + kFolderCalibration;
    m_Folders.testFileFolder = folder + kFolderTestFiles;
    // Without a profile the defaults just set stand, and SaveSettings writes nothing either.
    if (!m_pProfile)
        return;
    VisitGraphKeys(m_GraphSettings, Loader{*m_pProfile, kSectionGraph});
    VisitPageKeys(m_PageSetup, Loader{*m_pProfile, kSectionPage});
    VisitPrintKeys(m_PrintOptions, Loader{*m_pProfile, kSectionPrint});
}

// The destructor calls this, so the settings as they stand when the document goes away are what
// the next LoadSettings reads.
void CTarnDoc::SaveSettings() {
    if (!m_pProfile)
        return;
    m_pProfile->WriteString(kSectionGeneral, "率定表文件位置", m_Folders.calibrationFolder);
    m_pProfile->WriteString(kSectionGeneral, "测试文件位置", m_Folders.testFileFolder);
    VisitGraphKeys(m_GraphSettings, Writer{*m_pProfile, kSectionGraph});
    VisitPageKeys(m_PageSetup, Writer{*m_pProfile, kSectionPage});
    VisitPrintKeys(m_PrintOptions, Writer{*m_pProfile, kSectionPrint});
}

// The setters only replace the held record; nothing reaches the profile until SaveSettings runs.
void CTarnDoc::SetGraphSettings(const GRAPH_SETTINGS& settings) {
    m_GraphSettings = settings;
}
void CTarnDoc::SetPageSetup(const PAGE_SETUP& setup) {
    m_PageSetup = setup;
}
void CTarnDoc::SetPrintOptions(const PRINT_OPTIONS& options) {
    m_PrintOptions = options;
}
void CTarnDoc::SetFolders(const FOLDER_PATHS& folders) {
    m_Folders = folders;
}

} // namespace kpx
