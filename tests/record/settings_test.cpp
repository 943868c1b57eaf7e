// The settings records in the profile: defaults on a first run, what is stored and what not.
#include "record/tarn_doc.h"

#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/sys_colors.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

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
    EXPECT_EQ(profile.GetString("常规", "测试文件位置", ""), "/data/tests");
    EXPECT_EQ(profile.GetInt("打印选项", "打印版式", -1), 1);
    EXPECT_EQ(profile.GetInt("打印选项", "s-lgQ", -1), 0);
    EXPECT_EQ(profile.GetInt("图形样式", "加载曲线颜色", -1), int(RGB(1, 2, 3)));

    CTarnDoc again(&profile);
    EXPECT_EQ(again.GetPrintOptions().curveLayout, 1);
    EXPECT_EQ(again.GetPrintOptions().print[kPrintSlgQ], 0);
    EXPECT_EQ(again.GetGraphSettings().style.markFace, "宋体");
    EXPECT_EQ(again.GetPageSetup().headerText, "某某工程");
    EXPECT_EQ(again.GetGraphSettings().displayScale, 0.0);
    EXPECT_EQ(again.GetGraphSettings().layout.origin, (Point{150, 150}));
    EXPECT_EQ(again.GetFolders().testFileFolder, ProgramFolder() + "测试文件");
}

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
    EXPECT_FALSE(profile.Has("常规", "安装位置"));
}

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
    CTarnDoc doc;
    PAGE_SETUP page;
    page.footerText = "第一页";
    page.orientation = 1;
    doc.SetPageSetup(page);
    EXPECT_EQ(doc.GetPageSetup().footerText, "第一页");
    GRAPH_SETTINGS g;
    g.displayScale = 1.5;
    doc.SetGraphSettings(g);
    EXPECT_EQ(doc.GetGraphSettings().displayScale, 1.5);
}

} // namespace
} // namespace kpx
