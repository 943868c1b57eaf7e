// A grid window without a display: a fixed client area, no focus, no painting, measured with
// the recording context's font metric, for tools that only need a table's cells.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "grid/grid.h"
#include "platform/recording_dc.h"

namespace kpx::tools {

class HeadlessGridWindow : public GridWindow {
public:
    explicit HeadlessGridWindow(const Rect& rect) : m_client{0, 0, rect.Width(), rect.Height()} {}

    Rect GetClientRect() const override { return m_client; }
    bool IsWindowVisible() const override { return false; }
    void Invalidate(const Rect* /*rect*/) override {}
    bool HasFocus() const override { return false; }
    bool EditorHasFocus() const override { return false; }
    void SetFocus() override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    bool IsKeyDown(unsigned /*vk*/) const override { return false; }
    void OnScrollBarChanged(int /*bar*/, const SheetScrollBar& /*state*/) override {}
    std::unique_ptr<Dc> GetDC() override { return nullptr; }
    std::unique_ptr<Dc> CreateMeasureDc() const override { return std::make_unique<RecordingDc>(); }
    // Nothing is edited here.
    void CreateInPlaceEdit(CGrid& /*grid*/, const EditorRequest& /*request*/) override {}
    // Nothing runs after the current input: there is no input.
    void Post(std::function<void()> /*task*/) override {}
    Point ClientToScreen(Point p) const override { return p; }
    Point ScreenToClient(Point p) const override { return p; }
    void SetArrowCursor() override {}
    void DestroyWindow() override {}

private:
    Rect m_client;
};

// Makes and owns the windows of the grids created on it; it must outlive them.
class HeadlessGridParent : public GridParent {
public:
    GridWindow* CreateGridWindow(CGrid& /*grid*/, const Rect& rect, std::string_view /*name*/,
                                 unsigned /*id*/, unsigned /*style*/) override {
        m_windows.push_back(std::make_unique<HeadlessGridWindow>(rect));
        return m_windows.back().get();
    }

private:
    std::vector<std::unique_ptr<HeadlessGridWindow>> m_windows;
};

} // namespace kpx::tools
