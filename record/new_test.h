// The new-test wizard's values, their checks, and what the wizard needs from the window side.
#pragma once

#include <array>
#include <string_view>

#include "record/test_header.h"

namespace kpx {

class Prompt;

inline constexpr int kWizardIntervalCount = 12;

// Ranges of the wizard's numeric boxes, checked when its values are taken.
inline constexpr int kMaxLoadMin = 1, kMaxLoadMax = 100000;
inline constexpr int kGradeCountMin = 1, kGradeCountMax = 30;
inline constexpr int kFirstMultipleMin = 1, kFirstMultipleMax = 9;
inline constexpr int kIntervalMin = 0, kIntervalMax = kMaxStoredInterval;

inline constexpr char kMsgNewTestRefused[] = "对不起! 部分参数输入错误, 无法建立新文件!";
inline constexpr char kCaptionNewTestRefused[] = "错误";

struct NewTestValues {
    int includeUnloading = 1;
    int maxLoad = 1000; // kN
    int gradeCount = 10;
    int firstMultiple = 2; // the first loading grade is firstMultiple / gradeCount of maxLoad
    std::array<int, kWizardIntervalCount> loadIntervals = {0,  5,  10, 15, 15, 15,
                                                           30, 30, 30, 30, 30, 30};
    std::array<int, kWizardIntervalCount> unloadIntervals = {0,   15,  15,  30,  180, 180,
                                                             180, 180, 180, 180, 180, 180};
};

// An interval box's text as a number: leading blanks, a sign and digits; text that is not a
// number reads as 0, and a number too large for an int is cut to the int's range.
int IntervalFromText(std::string_view text);

// The first interval the header cannot hold, counted over the loading then the unloading
// intervals (0..23), or -1. A negative interval counts only at position 0: elsewhere the
// refusal below catches it.
int FirstIntervalOutOfRange(const NewTestValues& values);

// The check of the wizard's OK after its range checks: every interval at positions 1 to 11
// above 0, a grade count that is not 0 and not below the first multiple.
bool NewTestValuesAccepted(const NewTestValues& values);
// The range checks as well: values BuildNewTest can build from.
bool NewTestValuesUsable(const NewTestValues& values);

// The wizard's OK: IDOK for accepted values; otherwise a beep and the refusal box, and IDCANCEL
// (the wizard then closes as if cancelled).
int ConfirmNewTestValues(const NewTestValues& values, Prompt& prompt);

// What the new-test command asks of the window side.
class NewTestUi {
public:
    virtual ~NewTestUi() = default;
    // The framework's question whether to save the modified document; false when the user
    // cancelled (the document has been saved or dropped otherwise).
    virtual bool SaveModified() = 0;
    // Runs the wizard on values (defaults on entry); true when it closed with OK.
    virtual bool RunWizard(NewTestValues& values) = 0;
};

} // namespace kpx
