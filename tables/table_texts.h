// The texts of the tables' questions and refusals.
#pragma once

namespace kpx {

inline constexpr char kMsgDeleteGrade[] = "您真的决定删除这一级数据吗?";
inline constexpr char kMsgDeleteReading[] = "您真的决定删除这个数据吗?";
inline constexpr char kMsgDeleteOnlyReading[] =
    "这是本级唯一的记录数据，删除此数据将会删掉这一级数据，\n您真的要删除吗?";
inline constexpr char kCaptionWarning[] = "警告";

// EditSchedule shows this when a typed time for row 12 does not lie after row 11's time.
inline constexpr char kMsgScheduleAfterPrevious[] = "输入的数必须大于上一个时刻才有效!";
// A printf format whose %s EditSchedule fills with kMsgScheduleFromBehind, into a 512-byte buffer.
inline constexpr char kMsgScheduleBetweenFormat[] =
    "输入的数必须在上一个时刻和下一个时刻之间才有效!\n%s";
inline constexpr char kMsgScheduleFromBehind[] = "如果一定要改为此数，您可以从后面的时间向前改动!";
// RefuseSchedule uses this caption for each schedule refusal, including the integer-range message.
inline constexpr char kCaptionError[] = "错误";

} // namespace kpx
