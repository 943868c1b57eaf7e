// The QSettings profile store keeps integers, Chinese strings and bytes across instances.
#include "platform/qt/qt_profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kpx {
namespace {

// The first store is written, synced and destroyed inside its own block, so the second QtProfile
// on the same path is a new instance and every check below reads what that instance finds there.
TEST(QtProfile, ValuesSurviveANewStoreAndMissingOnesGiveDefaults) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/kpx.ini").toStdString();
    {
        QtProfile store(path);
        store.WriteInt("打印选项", "打印版式", 2);
        store.WriteString("常规", "测试文件位置", "/home/用户/测试文件");
        store.WriteBinary("主窗口", "placement", {0, 1, 255});
        store.Sync();
    }
    QtProfile store(path);
    EXPECT_EQ(store.GetInt("打印选项", "打印版式", 3), 2);
    EXPECT_EQ(store.GetInt("打印选项", "表格标题", 7), 7);
    EXPECT_EQ(store.GetString("常规", "测试文件位置", ""), "/home/用户/测试文件");
    EXPECT_EQ(store.GetString("常规", "安装位置", "none"), "none");
    EXPECT_EQ(store.GetBinary("主窗口", "placement"), (std::vector<std::uint8_t>{0, 1, 255}));
    // A missing binary key gives a value that tests false instead of taking a default, unlike
    // GetInt and GetString.
    EXPECT_FALSE(store.GetBinary("主窗口", "missing"));
}

TEST(QtProfile, AStringWhereAnIntegerIsExpectedGivesTheDefault) {
    QTemporaryDir dir;
    QtProfile store((dir.path() + "/kpx.ini").toStdString());
    store.WriteString("页面设置", "纸张宽度", "wide");
    // "wide" does not read as an integer, so GetInt is expected to fall back to the given 2100
    // rather than to 0.
    EXPECT_EQ(store.GetInt("页面设置", "纸张宽度", 2100), 2100);
}

} // namespace
} // namespace kpx
