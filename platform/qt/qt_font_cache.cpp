// The font cache: one QFont and its metrics per description and device size.
#include "platform/qt/qt_font_cache.h"

#include <QCoreApplication>
#include <cmath>
#include <unordered_map>

#include "platform/font_faces.h"
#include "platform/qt/app_fonts.h"

namespace kpx {

namespace {

// The cache key: the description plus the device height, width, dpiY and scale. Equality compares
// every member, so QtFontFor zeroes escapement and orientation before lookup; otherwise fonts
// differing only in angle would get separate entries.
struct Key {
    LogFont font;
    int height;
    int width;
    int dpiY;
    double scale;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        // Starts from the face name and folds in each number by multiply-then-xor with 1000003.
        // Escapement and orientation are not hashed; equality still covers them.
        std::size_t h = std::hash<std::string>()(k.font.faceName);
        auto mix = [&h](int v) { h = h * 1000003u ^ static_cast<std::size_t>(v); };
        mix(k.height);
        mix(k.width);
        mix(k.dpiY);
        // The scale is hashed as a double. QtFontFor therefore rounds scales within 1e-9 of 1 to
        // exactly 1.0 first, so those lookups find the same entry.
        h = h * 1000003u ^ std::hash<double>()(k.scale);
        mix(k.font.weight);
        mix(k.font.charSet);
        mix(k.font.pitchAndFamily);
        // The three flags are packed into one value, e.g. italic and strike-out give 1 | 4 = 5,
        // and mixed once.
        mix((k.font.italic ? 1 : 0) | (k.font.underline ? 2 : 0) | (k.font.strikeOut ? 4 : 0));
        return h;
    }
};

// Once the map holds this many entries, QtFontFor drops all of them at once; it does not evict
// one.
constexpr std::size_t kMaxEntries = 512;

int Weight(int w) {
    // Zero or negative weights mean normal (400). Any other weight is clamped to 1..1000.
    return w <= 0 ? 400 : std::clamp(w, 1, 1000);
}

// For the em-box faces the metrics are derived from the pixel size alone. For px 20: descent
// lround(2.8) = 3, ascent 17, average width 10, maximum width 20, and the leadings are left at
// their defaults. Other faces take Qt's rounded metrics. Internal leading is whatever the cell
// exceeds the em by, e.g. ascent 19 + descent 5 = 24 at px 20 gives 4.
TextMetric Measure(const QFontMetricsF& fm, int pixelSize, bool emBox) {
    TextMetric tm;
    if (emBox) {
        tm.height = pixelSize;
        tm.descent = static_cast<int>(std::lround(pixelSize * 0.14));
        tm.ascent = pixelSize - tm.descent;
        tm.aveCharWidth = (pixelSize + 1) / 2;
        tm.maxCharWidth = pixelSize;
        return tm;
    }
    tm.ascent = qRound(fm.ascent());
    tm.descent = qRound(fm.descent());
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - pixelSize);
    tm.externalLeading = std::max(0, qRound(fm.leading()));
    // The average is weighted per character by WeightedAverageCharWidth. Each character's advance
    // is taken from these metrics.
    tm.aveCharWidth = static_cast<int>(std::lround(WeightedAverageCharWidth(
        [&fm](char c) { return fm.horizontalAdvance(QChar(QLatin1Char(c))); })));
    tm.maxCharWidth = qRound(fm.maxWidth());
    return tm;
}

std::shared_ptr<QtFontEntry> Build(const Key& key) {
    const LogFont& lf = key.font;
    const FaceChoice choice = ClassifyFace(lf.faceName, lf.charSet, lf.pitchAndFamily);
    // The em-box metrics apply only when ClassifyFace puts the face in a CJK role.
    const bool emBox = IsCjkRole(choice.role);
    auto entry = std::make_shared<QtFontEntry>();
    QFont& f = entry->font;
    const QStringList families = FamiliesFor(lf.faceName, lf.charSet, lf.pitchAndFamily);
    if (!families.isEmpty()) {
        f.setFamilies(families);
    }
    f.setWeight(static_cast<QFont::Weight>(Weight(lf.weight)));
    f.setItalic(lf.italic);
    f.setUnderline(lf.underline);
    f.setStrikeOut(lf.strikeOut);
    // Whole-pixel advances without kerning, as the system's text output has, so that the
    // extent of a text is the sum of the extents of its parts.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);

    // Picks the pixel size from the sign of the height. A negative height is the em itself. Zero
    // means 12 points at dpiY (96 dpi gives 16). A positive height is the em directly for em-box
    // faces. For other faces it is divided by the cell-to-em ratio measured at 1000 px: a ratio of
    // 1.2 and height 24 give px 20.
    int px = 0;
    if (key.height < 0) {
        px = -key.height;
    } else if (key.height == 0) {
        px = MulDiv(12, key.dpiY, 72);
    } else if (emBox) {
        px = key.height;
    } else {
        QFont probe = f;
        probe.setPixelSize(1000);
        const QFontMetricsF pm(probe);
        const double cell = (pm.ascent() + pm.descent()) / 1000.0;
        // A zero cell would divide by zero, so a ratio of 1 is used instead.
        px = static_cast<int>(std::lround(key.height / (cell > 0 ? cell : 1.0)));
    }
    // Qt needs a positive pixel size, so tiny or zero results become 1.
    f.setPixelSize(std::max(1, px));
    entry->metrics = QFontMetricsF(f);
    entry->tm = Measure(entry->metrics, std::max(1, px), emBox);
    // A requested width becomes a stretch percentage of the natural average width, clamped to
    // 1..4000. Width 5 against an average of 10 gives 50. The font is measured again because the
    // stretch changes the advances.
    if (key.width != 0 && entry->tm.aveCharWidth > 0) {
        f.setStretch(std::clamp(
            static_cast<int>(std::lround(100.0 * std::abs(key.width) / entry->tm.aveCharWidth)), 1,
            4000));
        entry->metrics = QFontMetricsF(f);
        entry->tm = Measure(entry->metrics, std::max(1, px), emBox);
        if (emBox) {
            // The synthetic em-box average ignores stretch, so it would stay (px + 1) / 2; the
            // requested width is reported instead.
            entry->tm.aveCharWidth = std::abs(key.width);
        }
    }
    entry->tm.weight = Weight(lf.weight);
    return entry;
}

// The scale-1 entry's font at scale times its pixel size, measuring as the scale-1 entry.
std::shared_ptr<QtFontEntry> BuildScaled(std::shared_ptr<const QtFontEntry> base, double scale) {
    // Copies the base font and multiplies its pixel size, e.g. 20 at scale 1.5 gives 30. Metrics
    // and tm are the base's, so text measures in device units at every scale.
    auto entry = std::make_shared<QtFontEntry>();
    entry->font = base->font;
    entry->font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(base->font.pixelSize() * scale))));
    entry->metrics = base->metrics;
    entry->tm = base->tm;
    entry->scale = scale;
    entry->base = std::move(base);
    return entry;
}

// One map shared by every caller, created on first use.
std::unordered_map<Key, std::shared_ptr<QtFontEntry>, KeyHash>& Cache() {
    static std::unordered_map<Key, std::shared_ptr<QtFontEntry>, KeyHash> cache;
    return cache;
}

// Fonts must not outlive the application's font database.
void ClearCache() {
    // Entries that callers still hold live on through their shared_ptr; only the cache's
    // references are dropped.
    Cache().clear();
}

} // namespace

// Looks up earlier pairs by QRawFont equality, so each unscaled raw font gets one scaled copy per
// entry. The scaled copy's pixel size is the unscaled one times scale.
QRawFont QtFontEntry::ScaledRawFont(const QRawFont& unscaled) const {
    for (const auto& [from, to] : m_scaledRawFonts) {
        if (from == unscaled) {
            return to;
        }
    }
    QRawFont scaled = unscaled;
    scaled.setPixelSize(unscaled.pixelSize() * scale);
    m_scaledRawFonts.emplace_back(unscaled, scaled);
    return scaled;
}

std::shared_ptr<const QtFontEntry> QtFontFor(const LogFont& font, int deviceHeight, int deviceWidth,
                                             int dpiY, double scale) {
    auto& cache = Cache();
    // ClearCache is registered again whenever a different application object is current, since
    // post routines run when the application ends. Before any application exists, the instance is
    // null and equals the initial value, so nothing is registered.
    static QCoreApplication* registeredFor = nullptr;
    if (QCoreApplication* app = QCoreApplication::instance(); app != registeredFor) {
        qAddPostRoutine(ClearCache);
        registeredFor = app;
    }
    // `!(scale > 0)` also catches NaN, so zero, negative and NaN scales fall back to 1, as do
    // values within 1e-9 of 1.
    if (!(scale > 0.0) || std::abs(scale - 1.0) < 1e-9) {
        scale = 1.0;
    }
    Key key{font, deviceHeight, deviceWidth, dpiY, scale};
    // Escapement turns the drawing, not the font.
    key.font.escapement = 0;
    key.font.orientation = 0;
    // A hit returns the shared entry; nothing is built.
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    // The scale-1 entry first; a scaled entry keeps its own alive, past a clear too.
    std::shared_ptr<const QtFontEntry> base =
        scale != 1.0 ? QtFontFor(font, deviceHeight, deviceWidth, dpiY) : nullptr;
    // Dropping everything is enough: live entries stay owned by their callers.
    if (cache.size() >= kMaxEntries) {
        cache.clear();
    }
    auto entry = base ? BuildScaled(std::move(base), scale) : Build(key);
    // The key stored has escapement and orientation zeroed, matching later lookups.
    cache.emplace(std::move(key), entry);
    return entry;
}

} // namespace kpx
