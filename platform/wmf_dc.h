// A Dc that writes what is drawn as a Windows metafile (16-bit WMF records).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace kpx {

// Records keep the logical coordinates of the calls: the metafile replays in its own
// mapping, which the mapping calls on this Dc write into it (see Options::playerFrame).
// Coordinates outside the 16-bit range are clamped. Text is written as GBK bytes.
// Without regions in the file, fills are opaque empty text outputs (exact edges) and polygon
// region fills are polygons with a null pen inside a saved state. No BitBlt, no compatible Dc.
// Lines and polylines of a styled pen one device pixel wide are written as their dashes, each
// a line of a solid pen, in the screen's pattern at the reference device's pixels.
// As on screen and paper, only what can show is written: lines and polylines are cut to the
// picture's bounds (when given) and the clip, with a margin for the pen, and to what 16-bit
// coordinates hold; shapes and text wholly outside are left out, and the player's position
// goes to a point far off only when a line starts there, so a curve far off the scale costs
// few records.
//
// Text metrics come from a reference device with the fixed metric of RecordingDc (cell height
// |h|, ascent 3/4, narrow characters |h|/2 wide, CJK twice that); they serve layout only.
// Text positions pass through that device, so they are exact where the mapping is 1:1.
//
// Pens, brushes and fonts are created when selected and deleted once neither the current
// state nor a saved one uses them; freed table slots are reused, lowest first.
class WmfDc : public Dc {
public:
    struct Options {
        bool placeable = true;
        // Placeable bounding box in metafile units, relative to the window origin; empty: the
        // box of what was drawn.
        Rect bounds;
        int unitsPerInch = 254; // 0.1 mm, the unit of MM_LOMETRIC
        // For a document that fits the picture into a frame of its own: the file opens with
        // MM_ANISOTROPIC and a window on the bounds (oriented as the final mapping, so a y-up
        // picture stays upright); fixed modes, extents and the viewport stay with this Dc, and
        // only window origin changes are written, shifted by the bounds' corner. Office
        // players place a placeable file with a fixed mapping mode wrongly (a y-up MM_LOMETRIC
        // picture came out nearly empty), so files for documents want this on.
        bool playerFrame = false;
        DeviceInfo reference = Reference();
    };

    WmfDc();
    explicit WmfDc(const Options& options);

    // A 96 dpi screen whose visible area spans the whole 16-bit plane.
    static DeviceInfo Reference();

    // The metafile: placeable header if asked for, META_HEADER, the records, META_EOF.
    std::vector<std::uint8_t> Finish() const;
    // The box of everything drawn so far, relative to the window origin of each call.
    Rect DrawnBounds() const { return m_drawn; }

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

private:
    // What the player's device context holds, as far as the records have told it.
    struct Mirror {
        Mapping mapping;
        int pen = -1; // object slots; -1 is the stock object of a fresh context
        int brush = -1;
        int font = -1;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
        int bkMode = 0;
        unsigned textAlign = 0;
        int polyFillMode = 0;
        bool clipped = false;
        ClipRegion clip;
        std::optional<Point> position = Point{}; // the player's current position; none: unknown
    };

    class Record;
    void Emit(const Record& r);
    void Emit(std::uint16_t function, std::initializer_list<int> params);

    int CreatePen(const LogPen& pen);
    int CreateBrush(const LogBrush& brush);
    int CreateFont(const LogFont& font);
    int TakeSlot();
    void Select(int slot);
    void ReleaseIfUnused(int slot);
    bool InUse(int slot) const;

    // Styled one-pixel lines are written as their dashes (see DoLine).
    bool WritesDashes() const;
    // Writes the dashes of the path through points that lie in box.
    void WriteDashes(std::span<const Point> points, const Rect& box);

    // Logical box that lines, shapes and text must touch to be written (see the class note).
    Rect VisibleBox() const;
    // A shape or text with these logical bounds can show.
    bool MayShow(const Rect& logical) const;
    // Puts the player's position at p unless it is there already.
    void MovePlayer(Point p);
    // Puts the player's position at p when p lies in box.
    void FollowPosition(Point p, const Rect& box);
    // One polyline, split where the point count's field ends.
    void WritePolyline(std::span<const Point> points);
    Rect RunReach(const DeviceTextRun& run) const;

    void SyncMapping();
    void SyncClip();
    void FillOpaque(const Rect& logical, COLORREF color);
    void Grow(Point logical);
    void Grow(const Rect& logical);
    Rect LogicalOf(const Rect& device) const;

    Options m_options;
    std::vector<std::uint8_t> m_body; // the records after META_HEADER
    std::uint32_t m_maxRecord = 3;    // words; META_EOF at least
    std::vector<bool> m_slots;        // object table, true when taken
    std::size_t m_maxObjects = 0;
    Mirror m_mirror;
    std::vector<Mirror> m_saved;
    Rect m_drawn;
    bool m_anyDrawn = false;
    struct OrgPatch {
        std::size_t offset; // of the record's parameters in m_body
        Point org;
    };
    std::vector<OrgPatch> m_orgPatches;
    // A dash pattern runs on into a line that starts where the last one ended (device).
    Point m_dashEnd;
    int m_dashPhase = 0;
    bool m_dashOpen = false;
};

// Replaces the file at path by the bytes, whole or not at all; false when it was not replaced.
bool WriteWmfFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace kpx
