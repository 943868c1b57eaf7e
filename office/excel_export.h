// The spreadsheet export's file: the raw records as tab-separated GBK text under an ".xls"
// name, one line per record after the header line, LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

class CSourceTable;

inline constexpr char kExcelDialogTitle[] = "输出到Excel文档";
inline constexpr char kExcelFilter[] = "Microsoft Excel 工作簿 (*.xls)|*.xls";
inline constexpr char kMsgNoRawRecords[] = "该试验没有原始记录，无法输出。";

// The chosen path with ".xls" appended unless it ends in exactly that (case counts).
std::string ExcelFilePath(std::string_view chosen);

// The file's bytes (GBK) from the raw-record table, arranged and refilled first.
std::string ExcelFileText(CSourceTable& table);

} // namespace kpx
