// A picture with a printer's metrics.
#include "platform/qt/paper_picture.h"

#include <algorithm>

namespace kpx {

// Both sizes and the dpi are clamped to at least 1, so the millimetre conversions below never
// divide by zero.
PaperPicture::PaperPicture(QSize paper, int dpi)
    : m_paper(paper.expandedTo(QSize(1, 1))), m_dpi(std::max(1, dpi)) {}

int PaperPicture::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_paper.width();
    case PdmHeight:
        return m_paper.height();
    case PdmWidthMM:
        // Millimetres from pixels: a 4960-pixel width at 600 dpi gives 4960 × 25.4 / 600 = 209.97,
        // which rounds to 210.
        return qRound(m_paper.width() * 25.4 / m_dpi);
    case PdmHeightMM:
        return qRound(m_paper.height() * 25.4 / m_dpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDepth:
        return 24;
    case PdmNumColors:
        return 16777216;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        // Any other metric is answered as a plain QPicture would answer it.
        return QPicture::metric(metric);
    }
}

} // namespace kpx
