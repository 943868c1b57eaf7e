// The grid's window on Qt: a scroll area whose viewport is the client area, whose scroll bars
// follow the grid's Win32-style bars, and which paints double-buffered into a QImage.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>

#include "grid/grid.h"
#include "grid/grid_mem_dc.h"
#include "grid/grid_window.h"
#include "grid/qt/inplace_edit_widget.h"

namespace kpx {

class ScrollBarMirror;

class GridWidget : public QAbstractScrollArea,
                   public GridWindow,
                   public MemDcSource,
                   private EditNoticeSink {
    Q_OBJECT
public:
    GridWidget(CGrid& grid, QWidget* parent);
    ~GridWidget() override;

    // Null once the grid has gone.
    CGrid* Grid() const { return m_grid; }
    // The in-place editor while one is open.
    InPlaceEditWidget* Editor() const { return m_editor.data(); }
    // An edit that has ended reaches the grid only once the editor's own handlers have
    // returned and the editor is gone, since the grid's answer may be a modal box. This hands
    // it over at once, for commands that need the value now.
    void FinishPendingEdit();
    bool HasPendingEdit() const { return m_pendingEdit.has_value(); }

    // GridWindow
    Rect GetClientRect() const override;
    bool IsWindowVisible() const override { return isVisible(); }
    void Invalidate(const Rect* rect) override;
    bool HasFocus() const override { return hasFocus(); }
    bool EditorHasFocus() const override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void SetCapture() override { m_captured = true; }
    void ReleaseCapture() override { m_captured = false; }
    bool HasCapture() const override { return m_captured; }
    bool IsKeyDown(unsigned vk) const override;
    void OnScrollBarChanged(int bar, const SheetScrollBar& state) override;
    std::unique_ptr<Dc> GetDC() override { return nullptr; }
    std::unique_ptr<Dc> CreateMeasureDc() const override;
    void CreateInPlaceEdit(CGrid& grid, const EditorRequest& request) override;
    void Post(std::function<void()> task) override;
    Point ClientToScreen(Point p) const override;
    Point ScreenToClient(Point p) const override;
    void SetArrowCursor() override;
    void DestroyWindow() override;

    // MemDcSource: one image kept from paint to paint, in physical pixels at the paint's
    // device-pixel ratio.
    std::unique_ptr<Dc> Acquire(const Dc& target, const Rect& deviceRect) override;

    // The grid's resolution at every screen scale: it lays out, measures and draws in
    // logical pixels at 96 dpi (QtDc renders them at the device-pixel ratio), and its editor's
    // font is made at the same, which Qt renders at the same ratio.
    static constexpr int kDpi = 96;

protected:
    bool focusNextPrevChild(bool) override { return false; }
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // EditNoticeSink: the editor's end-of-edit notice, kept for FinishPendingEdit.
    void OnEndInPlaceEdit(const GRID_DISPINFO& info) override;
    void DeliverPendingEdit();
    void ShowContextMenuFor(const QContextMenuEvent* event);
    // A scroll code from a Qt bar or the wheel, as the grid's window message.
    void OnScrollCode(int bar, int code);
    void DetachScrollBars();
    void SizeChanged();

    CGrid* m_grid;
    QImage m_buffer;
    QPointer<InPlaceEditWidget> m_editor;
    std::optional<GRID_DISPINFO> m_pendingEdit;
    bool m_captured = false;
    // Modifiers of the input event being handled; the grid asks for Shift and Ctrl.
    Qt::KeyboardModifiers m_modifiers;
    bool m_inInput = false;
    // Indexed by SB_HORZ and SB_VERT; children of the Qt bars.
    ScrollBarMirror* m_mirrors[2] = {nullptr, nullptr};
    // Writing the Qt bars must not come back as nested resizes.
    int m_syncDepth = 0;
    bool m_resizePending = false;
};

// The parent side of creation for grids that live in a Qt widget.
class QtGridParent : public GridParent {
public:
    explicit QtGridParent(QWidget* parent) : m_parent(parent) {}
    GridWindow* CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name, unsigned id,
                                 unsigned style) override;
    // The window the grid was created in, for the grid's window pointer.
    static GridWidget* WidgetOf(const CGrid& grid);

private:
    QWidget* m_parent;
};

} // namespace kpx
