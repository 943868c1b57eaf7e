// Texts of the messages that opening a file shows.
#pragma once

namespace kpx {

// Opening shows this when the file was written by a newer program.
inline constexpr char kMsgNewerVersion[] = "该文件为高版本所创建文件, 无法打开 ！";
inline constexpr char kMsgUnknownType[] = "未知文件类型, 无法打开 ！";
inline constexpr char kMsgUnfinished[] = "该文件试验未结束，是否继续用分析软件打开？  ";
// The preview compares a read outcome's message with this text to decide whether the file shows as
// damaged.
inline constexpr char kMsgDamaged[] = "文件已损坏, 无法打开 ！";
inline constexpr char kMsgTruncated[] = "文件不完整, 只读出了其中的部分数据 ！";
inline constexpr char kMsgOpenFailed[] = "打开文档失败。";
inline constexpr char kMsgTooLarge[] = "文件太大, 无法打开 ！";
// Also the caption of the save-failed message.
inline constexpr char kCaptionError[] = "错误";
inline constexpr char kCaptionWarning[] = "警告";
// Caption of the overwrite and changed-on-disk questions of saving.
inline constexpr char kCaptionHint[] = "提示";

} // namespace kpx
