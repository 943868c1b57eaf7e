// The system's error numbers in the updater's own language, for the boxes that tell the cause.
#pragma once

#include <string>

namespace kpx::freshet {

// A short cause in Chinese ("磁盘空间不足", "目录只读", ...); an unknown number is named as such.
std::string SystemErrorText(int err);

} // namespace kpx::freshet
