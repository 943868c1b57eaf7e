// What the open dialog's preview reads of a file: the header and the parts its panels show,
// found by the layout's offsets, so that a long test previews as fast as a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "record/file_prefix.h"
#include "record/loaded_test.h"

namespace kpx {

// Reads at an offset within the length the file had when it was opened.
class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to n bytes at offset into dst: fewer at the end of the file or when it cannot be read.
    virtual std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) = 0;
};

// A regular file; null for anything else (a folder, a FIFO, a device) and for a file that
// cannot be opened.
std::unique_ptr<PreviewSource> OpenPreviewFile(const std::string& path);

// The parts the preview shows of an "MROVA" file of kind 1, 2 or 3, read and checked as the
// readers read and check them, as if the file held these parts only:
// - kind 1: the header and the last raw block the readers keep (the first block when the file
//   announces one raw record or none), and the number of blocks up to it;
// - kinds 2 and 3: the header and the readings, not the raw blocks.
// A kind 1 file whose counts agree with its size is read in a few kilobytes whatever its
// length; one whose counts do not is walked block by block through a small window, as the
// readers would walk it, to find what they keep.
struct PreviewParts {
    ReadOutcome outcome;
    LoadedTest test;
    std::int64_t heldRaw = 0; // kind 1: raw blocks held up to the one in test.raw
};
PreviewParts ReadPreviewParts(PreviewSource& file, const FilePrefix& prefix);

} // namespace kpx
