// The updater's own texts: messages, status lines, button and control texts.
#pragma once

namespace kpx::freshet {

// Start-up.
inline constexpr char kUsageText[] = "程序名 版本号 版本文件URL 安装路径";
inline constexpr char kNotHttpsText[] = "版本文件URL应为https://开头！";
inline constexpr char kPlainHttpFormat[] =
    "版本文件URL“%s”不加密：应为https://开头，否则途中任何人都能替换下载的程序。";
inline constexpr char kNoNetworkText[] = "无法连接到网络，请稍后再试！";
// %s is the program name exactly as passed.
inline constexpr char kBadProgramNameFormat[] = "程序名“%s”无效：应为安装目录中的一个文件名。";
// %s is the folder after its leading quote is dropped.
inline constexpr char kRelativeFolderFormat[] = "安装路径“%s”应为绝对路径。";

// Dialog template texts.
inline constexpr char kDialogTitle[] = "Qorvane软件更新程序";
// %s takes the program name; the title is set once the probe succeeds.
inline constexpr char kDialogTitleFormat[] = "Qorvane软件更新程序 - %s";
inline constexpr char kAboutMenuText[] = "关于 Freshet(&A)...";
inline constexpr char kStatusTemplateText[] = "当前下载文件";
inline constexpr char kCurrentVersionTemplateText[] = "当前版本:";
inline constexpr char kInfoGroupText[] = "更新信息";
inline constexpr char kVersionGroupText[] = "版本信息";
inline constexpr char kTotalProgressText[] = "总进度";
inline constexpr char kHomePagePromptText[] = "访问官网获取最新信息:";
// The action button texts. Stage decides which one is shown and whether it is enabled.
inline constexpr char kButtonNext[] = "下一步";
inline constexpr char kButtonUpdate[] = "更新";
inline constexpr char kButtonDone[] = "完成";
inline constexpr char kButtonCancel[] = "取消";

// About box.
inline constexpr char kAboutTitle[] = "关于 Freshet";
inline constexpr char kAboutVersionText[] = "更新程序 2013.04.15 版";
inline constexpr char kAboutLineText[] = "检查并安装 KPX 分析系统与 RWB 采集系统的新版本。";
inline constexpr char kAboutOk[] = "确定";

// Version check.
inline constexpr char kCurrentVersionFormat[] = "当前版本： %s";
inline constexpr char kNewestVersionFormat[] = "最新版本： %s";
// Shown when the check starts. It is replaced by kReadingText after an accepted head, then by the
// found, up-to-date or failed text.
inline constexpr char kConnectingText[] = "正在连接到服务器...";
inline constexpr char kConnectFailedText[] = "连接服务器失败!";
inline constexpr char kReadingText[] = "读取版本信息...";
// Why the check failed, shown in the information box under "连接服务器失败!".
inline constexpr char kCheckStatusFormat[] = "服务器返回 HTTP %d，没有版本文件。";
// The 1 MiB here matches kMaxVersionFileBytes (1 << 20); change both together.
inline constexpr char kCheckTooLongText[] = "版本文件超过 1 MiB，不是更新程序的版本文件。";
inline constexpr char kCheckEncodingFormat[] =
    "服务器以未请求的编码（Content-Encoding: %s）发送版本文件。";
inline constexpr char kFoundNewText[] = "发现新版本！";
inline constexpr char kUpToDateText[] = "已是最新版";
inline constexpr char kNoUpdateText[] = "没有可用更新";

// Installation.
inline constexpr char kRunningQuestionSuffix[] =
    "程序正在运行!\n请保存数据，点击‘是’后将强行关闭程序，开始更新。\n是否立即更新？";
// %d is filled from the close outcome's error value.
inline constexpr char kTerminateOpenFailedFormat[] = "强制关闭程序失败，错误代码为： %d";
inline constexpr char kTerminateFailedText[] = "关闭程序失败，请手动关闭程序！";
inline constexpr char kUpdateErrorText[] = "更新过程中出现错误！";
inline constexpr char kUpdateDoneText[] = "更新完成";
inline constexpr char kDownloadingFormat[] = "正在下载文件： %s";
inline constexpr char kWriteFailedPrefix[] = "写入文件 ";
// Follows the install folder and file name; kCauseFormat may be appended after it.
inline constexpr char kWriteFailedSuffix[] = " 错误！\n该文件正在使用，请关闭程序！";
// Shown when the final replacement fails, followed by the cause from LastError.
inline constexpr char kReplaceFailedText[] =
    "程序正在运行，更新失败，请手动关闭程序后，再进行更新！";
// %s is the install folder with the program's .exe name appended.
inline constexpr char kRwbDoneFormat[] = "RWB 采集系统文件已更新完毕，请到如下目录找到该文件后，"
                                         "覆盖仪器中的该文件即可。\n%s";
// Takes the program path and then the launcher's error text.
inline constexpr char kLaunchFailedFormat[] = "无法启动 %s：%s";
// The cause added to the boxes of a local failure, after the box's own text.
inline constexpr char kCauseFormat[] = "\n原因：%s。";
inline constexpr char kClosingFormat[] = "正在关闭 %s...";

// Failures of a download that the transfer itself does not report.
inline constexpr char kHttpStatusFormat[] = "下载 %s 失败：服务器返回 HTTP %d。";
inline constexpr char kRedirectFormat[] =
    "下载 %s 失败：服务器要求转向（HTTP %d），更新程序不跟随转向。";
// Both %lld take values cast to long long: first the bytes received, then the announced length.
inline constexpr char kShortBodyFormat[] = "文件 %s 不完整：收到 %lld 字节，应为 %lld 字节。";
inline constexpr char kLongBodyFormat[] = "文件 %s 超出服务器声明的长度 %lld 字节。";
inline constexpr char kDigestMismatchFormat[] =
    "文件 %s 的 SHA-256 校验值不符，文件已损坏或被篡改。";
inline constexpr char kBadDigestKeyFormat[] =
    "版本文件中 %s 的值不是 64 位十六进制的 SHA-256 校验值。";
inline constexpr char kBadFileNameFormat[] =
    "版本文件中的文件“%s”无效：只能是安装目录中的普通文件名。";
inline constexpr char kEncodingFormat[] =
    "下载 %s 失败：服务器以未请求的编码（Content-Encoding: %s）发送，文件未安装。";
inline constexpr char kDuplicateFileFormat[] = "版本文件中的文件 %s 出现了不止一次。";
// %d takes kMaxFileCount.
inline constexpr char kTooManyFilesFormat[] =
    "版本文件列出的文件超过 %d 个，更新程序不安装这样的版本，没有下载任何文件。";

// Transfer failures (the transport's own reasons).
inline constexpr char kConnectTimeoutText[] = "连接服务器超时。";
inline constexpr char kTransferTimeoutFormat[] = "%d 秒内没有收到数据，传输已中止。";
inline constexpr char kStalledFormat[] = "%d 秒内收到的数据不足 %d 字节，传输过慢，已中止。";
// OnFileDone compares the transfer error with this exact text, so a close reported in other words
// is not treated as a short body.
inline constexpr char kConnectionClosedText[] = "服务器在传输中关闭了连接。";
// Also used by OnResponseHead for a version-file redirect to a scheme other than https; %s is the
// escaped Location.
inline constexpr char kNotHttpsFormat[] = "拒绝下载 %s：更新程序只从 https:// 地址下载。";

} // namespace kpx::freshet
