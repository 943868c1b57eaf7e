// The document's save decisions, its questions and the enabling of its commands, as plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/file_format.h"
#include "record/file_writer.h"

struct stat;

namespace kpx {

class CTarnDoc;
class Document;
class CTestData;
struct INSTRUMENT_INFO;

// Texts of the questions and messages of saving and of the document's commands.
inline constexpr char kMsgSaveTestAsAnalysis[] =
    "后缀名.RWB或.RWB2测试文件 将另存为 后缀名.KPX或.KPX2分析文件，是否继续？";
inline constexpr char kMsgOldFileFormat[] =
    "将老版本rwb文件保存成什么格式？\n\n选择“是”将保存为分析文件KPX格式\n\n"
    "选择“否”将保存为新的RWB文件格式\n\n选择“取消”取消本次操作";
inline constexpr char kCaptionOldFileFormat[] = "转换数据格式";
// The question before a file the user did not confirm is replaced; %s is its path.
inline constexpr char kMsgOverwriteFormat[] = "文件 %s 已存在，是否覆盖？";
// The question before a save replaces a file that changed on disk since the document read or
// last wrote it (another window's save, another program); %s is its path.
inline constexpr char kMsgChangedOnDiskFormat[] = "文件 %s 已被其他程序修改。是否覆盖？";
inline constexpr char kMsgSaveFailed[] = "保存文档失败。";
inline constexpr char kMsgRestoreFromRaw[] =
    "从原始数据恢复将废除对数据进行的所有修改!\n您是否继续?";
inline constexpr char kCaptionRestore[] = "警告";

inline constexpr char kSaveDialogTitle[] = "保存文件";
inline constexpr char kSaveDialogFilter[] = "QZ静载测试分析文件(*.KPX;*.KPX2)|*.KPX;*.KPX2|";
// The document template's name of a new document.
inline constexpr char kNewDocumentTitle[] = "新文件.KPX";

// A message box as the document shows it.
struct PromptBox {
    std::string text;
    std::string caption; // empty: the program's name
    unsigned flags = 0;
};

// A path split at the last dot of its file name, also when that dot is the name's first
// character; a dot inside a folder name starts no extension.
struct SplitPath {
    std::string stem;      // everything before the dot, or the whole path without one
    std::string extension; // after the dot, as written
    bool hasDot = false;
};
SplitPath SplitAtExtension(std::string_view path);

// The name the save dialog proposes: the path name, or the title when there is none, without
// its extension; ".RWB" becomes ".KPX" and ".RWB2" ".KPX2", exactly in upper case.
std::string ProposedSaveName(std::string_view pathName, std::string_view title);

// What a save writes, for the document's origin and the path the user confirmed.
struct SavePlan {
    bool cancelled = false;     // the old-file question was cancelled
    std::string path;           // the file written
    int kind = kKindReadings;   // the kind written
    bool takesPathName = false; // the document's path name becomes path
    bool rebuildSnapshots = false;
};
// oldFileAnswer is the answer to the old-file question (IDYES, IDNO or IDCANCEL); only
// kOriginOldTestFile asks it. The extension test of the mapping ignores case.
SavePlan PlanSave(int origin, int currentKind, std::string_view path, int oldFileAnswer = 0);

// Whether writing plan.path needs the user's word: it is not the file the user confirmed
// and a file is there already.
bool NeedsOverwriteQuestion(std::string_view confirmed, std::string_view final);
// Whether path is an existing file that may not be written, which a save must leave alone.
bool IsReadOnlyFile(std::string_view path);
PromptBox OverwriteQuestion(std::string_view path);
PromptBox ChangedOnDiskQuestion(std::string_view path);

// A file as the document last read or wrote it: another program's save (a new file renamed
// over it) or a write in place shows as a difference.
struct FileStamp {
    FileIdentity file;
    std::int64_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;

    bool operator==(const FileStamp&) const = default;
};
// Unknown when nothing is at path.
FileStamp StampOf(const std::string& path);
FileStamp StampOf(const struct ::stat& st);
PromptBox OldFileFormatQuestion();
PromptBox SaveTestAsAnalysisQuestion();
PromptBox RestoreQuestion();

// Enable rules of the document's update handlers.
bool CanAddUnloading(const CTestData& grades); // ID_ADD_UNLOADING: every grade a loading grade
bool CanRestoreFromRaw(const INSTRUMENT_INFO& info); // ID_RESTORE_FROM_RAW: R != 0
bool CanSave(const Document& doc);                   // ID_FILE_SAVE: the document is modified
// The state the document's update handler gives command id; empty when it has none for it
// (the upload item ID_UPLOAD keeps the state the last reader gave it).
std::optional<bool> DocCommandEnabled(const CTarnDoc& doc, int id);

} // namespace kpx
