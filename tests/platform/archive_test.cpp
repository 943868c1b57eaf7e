// The byte archive and its count encoding.
#include "platform/archive.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

TEST(Archive, CountEncodingWidths) {
    struct Case {
        std::uint64_t count;
        std::size_t bytes;
    } cases[] = {{0, 2}, {0xFFFE, 2}, {0xFFFF, 6}, {0xFFFFFFFEu, 6}, {0xFFFFFFFFu, 14}};
    for (const auto& c : cases) {
        Archive out;
        out.WriteCount(c.count);
        EXPECT_EQ(out.Buffer().size(), c.bytes) << c.count;
        Archive in(out.Buffer());
        EXPECT_EQ(in.ReadCount(), c.count);
    }
}

TEST(Archive, ReadingPastTheEndThrows) {
    const std::uint8_t bytes[3] = {1, 2, 3};
    Archive in(bytes);
    std::uint8_t buf[4];
    EXPECT_THROW(in.Read(buf, 4), ArchiveError);
    in.Read(buf, 3);
    EXPECT_EQ(buf[2], 3);
}

TEST(Archive, NothingMovesForAnEmptyBlock) {
    // An empty grade stores no readings and has no block to load them into.
    Archive out;
    out.Write(nullptr, 0);
    EXPECT_TRUE(out.Buffer().empty());
    const std::uint8_t bytes[1] = {7};
    for (std::span<const std::uint8_t> input :
         {std::span<const std::uint8_t>(), std::span<const std::uint8_t>(bytes)}) {
        Archive in(input);
        in.Read(nullptr, 0);
        EXPECT_EQ(in.Remaining(), input.size());
    }
}

} // namespace
} // namespace kpx
