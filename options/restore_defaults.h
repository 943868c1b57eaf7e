// The values the general page's "恢复默认值" gives the working records.
#pragma once

#include <string>

#include "record/settings_records.h"

namespace kpx {

class ProfileStore;

inline constexpr char kMsgRestoreDefaults[] = "即将把所有的设置改为默认值，是否继续？";
inline constexpr char kKeyInstallFolder[] = "安装位置";

// Colours, faces, heights, widths, styles, the point look and the background; the geometry,
// the layout size and the display scale keep theirs. Both curves turn yellow.
void RestoreGraphDefaults(GRAPH_SETTINGS& graph);
// Everything but the title height, the space after the title and the heading height.
void RestorePageDefaults(PAGE_SETUP& page);
// The nine flags on, the spares 0, no zero-minute rows, 3:2, layout 3, simple summary on,
// the first title, annotation on the first page only.
void RestorePrintDefaults(PRINT_OPTIONS& print);
// Both folders the profile's install folder ("常规", "安装位置"); without one (no profile, no
// value, an empty value) the start-up folders beside the program (programFolder ends in '/').
FOLDER_PATHS RestoredFolders(const ProfileStore* profile, const std::string& programFolder);

} // namespace kpx
