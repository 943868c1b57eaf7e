// The preview's pages one under the other, drawn as they come into view from the page cache.
#pragma once

#include <QAbstractScrollArea>

namespace kpx {

class ReportPageCache;

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Fit { Width, Page, None };

    ReportPageView(ReportPageCache& pages, QWidget* parent = nullptr);

    int PageCount() const;
    // The page at the middle of the view, from 1; 0 without pages.
    int CurrentPage() const;
    void SetCurrentPage(int page);

    // Shown size against the paper's own on this screen: 1 is life size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    Fit FitMode() const { return m_fit; }
    void SetFit(Fit fit);

    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;

signals:
    void CurrentPageChanged(int page);
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSizeF PaperOnScreen() const; // the paper at zoom 1, in screen pixels
    QSize PageSize() const;       // at the current zoom
    int Stride() const;           // page height and the gap below it
    double FitZoom(Fit fit) const;
    // keepTop: pages from the column's top to the view's top, kept unless a page was gone to.
    void UpdateBars(double keepTop);
    void PlaceGoneTo();
    double PagePosition() const; // pages from the top to the view's middle
    double KeptPosition() const; // pages from the column's top to the view's top
    void NoteCurrentPage();

    ReportPageCache& m_pages;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    int m_lastCurrent = 0;
    // The page last gone to, while the view has not been scrolled since: at the foot of the
    // column, or zoomed out, it need not be the one in the middle.
    int m_goneTo = 0;
    bool m_going = false;
};

} // namespace kpx
