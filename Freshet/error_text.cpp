// Chinese causes for the errno values that writing, renaming and starting programs meet.
#include "Freshet/error_text.h"

#include <cerrno>

#include "Freshet/text_format.h"

namespace kpx::freshet {

// Maps an errno value to a short Chinese cause for the failure boxes. Some related numbers share
// one text: EACCES with EPERM, ETXTBSY with EBUSY, and EMFILE with ENFILE.
std::string SystemErrorText(int err) {
    switch (err) {
    case ENOSPC:
        return "磁盘空间不足";
    case EDQUOT:
        return "磁盘配额已用完";
    case EROFS:
        return "目录只读（只读文件系统）";
    case EACCES:
    case EPERM:
        return "目录只读或没有写入权限";
    case EISDIR:
        return "目标是文件夹";
    case ENOTDIR:
        return "路径中有一段不是文件夹";
    case ENOENT:
        return "文件或目录不存在";
    case ETXTBSY:
    case EBUSY:
        return "文件正在使用";
    case EFBIG:
        return "文件超出系统允许的大小";
    case EIO:
        return "磁盘读写错误";
    case EMFILE:
    case ENFILE:
        return "打开的文件过多";
    case ENAMETOOLONG:
        return "文件名过长";
    case EXDEV:
        return "不在同一文件系统上";
    case ENOEXEC:
        return "不是可执行的程序";
    case ENOMEM:
        return "内存不足";
    case EEXIST:
        return "文件已存在";
    case ELOOP:
        return "符号链接过多";
    default:
        // Any unlisted number is shown by its decimal value inside the generic text, so no input
        // gives an empty cause.
        return FormatText("系统错误 %d", err);
    }
}

} // namespace kpx::freshet
