// Sheets, a parent and a strip window in memory, for the tab-strip tests without a display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/sheet_scroll_bar.h"
#include "grid/sheet_window.h"
#include "platform/recording_dc.h"

namespace kpx::test {

// Everything the strip does to the fakes, in order, e.g. "show 汇总表", "changing - 汇总表".
using EventLog = std::vector<std::string>;

// Appends each show or hide to the shared log, even when the state does not change. The client
// rect leaves out its own bar's width at the right: a rect 0..420 with a width of 20 ends at 400.
class FakeSheet : public SheetWindow {
public:
    FakeSheet(std::string title, EventLog* log) : title(std::move(title)), m_log(log) {}

    std::string GetWindowText() const override { return title; }
    bool IsWindowVisible() const override { return visible; }
    void ShowWindow(bool show) override {
        visible = show;
        m_log->push_back((show ? "show " : "hide ") + title);
    }
    void MoveWindow(const Rect& r) override { rect = r; }
    Rect GetClientRectInParent() const override {
        return {rect.left, rect.top, rect.right - ownScrollBarWidth, rect.bottom};
    }
    // Counts every call and then runs the optional hook, so a test can show or hide the strip's
    // bar from inside an activation.
    void UpdateScrollBars() override {
        ++scrollBarUpdates;
        if (onUpdateScrollBars) {
            onUpdateScrollBars();
        }
    }
    // Keeps each forwarded code, position and bar unfiltered, for comparison with what the strip
    // received.
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override {
        hscrolls.push_back({code, pos, bar});
    }

    struct HScroll {
        int code;
        int pos;
        SheetScrollBar* bar;
    };
    std::string title;
    bool visible = false;
    Rect rect;
    int ownScrollBarWidth = 0;
    int scrollBarUpdates = 0;
    std::function<void()> onUpdateScrollBars;
    std::vector<HScroll> hscrolls;

private:
    // Not owned; the log must outlive the sheet.
    EventLog* m_log;
};

class FakeParent : public SheetsParent {
public:
    Rect GetClientRect() const override { return client; }
    int GetSheetCount() const override { return static_cast<int>(sheets.size()); }
    SheetWindow* GetSheet(int index) const override {
        return sheets[static_cast<std::size_t>(index)].get();
    }
    // The sheets sit behind unique_ptr, so the pointer returned stays valid as later Adds grow the
    // vector.
    FakeSheet* Add(const std::string& title, EventLog* log) {
        sheets.push_back(std::make_unique<FakeSheet>(title, log));
        return sheets.back().get();
    }

    Rect client{0, 0, 400, 300};
    std::vector<std::unique_ptr<FakeSheet>> sheets;
};

// Text is measured with the recording context's metric: the tab font of a 16-pixel strip is
// 12 pixels high, so a Chinese character is 12 pixels wide and a Latin one 6.
class FakeStripWindow : public StripWindow {
public:
    void MoveWindow(const Rect& r) override { rect = r; }
    Rect GetWindowRect() const override { return rect; }
    Rect GetClientRect() const override { return {0, 0, rect.Width(), rect.Height()}; }
    void Invalidate() override { ++invalidations; }
    void SetFocus() override { focused = true; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    // Capture counts as held when the strip took it or when otherCapture pretends another window
    // holds it.
    bool IsCaptureHeld() const override { return captured || otherCapture; }
    // Each call hands out a new recording context, so nothing drawn carries over from one call to
    // the next.
    std::unique_ptr<Dc> GetDC() override { return std::make_unique<RecordingDc>(); }
    // At the default of 16, a 400-pixel-high client gives the strip the band 384..400.
    int GetScrollThumbHeight() const override { return thumb; }
    bool IsWindowVisible() const override { return shown; }

    Rect rect;
    bool shown = true;
    int thumb = 16;
    int invalidations = 0;
    bool focused = false;
    bool captured = false;
    bool otherCapture = false;
};

class FakeListener : public SheetsListener {
public:
    explicit FakeListener(EventLog* log) : m_log(log) {}
    void OnSheetChanging(SheetWindow* oldSheet, SheetWindow* newSheet) override {
        m_log->push_back("changing " + Name(oldSheet) + " " + Name(newSheet));
    }
    void OnSheetChanged(SheetWindow* newSheet) override {
        m_log->push_back("changed " + Name(newSheet));
    }

private:
    // A missing sheet, as in the first activation's old sheet, is logged as "-".
    static std::string Name(SheetWindow* s) { return s ? s->GetWindowText() : "-"; }
    EventLog* m_log;
};

} // namespace kpx::test
