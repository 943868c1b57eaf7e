// The document's channel-setup command: the dialog on a working copy, then the document.
#pragma once

namespace kpx {

class CTarnDoc;
class CurveDialogs;

// Command ID_CHANNEL_SETUP: shows the channel dialog on a copy of the project info; on OK the
// document takes the copy, is marked modified and updates its views. True when it did.
bool RunChannelSetup(CTarnDoc& doc, CurveDialogs& dialogs);

} // namespace kpx
