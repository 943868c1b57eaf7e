// The hints of the document's UpdateAllViews, decoded in one place for every receiver.
#pragma once

#include <cstdint>

namespace kpx {

class CTestData;

// The plain hints.
inline constexpr std::intptr_t kHintDataChanged = 0;
inline constexpr std::intptr_t kHintCommitForms = 10;
inline constexpr std::intptr_t kHintChannelsSwitched = 20;
inline constexpr std::intptr_t kHintReloadSettings = 30;
inline constexpr std::intptr_t kHintDisableViews = 50;
inline constexpr std::intptr_t kHintEnableViews = 55;
inline constexpr std::intptr_t kHintReloadForms = 60;

// The reading half of a packed hint for a whole grade; the grade half for an edit that
// belongs to no single grade (a time of the reading schedule).
inline constexpr int kWholeGrade = 0xFFFF;
inline constexpr int kNoGrade = 0xFFFF;

// (grade << 16) | reading, each half cut to 16 bits.
std::intptr_t PackItemHint(int grade, int reading);

enum class HintKind {
    DataChanged,      // 0
    CommitForms,      // 10: the parameter forms write their fields back
    ChannelsSwitched, // 20
    ReloadSettings,   // 30: standard, load-control and alarm forms reload
    DisableViews,     // 50
    EnableViews,      // 55
    ReloadForms,      // 60
    Item,             // one reading or a whole grade changed
};

struct UpdateHint {
    HintKind kind = HintKind::DataChanged;
    int grade = 0;         // Item only
    int reading = 0;       // Item only; kWholeGrade for the whole grade
    bool withData = false; // Item only: the document's test data came with it

    bool IsWholeGrade() const { return kind == HintKind::Item && reading == kWholeGrade; }
    friend bool operator==(const UpdateHint&, const UpdateHint&) = default;
};

// A hint that carries the document's own test data is always an item, whatever its value
// (grade 0 at reading 10 packs to 10); without it the plain values keep their meaning and
// any other value is an item without data. An object that is not the document's test data
// counts as none.
UpdateHint DecodeUpdateHint(std::intptr_t hint, const void* object, const CTestData* testData);

} // namespace kpx
