// A Dc that records every primitive in device pixels, for tests of drawing code without Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace kpx {

// Text metric: a font of device height h (either sign; 0 means 16) has cell height |h|,
// ascent |h| - |h|/4, no leading, and characters |h|/2 wide (rounded up), wide (CJK)
// characters twice that; a non-zero LogFont width sets the narrow advance instead.
//
// Log lines use device coordinates, rectangles as [left,top,right,bottom) and colours as
// #RRGGBB, e.g. "Line (0,5)-(10,5) pen=solid/1/#000000". An optional canvas rasterises
// lines, fills, rectangles and edges with the pixel rules of the real backends, so that
// those rules can be checked without a display.
class RecordingDc : public Dc {
public:
    // A text run as the log line for it shows it, so that tests need not read the line back.
    struct TextRun {
        std::string text;
        int x = 0; // the cell's top left in device pixels
        int y = 0;
        int width = 0;  // the run's advance
        int height = 0; // the font's cell height
        COLORREF color = 0;
        std::optional<Rect> clip;

        Rect Cell() const { return {x, y, x + width, y + height}; }
        // The cell cut by the clip: its right may fall left of its left where nothing shows.
        Rect Shown() const;
        // Whether the clip cuts into the cell.
        bool Cut() const;
    };

    explicit RecordingDc(const DeviceInfo& device = Screen(640, 480));

    static DeviceInfo Screen(int width, int height);
    // A printer page at dpi, with the printable area offset from the paper's corner.
    static DeviceInfo Printer(int dpi, int width, int height, int offsetX = 0, int offsetY = 0);

    const std::vector<std::string>& Log() const { return m_log; }
    // Also log the state calls, one line each ("SelectPen dash/1/#000000", "SaveDC", ...).
    void LogStateCalls(bool on) { m_logState = on; }
    void ClearLog() {
        m_log.clear();
        m_texts.clear();
    }
    // The texts drawn since the log was last cleared, in order; with their cells.
    std::vector<std::string> Texts() const;
    const std::vector<TextRun>& TextRuns() const { return m_texts; }

    void EnableCanvas(COLORREF background = RGB(255, 255, 255));
    // CLR_INVALID outside the canvas or without one.
    COLORREF Pixel(int x, int y) const;

    std::unique_ptr<Dc> CreateCompatibleDc(int width, int height) const override;

protected:
    void OnChange(Change what) override;
    void OnSaveDc() override;
    TextMetric DeviceTextMetrics() const override;
    int DeviceTextWidth(std::string_view text) const override;

    void DoLine(Point from, Point to) override;
    void DoPolyline(std::span<const Point> points) override;
    void DoPolygon(std::span<const Point> points) override;
    void DoRectangle(const Rect& rect) override;
    void DoEllipse(const Rect& rect) override;
    void DoFillRect(const Rect& rect, const LogBrush& brush) override;
    void DoFillPolygon(std::span<const Point> points, int fillMode, const LogBrush& brush) override;
    void DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) override;
    void DoText(std::span<const DeviceTextRun> runs, const Rect* clip, const Rect* opaque) override;
    bool DoBitBlt(const Rect& deviceDest, Dc& source, Point deviceSource) override;

private:
    std::string PenText() const;
    std::string BrushText() const;
    std::string PointsText(std::span<const Point> logical) const;
    int NarrowAdvance() const;

    void Plot(int x, int y, COLORREF c);
    void FillDevice(const Rect& r, COLORREF c);
    void RasterLine(Point a, Point b);

    std::vector<std::string> m_log;
    std::vector<TextRun> m_texts;
    bool m_logState = false;
    bool m_canvas = false;
    bool m_styleOpen = false;
    Point m_styleEnd;
    int m_stylePhase = 0;
    std::vector<COLORREF> m_pixels;
};

} // namespace kpx
