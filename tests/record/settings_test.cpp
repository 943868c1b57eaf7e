// The settings records in the profile: defaults on a first run, what is stored and what not.
#include "record/tarn_doc.h"

#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/sys_colors.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kpx {
namespace {

// ---- Every stored key -------------------------------------------------------------------

using Value = std::variant<int, std::string>;
using Field = std::variant<int*, COLORREF*, std::string*>;

// These tests check that CTarnDoc loads its settings records from a MemoryProfile and that its
// destructor saves them. Each StoredKey row pairs a section and key with its first-run default and
// a lambda that returns a typed pointer to the matching document field. Read and Write reach the
// field through that pointer, and Stored reads the profile using the default's type. A test
// creates a document, changes fields, and ends its scope so the destructor writes. A second
// document on the same profile then shows what loading brings back; fields outside the table start
// fresh each time.
struct StoredKey {
    const char* section;
    const char* key;
    // COLORREF defaults are held as int, because Read converts colour fields to int before
    // comparing.
    Value byDefault;
    // Points into whichever document is passed, so one table serves every CTarnDoc a test creates.
    Field (*field)(CTarnDoc&);
    bool readBack = true; // the folders are written at shut-down but never read
};

// A non-capturing lambda converts to the plain function pointer that StoredKey::field needs, and
// the member's own type picks the pointer alternative of Field.
#define KPX_FIELD(member) [](CTarnDoc& d) -> Field { return &d.member; }

// The table has 61 rows: 25 graph, 19 page, 15 print and 2 folder keys. The first SettingsKeys
// test pins that count, so a row added or dropped without updating it fails there.
std::vector<StoredKey> EveryStoredKey() {
    // Read from the running system, because the first-run background follows the button face
    // colour rather than a fixed RGB value.
    const int buttonFace = static_cast<int>(GetSysColor(COLOR_BTNFACE));
    // Cast to int so it compares equal to what Read returns for a colour field.
    const int red = static_cast<int>(RGB(255, 0, 0));
    const std::string times = "Times New Roman";
    return {
        {"图形样式", "背景颜色", buttonFace, KPX_FIELD(GetGraphSettings().layout.backColor)},
        {"图形样式", "标题字体大小", 60, KPX_FIELD(GetGraphSettings().layout.titleFontHeight)},
        {"图形样式", "坐标刻度值字体大小", 30,
         KPX_FIELD(GetGraphSettings().layout.labelFontHeight)},
        {"图形样式", "坐标线粗细", 1, KPX_FIELD(GetGraphSettings().layout.axisLineWidth)},
        {"图形样式", "坐标线颜色", red, KPX_FIELD(GetGraphSettings().layout.axisColor)},
        {"图形样式", "坐标刻度值颜色", int(RGB(0, 0, 255)),
         KPX_FIELD(GetGraphSettings().layout.labelColor)},
        {"图形样式", "标题颜色", int(RGB(0, 0, 160)),
         KPX_FIELD(GetGraphSettings().layout.titleColor)},
        {"图形样式", "坐标刻度值字体", times, KPX_FIELD(GetGraphSettings().layout.labelFace)},
        {"图形样式", "标题字体", times, KPX_FIELD(GetGraphSettings().layout.titleFace)},
        {"图形样式", "加载曲线颜色", int(RGB(0, 0, 160)),
         KPX_FIELD(GetGraphSettings().style.loadColor)},
        {"图形样式", "卸载曲线颜色", red, KPX_FIELD(GetGraphSettings().style.unloadColor)},
        {"图形样式", "标记线颜色", red, KPX_FIELD(GetGraphSettings().style.markLineColor)},
        {"图形样式", "作图点颜色", int(RGB(0, 128, 128)),
         KPX_FIELD(GetGraphSettings().style.pointColor)},
        {"图形样式", "标记值颜色", red, KPX_FIELD(GetGraphSettings().style.markValueColor)},
        {"图形样式", "作图点虚实", 1, KPX_FIELD(GetGraphSettings().style.solidPoints)},
        {"图形样式", "作图点直径", 15, KPX_FIELD(GetGraphSettings().style.pointDiameter)},
        {"图形样式", "标记值字体大小", 30, KPX_FIELD(GetGraphSettings().style.markFontHeight)},
        {"图形样式", "加载曲线线型", 0, KPX_FIELD(GetGraphSettings().style.loadLineStyle)},
        {"图形样式", "卸载曲线线型", 2, KPX_FIELD(GetGraphSettings().style.unloadLineStyle)},
        {"图形样式", "标记线线型", 4, KPX_FIELD(GetGraphSettings().style.markLineStyle)},
        {"图形样式", "加载曲线粗细", 1, KPX_FIELD(GetGraphSettings().style.loadLineWidth)},
        {"图形样式", "卸载曲线粗细", 1, KPX_FIELD(GetGraphSettings().style.unloadLineWidth)},
        {"图形样式", "标记线粗细", 1, KPX_FIELD(GetGraphSettings().style.markLineWidth)},
        {"图形样式", "标记符号", 0, KPX_FIELD(GetGraphSettings().style.markSymbol)},
        {"图形样式", "标记值字体", times, KPX_FIELD(GetGraphSettings().style.markFace)},

        {"页面设置", "纸张宽度", 2100, KPX_FIELD(GetPageSetup().paperWidth)},
        {"页面设置", "纸张高度", 2970, KPX_FIELD(GetPageSetup().paperHeight)},
        {"页面设置", "纸张方向", 0, KPX_FIELD(GetPageSetup().orientation)},
        {"页面设置", "上边距", 250, KPX_FIELD(GetPageSetup().marginTop)},
        {"页面设置", "下边距", 150, KPX_FIELD(GetPageSetup().marginBottom)},
        {"页面设置", "左边距", 250, KPX_FIELD(GetPageSetup().marginLeft)},
        {"页面设置", "右边距", 250, KPX_FIELD(GetPageSetup().marginRight)},
        {"页面设置", "表格行高", 60, KPX_FIELD(GetPageSetup().rowHeight)},
        {"页面设置", "标题高度", 80, KPX_FIELD(GetPageSetup().titleHeight)},
        {"页面设置", "标题段后间距", 80, KPX_FIELD(GetPageSetup().titleSpacing)},
        {"页面设置", "打印页码", 0, KPX_FIELD(GetPageSetup().pageNumberMode)},
        {"页面设置", "起始页码", 1, KPX_FIELD(GetPageSetup().firstPage)},
        {"页面设置", "总页码", 1, KPX_FIELD(GetPageSetup().totalPages)},
        {"页面设置", "页码格式", 0, KPX_FIELD(GetPageSetup().pageNumberFormat)},
        {"页面设置", "页码位置", 0, KPX_FIELD(GetPageSetup().pageNumberPosition)},
        {"页面设置", "打印页眉", 0, KPX_FIELD(GetPageSetup().printHeader)},
        {"页面设置", "打印页脚", 0, KPX_FIELD(GetPageSetup().printFooter)},
        {"页面设置", "页眉", std::string(), KPX_FIELD(GetPageSetup().headerText)},
        {"页面设置", "页脚", std::string(), KPX_FIELD(GetPageSetup().footerText)},

        {"打印选项", "汇总表", 1, KPX_FIELD(GetPrintOptions().print[kPrintSummary])},
        {"打印选项", "加载数据", 1, KPX_FIELD(GetPrintOptions().print[kPrintLoading])},
        {"打印选项", "卸载数据", 1, KPX_FIELD(GetPrintOptions().print[kPrintUnloading])},
        {"打印选项", "锚桩", 1, KPX_FIELD(GetPrintOptions().print[kPrintAnchor])},
        {"打印选项", "原始数据", 1, KPX_FIELD(GetPrintOptions().print[kPrintRaw])},
        {"打印选项", "修改数据", 1, KPX_FIELD(GetPrintOptions().print[kPrintModification])},
        {"打印选项", "Q-s", 1, KPX_FIELD(GetPrintOptions().print[kPrintQs])},
        {"打印选项", "s-lgt", 1, KPX_FIELD(GetPrintOptions().print[kPrintSlgt])},
        {"打印选项", "s-lgQ", 1, KPX_FIELD(GetPrintOptions().print[kPrintSlgQ])},
        {"打印选项", "加卸0分钟", 1, KPX_FIELD(GetPrintOptions().zeroMinuteRows)},
        {"打印选项", "图形长宽比", 0, KPX_FIELD(GetPrintOptions().curveAspect)},
        {"打印选项", "打印版式", 3, KPX_FIELD(GetPrintOptions().curveLayout)},
        {"打印选项", "打印简单汇总表", 1, KPX_FIELD(GetPrintOptions().simpleSummary)},
        {"打印选项", "表格标题", 0, KPX_FIELD(GetPrintOptions().titleIndex)},
        {"打印选项", "打印批注", 2, KPX_FIELD(GetPrintOptions().annotation)},

        {"常规", "率定表文件位置", ProgramFolder() + "率定表文件",
         KPX_FIELD(GetFolders().calibrationFolder), false},
        {"常规", "测试文件位置", ProgramFolder() + "测试文件",
         KPX_FIELD(GetFolders().testFileFolder), false},
    };
}

#undef KPX_FIELD

// Narrows every field to the two Value alternatives. A COLORREF is cast to int, so a colour
// compares with its int default and with what GetInt returns from the profile.
Value Read(const Field& field) {
    if (auto p = std::get_if<int*>(&field))
        return **p;
    if (auto p = std::get_if<COLORREF*>(&field))
        return static_cast<int>(**p);
    return *std::get<std::string*>(field);
}

// The inverse of Read. std::get throws bad_variant_access when the value's alternative does not
// match the field's, which exposes a row whose default has the wrong type.
void Write(const Field& field, const Value& v) {
    if (auto p = std::get_if<int*>(&field))
        **p = std::get<int>(v);
    else if (auto p = std::get_if<COLORREF*>(&field))
        **p = static_cast<COLORREF>(std::get<int>(v));
    else
        *std::get<std::string*>(field) = std::get<std::string>(v);
}

// What the profile holds under the key, in the type of its default; empty when nothing.
std::optional<Value> Stored(const MemoryProfile& profile, const StoredKey& k) {
    // Has is checked first, so a key that was never written yields nullopt and fails against its
    // default instead of matching through a fallback value.
    if (!profile.Has(k.section, k.key))
        return std::nullopt;
    // The default's alternative chooses the reader, so colour keys are read back as ints.
    if (std::holds_alternative<int>(k.byDefault))
        return Value(profile.GetInt(k.section, k.key, -12345));
    return Value(profile.GetString(k.section, k.key, "<none>"));
}

// A value unlike the default and unlike every other key's.
Value Changed(const StoredKey& k, int i) {
    // Ints start at 7000, above every int default in the table (the largest is 2970), and each row
    // adds its own index. Strings get the index appended, so no two rows share a value.
    if (std::holds_alternative<int>(k.byDefault))
        return 7000 + i;
    return "值" + std::to_string(i);
}

// The inner scope makes the destructor run before the profile is inspected, because saving happens
// only on destruction.
TEST(SettingsKeys, FirstRunGivesEveryDefaultAndSaveWritesEveryKey) {
    const std::vector<StoredKey> keys = EveryStoredKey();
    ASSERT_EQ(keys.size(), 61u);
    MemoryProfile profile;
    {
        // The profile starts empty, so every field must take its default.
        CTarnDoc doc(&profile);
        for (const StoredKey& k : keys) {
            EXPECT_EQ(Read(k.field(doc)), k.byDefault) << k.section << " " << k.key;
            EXPECT_FALSE(profile.Has(k.section, k.key)) << k.key; // loading writes nothing
        }
    }
    // After destruction every key must be present with its default value, the folder keys
    // included.
    for (const StoredKey& k : keys)
        EXPECT_EQ(Stored(profile, k), k.byDefault) << k.section << " " << k.key;
}

TEST(SettingsKeys, ChangedValuesAreSavedAndComeBack) {
    const std::vector<StoredKey> keys = EveryStoredKey();
    MemoryProfile profile;
    {
        CTarnDoc doc(&profile);
        // For example, row 0 is written as 7000 and the header text row, index 42, gets the string
        // prefix followed by 42.
        for (std::size_t i = 0; i < keys.size(); ++i)
            Write(keys[i].field(doc), Changed(keys[i], int(i)));
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Stored(profile, keys[i]), Changed(keys[i], int(i)))
            << keys[i].section << " " << keys[i].key;

    // A second document on the same profile shows what loading takes back. Folder rows have
    // readBack false, so they come back as their defaults even though they were saved.
    CTarnDoc again(&profile);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const StoredKey& k = keys[i];
        EXPECT_EQ(Read(k.field(again)), k.readBack ? Changed(k, int(i)) : k.byDefault)
            << k.section << " " << k.key;
    }
}

// Also covers fields the table cannot check, such as origin, xArrow, layoutWidth, displayScale and
// spare, which have no stored key.
TEST(Settings, FirstRunGivesEveryDefault) {
    MemoryProfile profile;
    CTarnDoc doc(&profile);
    const GRAPH_SETTINGS& g = doc.GetGraphSettings();
    EXPECT_EQ(g.layout.backColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(g.layout.origin, (Point{150, 150}));
    EXPECT_EQ(g.layout.xArrow[2], (Point{990, 150}));
    EXPECT_EQ(g.layout.titleFace, "Times New Roman");
    EXPECT_EQ(g.layout.axisColor, RGB(255, 0, 0));
    EXPECT_EQ(g.style.unloadLineStyle, 2);
    EXPECT_EQ(g.style.markLineStyle, 4);
    EXPECT_EQ(g.style.pointDiameter, 15);
    EXPECT_EQ(g.layoutWidth, 1000);
    EXPECT_EQ(g.displayScale, 0.0);
    EXPECT_EQ(g.spare, 1.0);
    EXPECT_EQ(doc.GetPageSetup().paperHeight, 2970);
    EXPECT_EQ(doc.GetPageSetup().marginBottom, 150);
    EXPECT_EQ(doc.GetPrintOptions().curveLayout, 3);
    EXPECT_EQ(doc.GetPrintOptions().annotation, 2);
    EXPECT_EQ(doc.GetFolders().calibrationFolder, ProgramFolder() + "率定表文件");
    EXPECT_EQ(doc.GetFolders().testFileFolder, ProgramFolder() + "测试文件");
}

// Mixes stored fields with unstored ones (displayScale, origin) and a folder, which is written but
// not read back.
TEST(Settings, StoredFieldsComeBackAndTheOthersStartFresh) {
    MemoryProfile profile;
    {
        CTarnDoc doc(&profile);
        doc.GetPrintOptions().curveLayout = 1;
        doc.GetPrintOptions().print[kPrintSlgQ] = 0;
        doc.GetGraphSettings().displayScale = 2.5;
        doc.GetGraphSettings().layout.origin = {100, 100};
        doc.GetGraphSettings().style.loadColor = RGB(1, 2, 3);
        doc.GetGraphSettings().style.markFace = "宋体";
        doc.GetPageSetup().headerText = "某某工程";
        doc.GetFolders().testFileFolder = "/data/tests";
    } // the destructor saves
    // The folder value is written at destruction even though the next load ignores it.
    EXPECT_EQ(profile.GetString("常规", "测试文件位置", ""), "/data/tests");
    EXPECT_EQ(profile.GetInt("打印选项", "打印版式", -1), 1);
    EXPECT_EQ(profile.GetInt("打印选项", "s-lgQ", -1), 0);
    EXPECT_EQ(profile.GetInt("图形样式", "加载曲线颜色", -1), int(RGB(1, 2, 3)));

    // Loading from the profile the first document saved.
    CTarnDoc again(&profile);
    EXPECT_EQ(again.GetPrintOptions().curveLayout, 1);
    EXPECT_EQ(again.GetPrintOptions().print[kPrintSlgQ], 0);
    EXPECT_EQ(again.GetGraphSettings().style.markFace, "宋体");
    EXPECT_EQ(again.GetPageSetup().headerText, "某某工程");
    // Unstored fields return to their first-run values on every load.
    EXPECT_EQ(again.GetGraphSettings().displayScale, 0.0);
    EXPECT_EQ(again.GetGraphSettings().layout.origin, (Point{150, 150}));
    // The saved folder is not read back, so the program-folder default applies again.
    EXPECT_EQ(again.GetFolders().testFileFolder, ProgramFolder() + "测试文件");
}

// Only construction and destruction run, so every key found here comes from saving the defaults.
TEST(Settings, SaveWritesEveryStoredKeyAndNotTheFixedOnes) {
    MemoryProfile profile;
    { CTarnDoc doc(&profile); }
    for (const char* key : {"背景颜色", "标题字体大小", "坐标刻度值字体", "标题字体", "作图点虚实",
                            "标记符号", "标记值字体"})
        EXPECT_TRUE(profile.Has("图形样式", key)) << key;
    for (const char* key : {"纸张宽度", "标题段后间距", "总页码", "页码位置", "页眉", "页脚"})
        EXPECT_TRUE(profile.Has("页面设置", key)) << key;
    for (const char* key : {"汇总表", "修改数据", "Q-s", "s-lgt", "加卸0分钟", "表格标题"})
        EXPECT_TRUE(profile.Has("打印选项", key)) << key;
    EXPECT_TRUE(profile.Has("常规", "率定表文件位置"));
    // One key in the general section is expected never to be written.
    EXPECT_FALSE(profile.Has("常规", "安装位置"));
}

// Out-of-range profile values are loaded exactly as stored: 42 for the title index and 0 for the
// row height. The functions that use them cope with such values. ReportTitle gives the same title
// for 42 as for -1, and a different one for 7. UsableLength turns 0 into 1 and leaves 60 alone.
TEST(Settings, StoredValuesAreTakenUnchangedButTheirUsersStaySafe) {
    MemoryProfile profile;
    profile.WriteInt("打印选项", "表格标题", 42);
    profile.WriteInt("页面设置", "表格行高", 0);
    CTarnDoc doc(&profile);
    EXPECT_EQ(doc.GetPrintOptions().titleIndex, 42);
    EXPECT_EQ(ReportTitle(doc.GetPrintOptions().titleIndex), "单桩竖向抗压静载试验");
    EXPECT_EQ(ReportTitle(7), "压板静载试验");
    EXPECT_EQ(ReportTitle(-1), "单桩竖向抗压静载试验");
    EXPECT_EQ(UsableLength(doc.GetPageSetup().rowHeight), 1);
    EXPECT_EQ(UsableLength(60), 60);
}

TEST(Settings, SettersCopyWholeRecords) {
    // Default-constructed, so this test touches no profile.
    CTarnDoc doc;
    PAGE_SETUP page;
    page.footerText = "第一页";
    page.orientation = 1;
    // The setters replace the whole record, so values set on local copies become visible through
    // the getters.
    doc.SetPageSetup(page);
    EXPECT_EQ(doc.GetPageSetup().footerText, "第一页");
    GRAPH_SETTINGS g;
    g.displayScale = 1.5;
    doc.SetGraphSettings(g);
    EXPECT_EQ(doc.GetGraphSettings().displayScale, 1.5);
}

} // namespace
} // namespace kpx
