// The calibration-table files (.wld, .qld): their bytes, their names and reading them from disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calib_table.h"

namespace kpx {

// The file's fixed lines; other programs read these files and expect them as they are.
inline constexpr char kCalibFileTitle[] = "位移计率定表";
inline constexpr char kCalibFileNumber[] = "编号：,";
inline constexpr char kCalibFileDate[] = "率定日期：,";
inline constexpr char kCalibFileRange[] = "率定最大量程（mm）：,";
inline constexpr char kCalibFileInterval[] = "率定间隔（mm）：,";
inline constexpr char kCalibFileColumns[] = "位移（mm）,频率（Hz）";
inline constexpr int kCalibHeaderLines = 6;

// Which text of a table cannot go into its file, if any.
struct CalibTextProblem {
    bool found = false;
    int field = 0; // 0 number, 1 date, 2 range, 3 interval, 4 a row
    int row = 0;   // the row's number from 1, for field 4
};
// A text with a line break or a character GBK cannot hold would not read back as written.
CalibTextProblem FindUnsavableText(const CalibTable& table);

// The file: GBK, each line ended by LF only, the last row's LF ending the file. The texts
// go in exactly as typed; check them with FindUnsavableText first.
std::vector<std::uint8_t> WriteCalibFile(const CalibTable& table);

struct CalibReadResult {
    enum Status { kOk, kTooFewLines, kNotGbk } status = kOk;
    int lines = 0;   // kTooFewLines: the lines the file has
    int badLine = 0; // kNotGbk: the first line that does not decode, from 1
    CalibTable table;
};
// Lines 2 to 5 give number, date, range and interval (the part after the first comma, the
// whole line without one); rows follow line 6, column 1 before the first comma (empty
// without one) and column 2 after it. A CR before an LF is dropped, as a file saved with
// CRLF line ends has it. Each parameter field loses the quotes a spreadsheet program puts
// round it; rows keep theirs. kind is left as it is.
CalibReadResult ReadCalibFile(std::span<const std::uint8_t> bytes);

// Whether number can name a file in the calibration folder by itself: not empty, not "." or
// "..", no separator ('/' or '\'), no control character.
bool IsPlainFileName(std::string_view number);
// folder, one separator, number and ".wld" or ".qld" by kind.
std::string CalibFilePath(std::string_view folder, std::string_view number, int kind);

// A whole file opened for reading only: 0, or the errno of the failure (EFBIG for a file
// above maxBytes, EINVAL for anything but a regular file).
inline constexpr std::size_t kMaxCalibFileBytes = 1u << 20; // tables are a few kilobytes
int LoadCalibBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxBytes = kMaxCalibFileBytes);

// A short reason for an errno, in the program's language.
std::string FileErrorText(int error);

} // namespace kpx
