// The curve-view base: metafile export and the printed page header.
#include "curves/image_view.h"

#include "curves/curve_page_header.h"
#include "curves/export_dialog_values.h"
#include "curves/print_placement.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "platform/wmf_dc.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// The export dialog's title and filter, and the failure message with its caption, shown as they
// stand.
constexpr std::string_view kExportTitle = "导出图像文件";
constexpr std::string_view kExportFilter = "WINDOWS 图元文件(*.WMF)|*.WMF";
constexpr std::string_view kCreateFailed = "建立文件失败！";
constexpr std::string_view kErrorCaption = "错误";

} // namespace

// The same steps as Prepare, but with zero origins and the export's own picture scale. Font
// heights, ticks and the mark font are rescaled by textZoom instead of the plot zoom.
// Black-and-white mode turns the picture monochrome. The room for the numbers is measured on this
// context.
void CImage::PrepareMetafileDC(Dc& dc, int colourMode, double factor) {
    // The picture does not depend on the screen: no scroll origin, no scroll range.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const PROJECT_INFO& project = m_context.doc.GetProjectInfo();
    m_bKPa = project.loadUnit != 0 ? 1 : 0;
    m_nDirection = project.testDirection;
    *m_pLayout = m_pGraph->layout;
    *m_pStyle = m_pGraph->style;
    const PictureScale picture = ExportPictureScale(factor, LayoutWidth(), LayoutHeight());
    m_dZoomX = picture.zoomX;
    m_dZoomY = picture.zoomY;
    ScaleCurveLayout(*m_pLayout, m_dZoomX, m_dZoomY, false, IsUplift(), LayoutHeight());
    kpx::ScaleCurveStyle(*m_pStyle, m_dZoomX, m_dZoomY, false);
    // Reads the raw settings in m_pGraph rather than the scaled copy, so the plot zoom is not
    // applied twice.
    auto textLength = [&](int v) { return -ScaleLayoutY(v, -picture.textZoom); };
    const CURVE_LAYOUT& layout = m_pGraph->layout;
    m_pLayout->labelFontHeight = textLength(layout.labelFontHeight);
    m_pLayout->titleFontHeight = textLength(layout.titleFontHeight);
    m_pLayout->majorTick = textLength(layout.majorTick);
    m_pLayout->minorTick = textLength(layout.minorTick);
    m_pStyle->markFontHeight = textLength(m_pGraph->style.markFontHeight);
    if (colourMode == kExportBlackWhite)
        MakeMonochrome(*m_pLayout, *m_pStyle);
    dc.SetBkMode(TRANSPARENT);
    MakeRoomForDisplacementNumbers(dc);
    // A non-null rectangle makes OnEraseBkgnd skip its fill.
    m_rcPrint = {0, 0, 1, 1};
}

// Clearing the hot flag lets PrepareRanges recompute the automatic ranges for the picture.
// Afterwards the flag, the screen mode and the screen scale are put back before the bytes are
// returned, because the export overwrote the layout, the zooms and the ranges.
std::vector<std::uint8_t> CImage::RenderMetafile(int colourMode, double factor) {
    const PictureScale picture = ExportPictureScale(factor, LayoutWidth(), LayoutHeight());
    WmfDc::Options options;
    options.playerFrame = true;
    options.bounds = {0, -picture.height, picture.width, 0};
    WmfDc dc(options);
    // A fresh scale, whatever the pointer froze on the screen.
    const bool hot = m_bHot;
    m_bHot = false;
    PrepareMetafileDC(dc, colourMode, factor);
    OnDraw(dc);
    m_bHot = hot;
    m_rcPrint = {};
    RestoreScreenState();
    return dc.Finish();
}

// The context from PreparedScreenDc is discarded; the call is made for the layout and zooms that
// its preparation restores. Without a window, the export or print values remain until the next
// paint.
void CImage::RestoreScreenState() {
    if (m_pWindow == nullptr)
        return;
    // The points the hit test uses go back to the screen's scale before the next paint.
    PreparedScreenDc();
    PrepareData();
    InvalidateAll();
}

// With no calls given, the default FileCalls are used. On failure the message names any kept copy
// and goes to the context's prompt, or to the document's prompt when the context has none.
bool CImage::WriteMetafile(const std::string& path, int colourMode, double factor,
                           const FileCalls* calls) {
    const std::vector<std::uint8_t> bytes = RenderMetafile(colourMode, factor);
    std::string keptCopy;
    if (ReplaceFileContents(path, bytes, calls != nullptr ? *calls : FileCalls{}, nullptr,
                            &keptCopy))
        return true;
    Prompt& prompt = m_context.prompt != nullptr ? *m_context.prompt : m_context.doc.GetPrompt();
    prompt.MessageBox(std::string(kCreateFailed) + KeptCopyNote(keptCopy), kErrorCaption,
                      MB_OK | MB_ICONERROR);
    return false;
}

// Needs both dialogs. An unsaved document offers its title as the file name. Cancelling either
// dialog writes nothing.
void CImage::OnExportImage() {
    if (m_context.fileDialogs == nullptr || m_context.curveDialogs == nullptr)
        return;
    const CTarnDoc& doc = m_context.doc;
    const std::string& path = doc.GetPathName();
    FileDialogOptions options;
    options.title = kExportTitle;
    options.filter = kExportFilter;
    options.fileName =
        ExportFileName(path.empty() ? doc.GetTitle() : path, ExportSuffix(m_nControlId));
    options.overwritePrompt = true;
    options.pathMustExist = true;
    const std::optional<std::string> chosen = m_context.fileDialogs->SaveFile(options);
    if (!chosen)
        return;
    int colour = kExportBlackWhite;
    unsigned ratio = kExportRatioDefault;
    if (!m_context.curveDialogs->ExportOptions(colour, ratio))
        return;
    WriteMetafile(*chosen, colour, ExportFactor(ratio));
}

bool CImage::ExportMetafileForWord(const std::string& basePath) {
    return WriteMetafile(basePath + std::string(ExportSuffix(m_nControlId)), kExportBlackWhite,
                         kReportPictureFactor);
}

void CImage::OnPrint(Dc& dc, CPrintInfo&) {
    DrawCurvePageHeader(dc, m_context.doc);
}

// The page's window origin is saved before the preparation and restored afterwards. The qualified
// OnPrint call draws only the base header. Shifting the origin by the print box's corner places
// the curve in its box, and restoring the screen state puts the hit-test geometry back.
void CImage::PrintCurve(Dc& dc, CPrintInfo& info) {
    const Point origin = dc.GetWindowOrg();
    OnPrepareDC(dc, &info);
    dc.SetWindowOrg(origin);
    if (CurveStartsPage(m_nControlId, m_context.doc.GetPrintOptions().curveLayout))
        CImage::OnPrint(dc, info);
    dc.OffsetWindowOrg(-m_rcPrint.left, -m_rcPrint.top);
    OnDraw(dc);
    dc.SetWindowOrg(origin);
    RestoreScreenState();
}

} // namespace kpx
