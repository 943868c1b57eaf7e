// Texts of the calibration-table tool: its labels, columns, questions and messages.
#pragma once

namespace kpx {

inline constexpr char kCalibDialogTitle[] = "率定表工具";

// Radios, fields and the button.
inline constexpr char kCalibTypeDisplacement[] = "位移率定表";
inline constexpr char kCalibTypeJack[] = "千斤顶率定表";
inline constexpr char kCalibSourceNew[] = "新建率定表";
inline constexpr char kCalibSourceOpen[] = "查看或修改已有率定表";
inline constexpr char kCalibNumberLabel[] = "编    号:";
inline constexpr char kCalibDateLabel[] = "率定日期:";
inline constexpr char kCalibNewEntries[] = "新建表项";

// Labels of range and interval: the dialog's own at start, then those of a type change.
inline constexpr char kCalibRangeLabelStart[] = "位移表最大量程(mm):";
inline constexpr char kCalibIntervalLabelStart[] = "率 定 间 隔(mm):";
inline constexpr char kCalibRangeLabelMm[] = "位移表最大量程(mm)";
inline constexpr char kCalibIntervalLabelMm[] = "率定间隔(mm)";
inline constexpr char kCalibRangeLabelKn[] = "位移表最大量程(KN)";
inline constexpr char kCalibIntervalLabelKn[] = "率定间隔(KN)";

// List columns.
inline constexpr char kCalibColumnIndex[] = "序号";
inline constexpr char kCalibColumnDisplacement[] = "位移(mm)";
inline constexpr char kCalibColumnFrequency[] = "频率(HZ)";
inline constexpr char kCalibColumnLoad[] = "荷载(KN)";
inline constexpr char kCalibColumnPressure[] = "压强(Mpa)";

// Questions and messages.
inline constexpr char kMsgCalibChooseSource[] = "请先选择打开率定表或新建率定表后再编辑！";
inline constexpr char kMsgCalibEmptyParameters[] = "请输入率定表参数中各项参数不能为空！";
inline constexpr char kAskCalibClearForRows[] =
    "新建参数表将会清除当前表中数据！选择“是”新建参数表，选择“否”取消";
inline constexpr char kAskCalibToJack[] =
    "选择千斤顶率定表后，现有表中数据将会清空！是否确认修改？";
inline constexpr char kAskCalibToDisplacement[] =
    "选择位移率定表后，现有表中数据将会清空！是否确认修改？";
inline constexpr char kAskCalibDiscardForNew[] =
    "是否放弃当前正在修改的数据？选择“是”新建文件，选择“否”返回继续编辑。";
inline constexpr char kAskCalibDiscardForOpen[] =
    "是否放弃当前正在修改的数据？选择“是”打开文件，选择“否”返回继续编辑。";
inline constexpr char kAskCalibSaveUnmodified[] = "当前数据没有被修改过，是否要保存？";
inline constexpr char kAskCalibSave[] = "是否保存当前率定表？";

// The open dialog of each type.
inline constexpr char kCalibOpenTitleDisplacement[] = "打开位移率定表文件";
inline constexpr char kCalibOpenFilterDisplacement[] = "位移率定表文件 (*.wld) |*.wld||";
inline constexpr char kCalibOpenTitleJack[] = "打开千斤顶率定表文件";
inline constexpr char kCalibOpenFilterJack[] = "千斤顶率定文件 (*.qld) |*.qld||";
inline constexpr char kCalibExtensionDisplacement[] = ".wld";
inline constexpr char kCalibExtensionJack[] = ".qld";

// Refusals that keep the table as it is; %s is a file's path or a text, %d a count.
inline constexpr char kMsgCalibTooManyRows[] =
    "最大量程与率定间隔之比太大，表项不能超过 %d 行！请增大率定间隔或减小最大量程。";
inline constexpr char kMsgCalibBadNumber[] =
    "编号“%s”不能作为文件名！\n编号不能为空，不能是“.”或“..”，也不能含有 / \\ 或控制字符。";
inline constexpr char kMsgCalibSaveFailed[] = "无法保存率定表文件 %s ：%s";
inline constexpr char kMsgCalibOpenFailed[] = "无法打开率定表文件 %s ：%s";
inline constexpr char kMsgCalibTooFewLines[] =
    "文件 %s 不是率定表文件：只有 %d 行，率定表文件至少有 6 行。";
inline constexpr char kMsgCalibNotGbk[] =
    "文件 %s 第 %d 行含有无法识别的字符，率定表文件应为 GBK 编码。";
inline constexpr char kMsgCalibTooLarge[] = "文件 %s 太大，不是率定表文件。";
// A row whose cell is not a number (column 2 may be empty): told on opening, refused on saving.
inline constexpr char kMsgCalibOpenedNonNumber[] =
    "文件 %s 第 %d 行的数值不是数字，请修改后再保存。";
inline constexpr char kMsgCalibNonNumberRow[] = "第 %d 行的数值不是数字，请修改后再保存。";
inline constexpr char kMsgCalibUnsavableText[] =
    "%s含有无法保存的字符（换行或 GBK 编码中没有的字符），请修改后再保存。";

} // namespace kpx
