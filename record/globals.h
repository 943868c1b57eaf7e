// The two program-wide switches that the file readers and several views share.
#pragma once

namespace kpx {

// While 1 the document examines a file before it opens it.
extern int g_bCheckHeaderOnOpen;
// The extended data display switch; never stored.
extern int g_bExtendedDisplay;

} // namespace kpx
