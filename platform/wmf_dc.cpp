// The Windows-metafile backend: one record per state change or primitive, written as drawn.
#include "platform/wmf_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "platform/gbk_text.h"
#include "platform/line_raster.h"
#include "platform/replace_file.h"
#include "platform/text_layout.h"
#include "platform/utf8_text.h"
#include "platform/wmf_records.h"

namespace kpx {

using namespace wmf;

namespace {

// Clamps to the signed 16-bit range, then stores the two's-complement bits: 40000 becomes 32767
// and -1 becomes 0xFFFF.
std::uint16_t Word(int v) {
    const int c = std::clamp(v, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                             static_cast<int>(std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(c));
}

// Low byte first, as every word and double word in the file is written.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// Point counts go through Word, which clamps to the signed 16-bit maximum, so no record may hold
// more points.
constexpr std::size_t kMaxPoints = std::numeric_limits<std::int16_t>::max();

// Device pixels beyond the pen that a cut line runs on past the visible edges, as on screen.
constexpr int kEdgeMargin = 2;

// Edges count as inside.
bool Inside(const Rect& box, Point p) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

} // namespace

// Parameters are 16-bit words; byte data is packed little-endian, padded to a whole word.
class WmfDc::Record {
public:
    explicit Record(std::uint16_t function) : m_function(function) {}
    Record& Add(int v) {
        m_words.push_back(Word(v));
        return *this;
    }
    Record& AddRaw(std::uint16_t v) {
        m_words.push_back(v);
        return *this;
    }
    // The colour's low word goes first, as a little-endian 32-bit value.
    Record& AddColor(COLORREF c) {
        m_words.push_back(static_cast<std::uint16_t>(c & 0xFFFF));
        m_words.push_back(static_cast<std::uint16_t>(c >> 16));
        return *this;
    }
    // An odd length is padded with a zero high byte: three bytes take two words.
    Record& AddBytes(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            const auto lo = static_cast<std::uint8_t>(bytes[i]);
            const auto hi = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) : 0;
            m_words.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
        }
        return *this;
    }
    Record& AddRect(const Rect& r) { return Add(r.left).Add(r.top).Add(r.right).Add(r.bottom); }
    // The shape records list the corners as the call's arguments in reverse.
    Record& AddReversedRect(const Rect& r) {
        return Add(r.bottom).Add(r.right).Add(r.top).Add(r.left);
    }
    // The point count, then x and y for each point.
    Record& AddPoints(std::span<const Point> points) {
        Add(static_cast<int>(points.size()));
        for (const Point& p : points) {
            Add(p.x).Add(p.y);
        }
        return *this;
    }

    std::uint16_t Function() const { return m_function; }
    const std::vector<std::uint16_t>& Words() const { return m_words; }

private:
    std::uint16_t m_function;
    std::vector<std::uint16_t> m_words;
};

// The bounds span every coordinate a 16-bit record word can hold.
DeviceInfo WmfDc::Reference() {
    DeviceInfo d;
    d.width = 1920;
    d.height = 1080;
    d.bounds = {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::min(),
                std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::max()};
    d.technology = DT_METAFILE;
    return d;
}

WmfDc::WmfDc() : WmfDc(Options{}) {}

// m_mirror is what the player is known to hold; SyncMapping, SyncClip, MovePlayer and InUse
// compare against it to decide what to write.
WmfDc::WmfDc(const Options& options) : Dc(options.reference), m_options(options) {
    // The player starts from a fresh device context, which the Dc's defaults describe.
    const DcAttributes& a = State().Attributes();
    m_mirror.mapping = a.mapping;
    m_mirror.textColor = a.textColor;
    m_mirror.bkColor = a.bkColor;
    m_mirror.bkMode = a.bkMode;
    m_mirror.textAlign = a.textAlign;
    m_mirror.polyFillMode = a.polyFillMode;
}

// --- output ---

void WmfDc::Emit(const Record& r) {
    // The size in words counts the three-word header (size double word and function word): a move
    // with two parameters is five words. The largest size goes into the file header.
    const auto words = static_cast<std::uint32_t>(3 + r.Words().size());
    m_maxRecord = std::max(m_maxRecord, words);
    PutU32(m_body, words);
    PutU16(m_body, r.Function());
    for (std::uint16_t w : r.Words()) {
        PutU16(m_body, w);
    }
}

void WmfDc::Emit(std::uint16_t function, std::initializer_list<int> params) {
    Record r(function);
    for (int p : params) {
        r.Add(p);
    }
    Emit(r);
}

std::vector<std::uint8_t> WmfDc::Finish() const {
    // Without given bounds the picture's bounds are the drawn box, which Grow keeps relative to
    // the window origin.
    const Rect b = (m_options.bounds.IsRectEmpty() ? m_drawn : m_options.bounds).Normalized();
    std::vector<std::uint8_t> body;
    std::uint32_t maxRecord = m_maxRecord;
    // A framed picture starts with an anisotropic window covering the bounds, so the player fits
    // it to its frame; with y pointing up the window starts at the bottom and its height is
    // negative.
    if (m_options.playerFrame) {
        const bool yUp = State().YUp();
        const Point corner{b.left, yUp ? b.bottom : b.top};
        auto put = [&](std::uint16_t function, std::initializer_list<int> params) {
            const auto words = static_cast<std::uint32_t>(3 + params.size());
            maxRecord = std::max(maxRecord, words);
            PutU32(body, words);
            PutU16(body, function);
            for (int p : params) {
                PutU16(body, Word(p));
            }
        };
        put(META_SETMAPMODE, {MM_ANISOTROPIC});
        put(META_SETWINDOWORG, {corner.y, corner.x});
        put(META_SETWINDOWEXT, {yUp ? -b.Height() : b.Height(), b.Width()});
        // Window-origin records written while drawing lacked the bounds' corner; shift turns their
        // recorded offsets into offsets in body.
        const std::size_t shift = body.size();
        body.insert(body.end(), m_body.begin(), m_body.end());
        for (const OrgPatch& patch : m_orgPatches) {
            std::vector<std::uint8_t> words;
            PutU16(words, Word(corner.y + patch.org.y));
            PutU16(words, Word(corner.x + patch.org.x));
            // Overwrites the record's y and x parameter words in place with the corner added.
            std::copy(words.begin(), words.end(),
                      body.begin() + static_cast<std::ptrdiff_t>(shift + patch.offset));
        }
    } else {
        body = m_body;
    }

    std::vector<std::uint8_t> out;
    if (m_options.placeable) {
        // A framed picture's own window places it; the box gives its size.
        const Rect box = m_options.playerFrame ? Rect{0, 0, b.Width(), b.Height()} : b;
        // Ten words: key, a zero handle, the box, units per inch and a zero double word; the
        // checksum is the XOR of all ten.
        std::vector<std::uint16_t> h = {static_cast<std::uint16_t>(kPlaceableKey & 0xFFFF),
                                        static_cast<std::uint16_t>(kPlaceableKey >> 16),
                                        0,
                                        Word(box.left),
                                        Word(box.top),
                                        Word(box.right),
                                        Word(box.bottom),
                                        Word(m_options.unitsPerInch),
                                        0,
                                        0};
        std::uint16_t sum = 0;
        for (std::uint16_t w : h) {
            PutU16(out, w);
            sum ^= w;
        }
        PutU16(out, sum);
    }
    // Header, body and the three-word end record, in words.
    const auto total = static_cast<std::uint32_t>(kHeaderWords + body.size() / 2 + 3);
    PutU16(out, kMemoryMetafile);
    PutU16(out, kHeaderWords);
    PutU16(out, kVersion300);
    PutU32(out, total);
    // The largest table size the drawing ever needed, which the player must allocate.
    PutU16(out, static_cast<std::uint16_t>(m_maxObjects));
    PutU32(out, maxRecord);
    PutU16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, 3);
    PutU16(out, META_EOF);
    return out;
}

bool WriteWmfFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Whole or not at all, as every other file the program writes.
    return ReplaceFileContents(path, bytes);
}

// --- the object table ---

int WmfDc::TakeSlot() {
    // The slot must be the index the player gives the created object, which takes the first free
    // table entry; so free slots are reused lowest first.
    auto it = std::find(m_slots.begin(), m_slots.end(), false);
    const auto slot = static_cast<int>(it - m_slots.begin());
    if (it == m_slots.end()) {
        m_slots.push_back(true);
    } else {
        *it = true;
    }
    m_maxObjects = std::max(m_maxObjects, m_slots.size());
    return slot;
}

int WmfDc::CreatePen(const LogPen& pen) {
    const int slot = TakeSlot();
    // The width is written as a point whose second coordinate is 0.
    Emit(Record(META_CREATEPENINDIRECT).Add(pen.style).Add(pen.width).Add(0).AddColor(pen.color));
    return slot;
}

int WmfDc::CreateBrush(const LogBrush& brush) {
    const int slot = TakeSlot();
    // Style, colour, then a zero hatch.
    Emit(Record(META_CREATEBRUSHINDIRECT).Add(brush.style).AddColor(brush.color).Add(0));
    return slot;
}

int WmfDc::CreateFont(const LogFont& font) {
    std::string face = Utf8ToGbk(font.faceName);
    // Cut to fit the terminating zero without splitting a two-byte character.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < face.size();) {
        // A byte of 0x80 or above is taken as the lead of a two-byte character; one that would not
        // fit before the last byte is dropped whole, leaving room for the zero.
        const std::size_t n = static_cast<std::uint8_t>(face[i]) >= 0x80 ? 2 : 1;
        if (i + n > static_cast<std::size_t>(kFaceNameBytes - 1)) {
            break;
        }
        i += n;
        keep = i;
    }
    face.resize(keep);
    // Zero-padded to the record's fixed face-name field.
    face.resize(kFaceNameBytes, '\0');
    // Packs two byte fields into one word, the first in the low byte.
    auto pair = [](int lo, int hi) {
        return static_cast<std::uint16_t>((lo & 0xFF) | ((hi & 0xFF) << 8));
    };
    Record r(META_CREATEFONTINDIRECT);
    r.Add(font.height).Add(font.width).Add(font.escapement).Add(font.orientation).Add(font.weight);
    r.AddRaw(pair(font.italic ? 1 : 0, font.underline ? 1 : 0));
    r.AddRaw(pair(font.strikeOut ? 1 : 0, font.charSet));
    r.AddRaw(pair(font.outPrecision, font.clipPrecision));
    r.AddRaw(pair(font.quality, font.pitchAndFamily));
    r.AddBytes(face);
    const int slot = TakeSlot();
    Emit(r);
    return slot;
}

void WmfDc::Select(int slot) {
    Emit(META_SELECTOBJECT, {slot});
}

// A slot still selected now, or in a state a later restore brings back, must not be deleted.
bool WmfDc::InUse(int slot) const {
    auto uses = [slot](const Mirror& m) {
        return m.pen == slot || m.brush == slot || m.font == slot;
    };
    return uses(m_mirror) || std::any_of(m_saved.begin(), m_saved.end(), uses);
}

void WmfDc::ReleaseIfUnused(int slot) {
    // A negative slot stands for no object, so there is nothing to delete.
    if (slot < 0 || InUse(slot)) {
        return;
    }
    Emit(META_DELETEOBJECT, {slot});
    m_slots[static_cast<std::size_t>(slot)] = false;
}

// --- state calls ---

void WmfDc::SyncMapping() {
    const Mapping& now = State().Attributes().mapping;
    Mapping& was = m_mirror.mapping;
    const bool frame = m_options.playerFrame;
    // In a framed picture Finish's records fix the mapping mode, so a change of mode is never
    // written.
    if (now.mode != was.mode && !frame) {
        Emit(META_SETMAPMODE, {now.mode});
        // The player sets the extents of a fixed mode itself and keeps them otherwise.
        was.windowExt = now.windowExt;
        was.viewportExt = now.viewportExt;
    }
    if (now.windowOrg != was.windowOrg) {
        if (frame) {
            // The bounds' corner is known at the end only.
            m_orgPatches.push_back({m_body.size() + 6, now.windowOrg});
        }
        // Parameters are written in reverse order, y before x, as for every coordinate pair here.
        Emit(META_SETWINDOWORG, {now.windowOrg.y, now.windowOrg.x});
    }
    // In a framed picture the viewport and extents are the frame's, so only the origin is
    // followed.
    if (frame) {
        was = now;
        return;
    }
    if (now.viewportOrg != was.viewportOrg) {
        Emit(META_SETVIEWPORTORG, {now.viewportOrg.y, now.viewportOrg.x});
    }
    // Extents only matter in the two scalable modes; in any other mode a change of them writes
    // nothing.
    const bool scalable = now.mode == MM_ISOTROPIC || now.mode == MM_ANISOTROPIC;
    const bool windowExt = scalable && now.windowExt != was.windowExt;
    if (windowExt) {
        Emit(META_SETWINDOWEXT, {now.windowExt.cy, now.windowExt.cx});
    }
    // An isotropic player fits the viewport to a new window extent on its own.
    if (scalable && now.viewportExt != was.viewportExt &&
        !(windowExt && now.mode == MM_ISOTROPIC)) {
        Emit(META_SETVIEWPORTEXT, {now.viewportExt.cy, now.viewportExt.cx});
    }
    was = now;
}

Rect WmfDc::LogicalOf(const Rect& device) const {
    return State().ToLogical(device).Normalized();
}

// The Dc keeps the clip as a device region; the records say how to get there from the
// player's region with the rectangle operations a metafile has.
void WmfDc::SyncClip() {
    const DcAttributes& a = State().Attributes();
    if (!a.clipped) {
        if (m_mirror.clipped) {
            Emit(META_SELECTCLIPREGION, {0});
        }
        m_mirror.clipped = false;
        m_mirror.clip = {};
        return;
    }
    // If every rectangle of the new clip lies within the region the player has now, narrowing it
    // suffices; otherwise the player's clip is reset to none and rebuilt from the whole device.
    const ClipRegion whole(State().DeviceBounds());
    ClipRegion base = m_mirror.clipped ? m_mirror.clip : whole;
    bool subset = true;
    for (const Rect& r : a.clip.Rects()) {
        ClipRegion rest(r);
        for (const Rect& b : base.Rects()) {
            rest.Subtract(b);
        }
        subset = subset && rest.IsEmpty();
    }
    if (!subset) {
        if (m_mirror.clipped) {
            Emit(META_SELECTCLIPREGION, {0});
        }
        base = whole;
    }
    const Rect bounds = a.clip.Bounds();
    // An empty clip is written as an intersection with an empty rectangle, which leaves nothing
    // visible.
    if (a.clip.IsEmpty() || bounds != base.Bounds()) {
        const Rect l = a.clip.IsEmpty() ? Rect{} : LogicalOf(bounds);
        Emit(Record(META_INTERSECTCLIPRECT).AddReversedRect(l));
        base.Intersect(bounds);
    }
    // What the bounds still cover beyond the clip is excluded piece by piece: a clip of
    // {0,0,10,10} and {20,0,30,10} intersects with {0,0,30,10}, then excludes {10,0,20,10}.
    ClipRegion removed = base;
    for (const Rect& r : a.clip.Rects()) {
        removed.Subtract(r);
    }
    for (const Rect& r : removed.Rects()) {
        Emit(Record(META_EXCLUDECLIPRECT).AddReversedRect(LogicalOf(r)));
    }
    m_mirror.clipped = true;
    m_mirror.clip = a.clip;
}

void WmfDc::OnChange(Change what) {
    const DcAttributes& a = State().Attributes();
    // The new object is selected before the old one is released, so an object is never deleted
    // while selected.
    auto reselect = [this](int& current, int slot) {
        Select(slot);
        const int old = current;
        current = slot;
        ReleaseIfUnused(old);
    };
    switch (what) {
    case Change::Mapping:
        SyncMapping();
        break;
    case Change::Pen:
        reselect(m_mirror.pen, CreatePen(a.pen));
        break;
    case Change::Brush:
        reselect(m_mirror.brush, CreateBrush(a.brush));
        break;
    case Change::Font:
        reselect(m_mirror.font, CreateFont(a.font));
        break;
    case Change::TextColor:
        Emit(Record(META_SETTEXTCOLOR).AddColor(a.textColor));
        m_mirror.textColor = a.textColor;
        break;
    case Change::BkColor:
        Emit(Record(META_SETBKCOLOR).AddColor(a.bkColor));
        m_mirror.bkColor = a.bkColor;
        break;
    case Change::BkMode:
        Emit(META_SETBKMODE, {a.bkMode});
        m_mirror.bkMode = a.bkMode;
        break;
    case Change::TextAlign:
        Emit(Record(META_SETTEXTALIGN).AddRaw(static_cast<std::uint16_t>(a.textAlign)));
        m_mirror.textAlign = a.textAlign;
        break;
    case Change::PolyFillMode:
        Emit(META_SETPOLYFILLMODE, {a.polyFillMode});
        m_mirror.polyFillMode = a.polyFillMode;
        break;
    case Change::Position:
        // A position far off is written when a line starts from there, not before.
        if (Inside(VisibleBox(), a.currentPosition)) {
            Emit(META_MOVETO, {a.currentPosition.y, a.currentPosition.x});
            m_mirror.position = a.currentPosition;
        }
        break;
    case Change::Clip:
        SyncClip();
        break;
    case Change::All: {
        // The Dc was restored to this depth; a depth not below the states this side saved pops
        // nothing.
        const auto depth = static_cast<std::size_t>(State().SaveDepth());
        if (depth >= m_saved.size()) {
            break;
        }
        // One relative restore pops all levels: three saved states restored to depth 1 write -2.
        Emit(META_RESTOREDC, {-static_cast<int>(m_saved.size() - depth)});
        // Objects of the popped states and of the current one may now be unreferenced; duplicates
        // are removed so each is deleted once, and ReleaseIfUnused keeps those the restored state
        // still selects.
        std::vector<int> dropped = {m_mirror.pen, m_mirror.brush, m_mirror.font};
        for (std::size_t i = depth + 1; i < m_saved.size(); ++i) {
            dropped.insert(dropped.end(), {m_saved[i].pen, m_saved[i].brush, m_saved[i].font});
        }
        m_mirror = m_saved[depth];
        m_saved.resize(depth);
        std::sort(dropped.begin(), dropped.end());
        dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
        for (int slot : dropped) {
            ReleaseIfUnused(slot);
        }
        break;
    }
    }
}

void WmfDc::OnSaveDc() {
    Emit(META_SAVEDC, {});
    // libwmf's saved state starts opaque, and its text then blanks what lies under it.
    if (m_mirror.bkMode != OPAQUE) {
        Emit(META_SETBKMODE, {m_mirror.bkMode});
    }
    // Pushed after the writes, so the saved copy matches what the player saved.
    m_saved.push_back(m_mirror);
}

// --- text metric, as RecordingDc's ---

TextMetric WmfDc::DeviceTextMetrics() const {
    const LogFont& f = State().Attributes().font;
    const int h = State().DeviceFontHeight(f);
    // A font height of -20 gives a cell of 20, descent 5, ascent 15 and, with no width set, an
    // average width of 10 and a maximum of 20.
    const int cell = h == 0 ? 16 : std::abs(h);
    TextMetric tm;
    tm.height = cell;
    tm.descent = cell / 4;
    tm.ascent = cell - tm.descent;
    tm.aveCharWidth =
        f.width != 0 ? std::max(1, State().ToDeviceWidth(std::abs(f.width))) : (cell + 1) / 2;
    tm.maxCharWidth = 2 * tm.aveCharWidth;
    tm.weight = f.weight;
    return tm;
}

int WmfDc::DeviceTextWidth(std::string_view text) const {
    const int adv = DeviceTextMetrics().aveCharWidth;
    int w = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Wide characters count twice the average width.
        w += IsWideCodePoint(DecodeUtf8(text, i)) ? 2 * adv : adv;
    }
    return w;
}

// --- primitives ---

void WmfDc::Grow(Point logical) {
    const Point org = State().Attributes().mapping.windowOrg;
    const Point p{logical.x - org.x, logical.y - org.y};
    // The first point seeds the box; later ones only widen it.
    m_drawn = m_anyDrawn ? Rect{std::min(m_drawn.left, p.x), std::min(m_drawn.top, p.y),
                                std::max(m_drawn.right, p.x), std::max(m_drawn.bottom, p.y)}
                         : Rect{p.x, p.y, p.x, p.y};
    m_anyDrawn = true;
}

void WmfDc::Grow(const Rect& r) {
    Grow(r.TopLeft());
    Grow(r.BottomRight());
}

// LibreOffice gives a styled pen of width 0 a pattern of zero-length dashes, which its PDFs
// keep and readers draw as nothing, and draws wider styled pens solid. A solid line per dash
// is drawn alike by every player.
bool WmfDc::WritesDashes() const {
    // Only a styled pen that is one device pixel wide, once a pen has been selected.
    const LogPen& pen = State().Attributes().pen;
    return m_mirror.pen >= 0 && !DashPattern(pen.style).empty() && State().DevicePenWidth(pen) == 1;
}

void WmfDc::WriteDashes(std::span<const Point> points, const Rect& box) {
    const DcAttributes& a = State().Attributes();
    const std::span<const int> pattern = DashPattern(a.pen.style);
    const int period = std::accumulate(pattern.begin(), pattern.end(), 0);
    struct Piece {
        Point from;
        Point to;
    };
    std::vector<Piece> ink;
    std::vector<Piece> gaps;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point p = points[i];
        const Point q = points[i + 1];
        const Point dp = State().ToDevice(p);
        const Point dq = State().ToDevice(q);
        // As the raster walks it: one pattern step per pixel along the longer axis.
        const long long steps = std::max(std::llabs(static_cast<long long>(dq.x) - dp.x),
                                         std::llabs(static_cast<long long>(dq.y) - dp.y));
        double t0 = 0.0;
        double t1 = 1.0;
        // Held within the part that shows, so that no dash runs on past the box.
        auto along = [&](long long s) {
            const double t =
                std::clamp(static_cast<double>(s) / static_cast<double>(steps), t0, t1);
            return Point{static_cast<int>(std::lround(p.x + (q.x - static_cast<double>(p.x)) * t)),
                         static_cast<int>(std::lround(p.y + (q.y - static_cast<double>(p.y)) * t))};
        };
        // The pattern carries on from the last segment only when this one starts where that one
        // ended on the device.
        const int startPhase = m_dashOpen && dp == m_dashEnd ? m_dashPhase : 0;
        // Only the steps within the box are walked; the pattern runs on over the rest.
        long long first = 0;
        long long end = steps;
        Point shownFrom = p;
        Point shownTo = q;
        // A segment outside the box walks no steps, but the phase still moves on by its whole
        // length below.
        if (box.IsRectEmpty() || !SegmentWithin(p.x, p.y, q.x, q.y, box, t0, t1)) {
            end = 0;
        } else {
            first = static_cast<long long>(std::floor(t0 * static_cast<double>(steps)));
            end =
                std::min(steps, static_cast<long long>(std::ceil(t1 * static_cast<double>(steps))));
            ClipSegment(shownFrom, shownTo, box);
        }
        // Phase at the first shown step: with a period of 4, startPhase 1 and first 6 give 3.
        int phase = static_cast<int>((startPhase + first % period) % period);
        for (long long s = first; s < end;) {
            std::size_t entry = 0;
            int start = 0;
            // Finds the pattern entry holding phase; even entries are ink, odd ones gaps. With
            // pattern {3,1} and phase 2, entry 0 gives one ink step; phase 3 then falls in entry
            // 1, one gap step.
            while (start + pattern[entry] <= phase) {
                start += pattern[entry];
                ++entry;
            }
            // A run ends at the end of its entry or at the last shown step, whichever comes first.
            const long long run = std::min<long long>(start + pattern[entry] - phase, end - s);
            (entry % 2 == 0 ? ink : gaps).push_back({along(s), along(s + run)});
            s += run;
            phase = static_cast<int>((phase + run) % period);
        }
        if (first < end) {
            Grow(shownFrom);
            Grow(shownTo);
        }
        // The phase advances by the full segment, shown or not, so the next segment continues the
        // pattern.
        m_dashPhase = static_cast<int>((startPhase + steps % period) % period);
        m_dashEnd = dq;
        m_dashOpen = true;
    }
    auto draw = [&](const std::vector<Piece>& pieces, COLORREF color) {
        if (pieces.empty()) {
            return;
        }
        // Each colour gets a temporary solid pen; afterwards the mirrored pen is selected again
        // and the temporary one deleted, freeing its slot.
        const int pen = CreatePen({PS_SOLID, a.pen.width, color});
        Select(pen);
        for (const Piece& piece : pieces) {
            MovePlayer(piece.from);
            Emit(META_LINETO, {piece.to.y, piece.to.x});
            m_mirror.position = piece.to;
        }
        Select(m_mirror.pen);
        Emit(META_DELETEOBJECT, {pen});
        m_slots[static_cast<std::size_t>(pen)] = false;
    };
    // The gaps are filled first, so ink drawn afterwards lies over them.
    if (a.bkMode == OPAQUE) {
        draw(gaps, a.bkColor);
    }
    draw(ink, a.pen.color);
}

Rect WmfDc::VisibleBox() const {
    const DcState& s = State();
    const DcAttributes& a = s.Attributes();
    constexpr int kLow = std::numeric_limits<std::int16_t>::min();
    constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
    // Starts as every coordinate a record can hold, then narrows to the picture bounds and the
    // clip, each widened by the pen width and kEdgeMargin.
    Rect box{kLow, kLow, kHigh, kHigh};
    const int reach = s.DevicePenWidth(a.pen) + kEdgeMargin;
    // At least one logical unit, however small a device pixel is in logical units.
    const int mx = std::max(1, s.ToLogicalWidth(reach));
    const int my = std::max(1, s.ToLogicalHeight(reach));
    auto within = [&](Rect r) {
        r = r.Normalized();
        r.InflateRect(mx, my);
        box = box.Intersect(r);
    };
    if (!m_options.bounds.IsRectEmpty()) {
        Rect picture = m_options.bounds;
        // The bounds are relative to the window origin, as Grow's box is, so they are moved by it.
        picture.OffsetRect(a.mapping.windowOrg.x, a.mapping.windowOrg.y);
        within(picture);
    }
    if (a.clipped) {
        if (a.clip.IsEmpty()) {
            // An empty clip shows nothing: the empty box makes every primitive write nothing.
            return {};
        }
        within(LogicalOf(a.clip.Bounds()));
    }
    return box;
}

bool WmfDc::MayShow(const Rect& logical) const {
    const Rect box = VisibleBox();
    const Rect r = logical.Normalized();
    // Overlap with edges included; an empty box never overlaps.
    return !box.IsRectEmpty() && r.left <= box.right && r.right >= box.left &&
           r.top <= box.bottom && r.bottom >= box.top;
}

void WmfDc::MovePlayer(Point p) {
    // Writes a move only when the player's position differs or is not known.
    if (m_mirror.position != p) {
        Emit(META_MOVETO, {p.y, p.x});
        m_mirror.position = p;
    }
}

void WmfDc::FollowPosition(Point p, const Rect& box) {
    if (Inside(box, p)) {
        MovePlayer(p);
    }
}

void WmfDc::DoLine(Point from, Point to) {
    const Rect box = VisibleBox();
    if (WritesDashes()) {
        const Point pair[] = {from, to};
        WriteDashes(pair, box);
        // The player's position is the line's end, wherever the dashes end.
        FollowPosition(to, box);
        return;
    }
    Point a = from;
    Point b = to;
    // Cutting the line to the box drops parts that cannot show and keeps coordinates within 16
    // bits; a line wholly outside writes nothing.
    if (box.IsRectEmpty() || !ClipSegment(a, b, box)) {
        return;
    }
    MovePlayer(a);
    Emit(META_LINETO, {b.y, b.x});
    m_mirror.position = b;
    Grow(a);
    Grow(b);
}

void WmfDc::DoPolyline(std::span<const Point> points) {
    const Rect box = VisibleBox();
    if (WritesDashes()) {
        WriteDashes(points, box);
        // A polyline leaves the position where it was.
        FollowPosition(State().Attributes().currentPosition, box);
        return;
    }
    // The parts inside the box, each a polyline of its own.
    std::vector<Point> part;
    // A part of fewer than two points draws nothing and is discarded.
    auto flush = [&]() {
        if (part.size() >= 2) {
            WritePolyline(part);
        }
        part.clear();
    };
    for (std::size_t i = 0; i + 1 < points.size() && !box.IsRectEmpty(); ++i) {
        Point a = points[i];
        Point b = points[i + 1];
        if (!ClipSegment(a, b, box)) {
            flush();
            continue;
        }
        // A clipped start that does not continue the current part begins a new one.
        if (part.empty() || part.back() != a) {
            flush();
            part.push_back(a);
        }
        part.push_back(b);
        // An end cut by the box breaks the line, as the next segment re-enters elsewhere.
        if (b != points[i + 1]) {
            flush();
        }
    }
    flush();
}

void WmfDc::WritePolyline(std::span<const Point> points) {
    // A point count is a 16-bit field: longer lines continue from their last point.
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(points.size() - at, kMaxPoints);
        Emit(Record(META_POLYLINE).AddPoints(points.subspan(at, n)));
        // Each record after the first repeats the previous one's last point: 40000 points give
        // records of 32767 and 7234 points.
        at += n > 0 ? n - 1 : 1;
    } while (at + 1 < points.size());
    for (const Point& p : points) {
        Grow(p);
    }
}

namespace {

Rect BoundsOf(std::span<const Point> points) {
    // No points give an empty rectangle.
    if (points.empty()) {
        return {};
    }
    Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
             std::max(r.bottom, p.y)};
    }
    return r;
}

} // namespace

void WmfDc::DoPolygon(std::span<const Point> points) {
    if (!MayShow(BoundsOf(points))) {
        return;
    }
    // Written whole once any part may show; at most kMaxPoints points go into the record, yet all
    // of them widen the drawn box.
    Emit(Record(META_POLYGON).AddPoints(points.first(std::min(points.size(), kMaxPoints))));
    for (const Point& p : points) {
        Grow(p);
    }
}

void WmfDc::DoRectangle(const Rect& rect) {
    if (!MayShow(rect)) {
        return;
    }
    Emit(Record(META_RECTANGLE).AddReversedRect(rect));
    Grow(rect);
}

void WmfDc::DoEllipse(const Rect& rect) {
    if (!MayShow(rect)) {
        return;
    }
    Emit(Record(META_ELLIPSE).AddReversedRect(rect));
    Grow(rect);
}

// An opaque, empty text output fills exactly the rectangle, right and bottom edges excluded,
// with the background colour: the fill a metafile has without regions.
void WmfDc::FillOpaque(const Rect& r, COLORREF color) {
    if (!MayShow(r)) {
        return;
    }
    // The background colour is swapped for the fill and put back afterwards, so m_mirror.bkColor
    // stays what the player holds.
    const COLORREF keep = m_mirror.bkColor;
    if (color != keep) {
        Emit(Record(META_SETBKCOLOR).AddColor(color));
    }
    // Position y and x, zero characters, the opaque option, then the rectangle to fill.
    Emit(Record(META_EXTTEXTOUT).Add(r.top).Add(r.left).Add(0).Add(ETO_OPAQUE).AddRect(r));
    if (color != keep) {
        Emit(Record(META_SETBKCOLOR).AddColor(keep));
    }
    Grow(r);
}

void WmfDc::DoFillRect(const Rect& rect, const LogBrush& brush) {
    // Only the brush's colour is used, as an opaque fill.
    FillOpaque(rect, brush.color);
}

// Brush and fill mode are the call's own, so they live in a saved state of their own.
void WmfDc::DoFillPolygon(std::span<const Point> points, int fillMode, const LogBrush& brush) {
    if (!MayShow(BoundsOf(points))) {
        return;
    }
    // Save and restore bracket the null pen, the brush and the fill mode, so m_mirror needs no
    // change; the objects are deleted after the restore, when nothing selects them.
    Emit(META_SAVEDC, {});
    const int pen = CreatePen({PS_NULL, 0, 0});
    Select(pen);
    const int fill = CreateBrush(brush);
    Select(fill);
    if (fillMode != m_mirror.polyFillMode) {
        Emit(META_SETPOLYFILLMODE, {fillMode});
    }
    Emit(Record(META_POLYGON).AddPoints(points.first(std::min(points.size(), kMaxPoints))));
    Emit(META_RESTOREDC, {-1});
    for (int slot : {pen, fill}) {
        Emit(META_DELETEOBJECT, {slot});
        m_slots[static_cast<std::size_t>(slot)] = false;
    }
    for (const Point& p : points) {
        Grow(p);
    }
}

void WmfDc::DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) {
    // The edge's bands are computed on the device and each converted back to a logical rectangle
    // to fill.
    for (const EdgeFill& f : EdgeFills(State().ToDevice(rect), edge, flags)) {
        FillOpaque(LogicalOf(f.rect), f.color);
    }
}

// The logical box a run's glyphs can reach; a turned run may reach as far as its width and
// height together from its origin, whichever way.
Rect WmfDc::RunReach(const DeviceTextRun& run) const {
    if (run.escapement == 0) {
        return LogicalOf({run.x, run.top, run.x + run.width, run.top + run.height});
    }
    // A width of 100 and height of 20 give a square reaching 120 each way from the origin.
    const int r = run.width + run.height;
    return LogicalOf({run.origin.x - r, run.origin.y - r, run.origin.x + r, run.origin.y + r});
}

void WmfDc::DoText(std::span<const DeviceTextRun> all, const Rect* clip, const Rect* opaque) {
    // Text far off the page is left out, unless its opaque box shows.
    const bool opaqueShows = opaque != nullptr && MayShow(LogicalOf(*opaque));
    const bool clipShows = clip == nullptr || MayShow(LogicalOf(*clip));
    std::vector<DeviceTextRun> shown;
    for (const DeviceTextRun& run : all) {
        // A shown opaque box keeps every run; otherwise a run stays when the clip shows and its
        // reach shows.
        if (opaqueShows || (clipShows && MayShow(RunReach(run)))) {
            shown.push_back(run);
        }
    }
    if (shown.empty()) {
        return;
    }
    const std::span<const DeviceTextRun> runs = shown;
    if ((m_mirror.textAlign & TA_UPDATECP) != 0) {
        // With TA_UPDATECP the player draws from its own current position, so it is moved there
        // first.
        MovePlayer(State().Attributes().currentPosition);
    }
    const unsigned align = m_mirror.textAlign;
    // Runs the current alignment places from their origin need nothing more; DrawText's lines
    // are placed by their box and are written from their baseline start instead.
    auto placed = [align](const DeviceTextRun& run) {
        int x = run.origin.x;
        int top = run.origin.y;
        switch (align & TA_HORZ_MASK) {
        case TA_RIGHT:
            x -= run.width;
            break;
        case TA_CENTER:
            x -= run.width / 2;
            break;
        default:
            break;
        }
        switch (align & TA_VERT_MASK) {
        case TA_BOTTOM:
            top -= run.height;
            break;
        case TA_BASELINE:
            top -= run.ascent;
            break;
        default:
            break;
        }
        return x == run.x && top == run.top;
    };
    // If any run is not where the current alignment would put it, alignment switches to left and
    // baseline for these runs and each is written from its origin.
    const bool natural = std::all_of(runs.begin(), runs.end(), placed);
    const unsigned temporary = TA_LEFT | TA_BASELINE;
    if (!natural) {
        Emit(Record(META_SETTEXTALIGN).AddRaw(temporary));
    }
    unsigned options = 0;
    Rect box;
    // The opaque box is the record's rectangle; the clip rectangle is used only when there is
    // none.
    if (opaque != nullptr) {
        options |= ETO_OPAQUE;
        box = LogicalOf(*opaque);
    }
    if (clip != nullptr) {
        options |= ETO_CLIPPED;
        if (opaque == nullptr) {
            box = LogicalOf(*clip);
        }
    }
    for (const DeviceTextRun& run : runs) {
        const Point p = State().ToLogical(run.origin);
        const std::string bytes = Utf8ToGbk(run.text);
        // The length counts GBK bytes, not characters.
        const int length = static_cast<int>(bytes.size());
        if (options != 0) {
            Emit(Record(META_EXTTEXTOUT)
                     .Add(p.y)
                     .Add(p.x)
                     .Add(length)
                     .Add(static_cast<int>(options))
                     .AddRect(box)
                     .AddBytes(bytes));
        } else {
            // Count, string, then y and x after it.
            Emit(Record(META_TEXTOUT).Add(length).AddBytes(bytes).Add(p.y).Add(p.x));
        }
        Grow(LogicalOf({run.x, run.top, run.x + run.width, run.top + run.height}));
    }
    if (opaque != nullptr) {
        Grow(box);
    }
    if (!natural) {
        // Puts back the alignment the player and m_mirror hold.
        Emit(Record(META_SETTEXTALIGN).AddRaw(static_cast<std::uint16_t>(align)));
    }
    if ((align & TA_UPDATECP) != 0) {
        // The player moves on by its own measure of the text.
        m_mirror.position.reset();
    }
}

} // namespace kpx
