/*
 * Checks that bytes are a placeable Windows metafile and turns them into a WordPicture whose
 * natural size in points comes from the placeable header's box and its units per inch. The file
 * reader gathers the file in 64 KiB chunks under a 64 MiB cap, hands the bytes to the same check
 * and puts the path in front of any error.
 */
#include "office/docx/word_document_picture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/byte_order.h"

namespace kpx {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;
// 64 MiB; a file is refused as soon as the bytes read so far pass this.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

} // namespace

bool PictureFromWmf(std::span<const std::uint8_t> bytes, WordPicture& picture, std::string& error) {
    if (bytes.size() < kPlaceableSize + kMetaHeaderSize ||
        ReadLE<std::uint32_t>(bytes.data()) != kPlaceableKey) {
        error = "not a placeable Windows metafile";
        return false;
    }
    // The box corners are signed 16-bit values at offsets 6 to 12, and the units per inch are
    // unsigned at offset 14, all little-endian.
    const int left = ReadLE<std::int16_t>(bytes.data() + 6);
    const int top = ReadLE<std::int16_t>(bytes.data() + 8);
    const int right = ReadLE<std::int16_t>(bytes.data() + 10);
    const int bottom = ReadLE<std::int16_t>(bytes.data() + 12);
    const int inch = ReadLE<std::uint16_t>(bytes.data() + 14);
    const std::uint8_t* meta = bytes.data() + kPlaceableSize;
    const int type = ReadLE<std::uint16_t>(meta);
    const int headerWords = ReadLE<std::uint16_t>(meta + 2);
    // Only metafile types 1 and 2 with a header size of 9 are taken, and a box of zero width or
    // height has no size to scale.
    if (right == left || bottom == top || inch == 0 || (type != 1 && type != 2) ||
        headerWords != 9) {
        error = "the metafile has no size or no metafile header";
        return false;
    }
    picture.wmf.assign(bytes.begin(), bytes.end());
    // std::abs lets a box given right to left or bottom to top still give a positive size; a box
    // 2880 units wide at 1440 units per inch gives 2880 * 72 / 1440 = 144 pt.
    picture.naturalWidthPt = std::abs(right - left) * 72.0 / inch;
    picture.naturalHeightPt = std::abs(bottom - top) * 72.0 / inch;
    picture.scalePercent = 100;
    return true;
}

bool PictureFromWmfFile(const std::string& path, WordPicture& picture, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    char chunk[65536];
    // A short last read sets failbit but leaves gcount above zero, so the final partial chunk is
    // still appended before the loop ends.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > kMaxPictureBytes) {
            error = path + ": the picture is too large";
            return false;
        }
    }
    // bad() marks a read error; reaching the end of the file only sets eof and fail, which are
    // expected here.
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (!PictureFromWmf(bytes, picture, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace kpx
