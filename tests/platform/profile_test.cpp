// The in-memory profile keeps each kind of value apart and yields defaults for missing keys.
#include "platform/profile.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

TEST(MemoryProfile, StoresAndDefaults) {
    MemoryProfile p;
    EXPECT_EQ(p.GetInt("图形样式", "作图点直径", 15), 15);
    p.WriteInt("图形样式", "作图点直径", 20);
    EXPECT_EQ(p.GetInt("图形样式", "作图点直径", 15), 20);
    EXPECT_EQ(p.GetInt("页面设置", "作图点直径", 15), 15) << "sections are apart";
    p.WriteString("图形样式", "标题字体", "宋体");
    EXPECT_EQ(p.GetString("图形样式", "标题字体", "Times New Roman"), "宋体");
    EXPECT_FALSE(p.GetBinary("图形样式", "标题字体"));
    EXPECT_TRUE(p.Has("图形样式", "标题字体"));
    EXPECT_FALSE(p.Has("图形样式", "x"));
}

} // namespace
} // namespace kpx
