// libFuzzer target: every reader takes any bytes without crashing, hanging or running away
// with memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/prompt.h"
#include "record/tarn_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kpx::SilentPrompt prompt;
    kpx::CTarnDoc doc;
    doc.SetPrompt(&prompt);
    const std::span<const std::uint8_t> bytes(data, size);
    doc.ReadFileBytes(bytes);
    // The readers by themselves, whatever the signature says.
    doc.ReadDataFile(bytes);
    doc.ReadOldTestFile(bytes);
    // What was read must write out again.
    (void)doc.WriteAnalysisFile();
    doc.SetKindToWrite(1);
    (void)doc.WriteTestFile();
    return 0;
}
