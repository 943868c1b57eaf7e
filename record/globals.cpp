// The two program-wide switches that the file readers and several views share.
#include "record/globals.h"

namespace kpx {

int g_bCheckHeaderOnOpen = 1;
int g_bExtendedDisplay = 0;

} // namespace kpx
