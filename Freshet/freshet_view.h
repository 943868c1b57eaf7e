// What the update flows do to the dialog; the Qt dialog implements it, tests record it.
#pragma once

#include <string>

namespace kpx::freshet {

class FreshetView {
public:
    virtual ~FreshetView() = default;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetCurrentVersionText(const std::string& text) = 0;
    virtual void SetNewestVersionText(const std::string& text) = 0;
    virtual void SetInfoText(const std::string& text) = 0;
    // percent 0..100; kBusy shows a bar that moves without a known end.
    static constexpr int kBusy = -1;
    virtual void SetFileBar(int percent) = 0;
    virtual void SetTotalBar(int percent) = 0;
    virtual void SetActionButton(const std::string& text, bool enabled) = 0;
    virtual void StartAnimationTimer(int intervalMs) = 0;
    virtual void StopAnimationTimer() = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Closes the dialog with IDOK or IDCANCEL.
    virtual void EndDialog(int result) = 0;
};

} // namespace kpx::freshet
