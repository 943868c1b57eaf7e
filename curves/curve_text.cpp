// Curve text lines.
#include "curves/curve_text.h"

#include <algorithm>
#include <optional>

#include "platform/dc.h"
#include "platform/wmf_dc.h"

namespace kpx {

void DrawTextLine(Dc& dc, std::string_view text, const Rect& rect, unsigned format) {
    unsigned align = TA_TOP | TA_NOUPDATECP;
    int x = rect.left;
    if (format & DT_RIGHT) {
        align |= TA_RIGHT;
        x = rect.right;
    } else if (format & DT_CENTER) {
        align |= TA_CENTER;
        x = (rect.left + rect.right) / 2;
    }
    int y = rect.top;
    if (format & DT_VCENTER) {
        TextMetric tm;
        dc.GetTextMetrics(&tm);
        const int half = tm.height / 2;
        y = (rect.top + rect.bottom) / 2 + (dc.State().YUp() ? half : -half);
    }
    // A metafile holds the text as GBK bytes, and players decode them by the font's character
    // set: a default one reads as Western ("δ" came out as two accented letters), so such a
    // text goes out in its font with the Chinese set.
    std::optional<LogFont> font;
    const bool wide = std::any_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (wide && dc.GetCurrentFont().charSet == DEFAULT_CHARSET && dynamic_cast<WmfDc*>(&dc)) {
        LogFont chinese = dc.GetCurrentFont();
        chinese.charSet = GB2312_CHARSET;
        font = dc.SelectObject(chinese);
    }
    const unsigned old = dc.SetTextAlign(align);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(old);
    if (font)
        dc.SelectObject(*font);
}

} // namespace kpx
