// The channel-setup command.
#include "curves/channel_setup_command.h"

#include "curves/curve_window.h"
#include "record/tarn_doc.h"

namespace kpx {

bool RunChannelSetup(CTarnDoc& doc, CurveDialogs& dialogs) {
    // The dialog edits a copy, so Cancel leaves the document untouched; only OK hands the copy to
    // ApplyChannelSetup.
    PROJECT_INFO copy = doc.GetProjectInfo();
    if (!dialogs.ChannelSetup(copy))
        return false;
    doc.ApplyChannelSetup(copy);
    return true;
}

} // namespace kpx
