// The curve-view base: scales, axes, titles, point picking and dragging, the curve commands,
// export and printing, all drawn through Dc.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curves/axis_labels.h"
#include "curves/curve_scale.h"
#include "curves/curve_window.h"
#include "platform/command.h"
#include "platform/dc.h"
#include "platform/print_info.h"
#include "platform/view.h"
#include "record/settings_records.h"

namespace kpx {

class CTarnDoc;
class FileDialogs;
struct FileCalls;
class Frame;
class Prompt;
class ReadingEditDialogs;

// The mouse flags of a mouse message.
enum : unsigned { kMouseLButton = 0x0001, kMouseRButton = 0x0002 };

// The phases of the pointer over a view.
enum class PointerPhase { Idle, Hot, Dragging };

// What the view's commands and menus talk to; everything but the document may be missing.
struct CurveContext {
    explicit CurveContext(CTarnDoc& document) : doc(document) {}
    CTarnDoc& doc;
    Frame* frame = nullptr;                // readout, curve-tools popup, options dialog
    Prompt* prompt = nullptr;              // the delete questions, the export failure
    ReadingEditDialogs* dialogs = nullptr; // move to, change load, curve shift
    CurveDialogs* curveDialogs = nullptr;  // mark, coordinates, export options
    FileDialogs* fileDialogs = nullptr;    // the export's save dialog
    CurvePane* pane = nullptr;             // the display scale
};

class CImage : public View, public CmdTarget {
public:
    CImage(const CurveContext& context, int controlId);
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    int ControlId() const { return m_nControlId; }
    CTarnDoc& GetDocument() const { return m_context.doc; }
    const CurveContext& Context() const { return m_context; }
    // The window the view draws in; null until it has one (a view never shown still exports
    // and prints).
    void SetWindow(CurveWindow* window) { m_pWindow = window; }
    CurveWindow* Window() const { return m_pWindow; }

    // --- drawing ---
    // A screen paint: preparation, then the drawing.
    void Paint(Dc& dc);
    virtual void OnPrepareDC(Dc& dc, const CPrintInfo* info);
    virtual void OnDraw(Dc& dc);
    // The page header; the views print their curve (placed by the print options) after it.
    virtual void OnPrint(Dc& dc, CPrintInfo& info);
    // One curve on the current page: the print preparation, the header when this curve opens
    // the page, the curve in its box. dc is the page in 0.1 mm, y up, origin at the corner.
    void PrintCurve(Dc& dc, CPrintInfo& info);
    bool OnEraseBkgnd(Dc& dc);

    // The view's box on the printed page, placed by the print options.
    virtual void GetPrintRect(Rect& rect);
    virtual void DrawCurve(Dc& dc);
    void DrawCurveTitle(Dc& dc, std::string_view name, std::string_view suffix);
    virtual void CalcScale(Dc& dc, const CPrintInfo* info);
    virtual void PrepareData();
    virtual void DrawXAxis(Dc& dc);
    void DrawYAxis(Dc& dc);

    // --- the window's events ---
    // Sets the cursor; true when the view took the cursor (a point is hot).
    bool OnSetCursor(Point client);
    void OnMouseMove(unsigned flags, Point client);
    void OnLButtonDown(unsigned flags, Point client);
    void OnLButtonUp(unsigned flags, Point client);
    // (-1, -1) is the keyboard's request.
    void OnContextMenu(Point screen);
    // The client area's new size, or a new display scale: the scroll range follows.
    void RecalcScrollSizes();
    void OnActivateView(bool activate);
    // Shows or removes the curve-tools popup in the main menu.
    void SwitchCurveToolsMenu(bool active);

    // View
    void OnInitialUpdate() override;
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;

    // --- commands ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    bool HasCommand(int id) const override;
    // The main frame's entries on the active curve view.
    void DoCurveInvert() { OnCurveInvert(); }
    void DoCurveShift() { OnCurveShift(); }
    void DoSetCoordinates() { OnSetCoordinates(); }
    void SetZoom(double scale);

    // --- export ---
    void OnExportImage();
    // Writes basePath + the view's suffix in black and white at 3 : 2; false after the failure
    // message.
    bool ExportMetafileForWord(const std::string& basePath);
    void PrepareMetafileDC(Dc& dc, int colourMode, double factor);
    // The picture as a Windows metafile, independent of the screen.
    std::vector<std::uint8_t> RenderMetafile(int colourMode, double factor);
    // Writes the file whole or not at all; false (and the message) when it fails. calls
    // replaces the system calls of the write, for tests.
    bool WriteMetafile(const std::string& path, int colourMode, double factor,
                       const FileCalls* calls = nullptr);

    // --- state, for the pane and tests ---
    PointerPhase Phase() const;
    bool IsHot() const { return m_bHot; }
    bool IsMenuPoint() const { return m_bMenuPoint; }
    int HotGrade() const { return m_nHotGrade; }
    int HotReading() const { return m_nHotReading; }
    double ZoomX() const { return m_dZoomX; }
    double ZoomY() const { return m_dZoomY; }
    int MaxLoad() const { return m_nMaxLoad; }
    DisplacementAxis Axis() const { return {m_dStart, m_dRange}; }
    const CURVE_LAYOUT& Layout() const { return *m_pLayout; }
    const CURVE_STYLE& Style() const { return *m_pStyle; }
    // The total scroll size of the last screen preparation, in logical units.
    Size TotalSize() const { return m_totalSize; }

protected:
    // Each view's picking and dragging (the base picks nothing).
    virtual bool HitTestPoint(Point client);
    virtual void DragPointTo(unsigned flags, Point client);
    // The displacement a drag or the move dialog starts from, and the document operation
    // that moves the hot point by d.
    virtual double HotDisplacement() const;
    virtual void MoveHotPoint(double d);
    // Whether that move keeps the readings it changes within the settlement bound.
    virtual bool HotPointMoveKeepsBounds(double d) const;
    // The hot point is a whole grade (Q-s, s-lgQ) rather than one reading (s-lgt).
    virtual bool PicksReadings() const { return false; }

    // The point notification: the packed hint with the test data, twice when the next
    // grade's first reading repeats the changed one.
    void UpdatePointViews();
    void SelectDrawingObjects(Dc& dc);
    void RestoreDrawingObjects(Dc& dc);
    void DrawXAxisTitle(Dc& dc, std::string_view text);
    void WideLineTo(Dc& dc, int x, int y, int width);
    // The axis ranges of the next drawing (frozen while a point is hot).
    void PrepareRanges();
    // Moves the plot right as far as the widest displacement number needs to stay inside the
    // picture; returns the room taken.
    int MakeRoomForDisplacementNumbers(Dc& dc);
    // Where the displacement numbers end, right-aligned.
    int DisplacementNumbersRight() const;
    void ScaleLayout(Dc& dc, const CPrintInfo* info);
    void ScaleCurveStyle(Dc& dc, const CPrintInfo* info);
    // A screen context prepared as for a paint, for hit tests and drags.
    std::unique_ptr<Dc> PreparedScreenDc();
    // The plot rectangle in client pixels, inflated by 1.
    Rect PlotPixels(const Dc& dc) const;
    void ShowReadout(std::string_view text);
    bool HasAveragedChannel() const;
    // Where the commands' questions and refusals go.
    Prompt& Messages() const;
    bool IsScaleUsable() const { return m_nMaxLoad > 0 && m_nMaxTime > 0; }
    // The log axes need a shortest time as well as the full scale.
    bool IsLogScaleUsable() const { return IsScaleUsable() && m_nMinTime > 0; }
    bool IsUplift() const { return m_nDirection == 2; }
    void InvalidateAll();
    // After drawing elsewhere: the screen's scale and points again, and a repaint.
    void RestoreScreenState();
    int LayoutWidth() const;
    int LayoutHeight() const;

    // The prepared grades whose first reading is a loading one, at most the test's count of
    // loading grades, by their own index: after a reloading the k-th loading grade is not
    // grade k.
    std::vector<int> LoadingGrades() const;
    // The index of the item of that grade index, or -1.
    template <class Item> static int IndexOfGrade(const std::vector<Item>& items, int grade) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].grade == grade)
                return static_cast<int>(i);
        return -1;
    }

    // --- the x axis's marks ---
    // The band the labels stand in: under the axis, over it for uplift tests.
    LabelBand XLabelBand() const;
    static TextWidth TextWidthOf(Dc& dc);
    // The major ticks from the data end outwards, then the labels.
    void DrawXAxisMarks(Dc& dc, std::span<const int> ticks, std::span<const AxisLabel> labels);

    // --- picking and dragging ---
    struct PlotReading {
        double fraction = 0.0; // of the plot's width, from its left
        double displacement = 0.0;
    };
    // What the readout shows for a client point; nothing outside the plot.
    std::optional<PlotReading> PlotReadingAt(const Dc& dc, Point client) const;
    // Whether the client point is on the point drawn at (x, y).
    bool HitsPoint(const Dc& dc, int x, int y, Point client) const;
    // The point picked: the resize cursor, and the point hot.
    void SetHotPoint(int grade, int reading);
    // Moves the hot point to the displacement under the client point (held inside the plot),
    // rounded, then recomputes the reading times and averages; false when nothing moves.
    bool MoveHotPointTo(const Dc& dc, Point client);
    // Grows a rectangle with y up to hold the point.
    static void IncludePoint(Rect& r, int x, int y);
    // A rectangle in logical units is repainted.
    void InvalidateLogical(const Dc& dc, Rect r);

    // The axis drawing objects of one pass.
    LogFont m_font;
    LogBrush m_brush;
    LogPen m_pen;
    int m_nSavedDC = 0;
    Rect m_rcPrint;
    GRAPH_SETTINGS* m_pGraph = nullptr;
    int m_nDirection = 1;
    std::unique_ptr<CURVE_LAYOUT> m_pLayout;
    std::unique_ptr<CURVE_STYLE> m_pStyle;
    bool m_bMenuPoint = false;
    int m_bKPa = 0;
    int m_nAxisLenX = 1;
    int m_nAxisLenY = 1;
    int m_nGradeCount = 1;
    int m_nLoadGradeCount = 1;
    int m_nMaxLoad = 1;
    int m_nMaxTime = 1;
    int m_nMinTime = 1;
    double m_dRange = 1.0;
    double m_dStart = 0.0;
    int m_nHotGrade = 0;
    int m_nHotReading = 1;
    bool m_bHot = false;
    double m_dZoomX = 1.0;
    double m_dZoomY = -1.0;

private:
    const CommandMap* Commands() const override;
    // measure: the room for the displacement numbers is measured on dc, else the last
    // screen paint's is kept.
    void Prepare(Dc& dc, const CPrintInfo* info, bool measure);
    void BuildCommands();
    // The point commands act only on the point their menu was opened on, still there.
    bool MenuPointValid() const;
    void EndDrag();

    void OnZoomIn();
    void OnZoomOut();
    void OnSetCoordinates();
    void OnCurveStyle();
    void OnDeleteGrade();
    void OnDeleteReading();
    void OnChangeLoad();
    void OnMoveTo();
    void OnCurveInvert();
    void OnCurveShift();
    void OnMark();
    void OnClearMarks();

    CurveContext m_context;
    int m_nControlId;
    CurveWindow* m_pWindow = nullptr;
    CommandMap m_commands;
    bool m_bDragging = false;
    Size m_totalSize;
    int m_nScreenNumberRoom = 0; // the last screen paint's room for the displacement numbers
};

} // namespace kpx
