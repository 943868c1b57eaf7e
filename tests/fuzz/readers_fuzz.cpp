// libFuzzer target: every reader takes any bytes without crashing, hanging or running away
// with memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/prompt.h"
#include "record/file_preview.h"
#include "record/tarn_doc.h"

namespace {

// The bytes as the open dialog's preview reads a file.
class BytesSource : public kpx::PreviewSource {
public:
    explicit BytesSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        if (offset >= m_bytes.size() || n == 0)
            return 0;
        n = std::min<std::size_t>(n, static_cast<std::size_t>(m_bytes.size() - offset));
        std::memcpy(dst, m_bytes.data() + offset, n);
        return n;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kpx::SilentPrompt prompt;
    kpx::CTarnDoc doc;
    doc.SetPrompt(&prompt);
    const std::span<const std::uint8_t> bytes(data, size);
    doc.ReadFileBytes(bytes);
    // The readers by themselves, whatever the signature says.
    doc.ReadDataFile(bytes);
    doc.ReadOldTestFile(bytes);
    // The open dialog's preview, which finds the parts it shows by their offsets.
    BytesSource source(bytes);
    kpx::PreviewState preview;
    preview.LoadPreview("fuzz.RWB", &source);
    (void)kpx::BuildInfoPanel(preview);
    (void)kpx::BuildThumbnail(preview, {0, 0, 200, 150});
    // What was read must write out again.
    (void)doc.WriteAnalysisFile();
    doc.SetKindToWrite(1);
    (void)doc.WriteTestFile();
    return 0;
}
