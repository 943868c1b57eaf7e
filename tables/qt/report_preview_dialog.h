// The report's print preview: the pages drawn as they are shown (ReportPageView over a
// bounded ReportPageCache), with paging, zoom, the paper's orientation as the page setup has
// it, printing and closing.
#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;

namespace kpx {

class CLeftView;
class ReportPageCache;
class ReportPageView;
enum class PrintOutcome;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // pages: the report's total (after OnPreparePrinting); printer: carries the page setup,
    // sizes the pages and is the one printed on.
    ReportPreviewDialog(CLeftView& view, QPrinter& printer, int pages, QWidget* parent);
    ~ReportPreviewDialog() override;

    ReportPageView& Pages() { return *m_view; }
    ReportPageCache& Cache() { return *m_cache; }
    QAction* Portrait() const { return m_portrait; }
    QAction* Landscape() const { return m_landscape; }
    QAction* PrintAction() const { return m_print; }
    QLineEdit* PageBox() const { return m_pageEdit; }

    // The pages on a printer already chosen: the print dialog's range, else all of them.
    PrintOutcome PrintOn(QPrinter& printer);

private:
    void BuildToolBar();
    void Print();
    void ShowPage(int page);
    void ShowZoom(double zoom);
    void ZoomTyped();
    void PageTyped();

    CLeftView& m_leftView;
    QPrinter& m_printer;
    int m_total;
    std::unique_ptr<ReportPageCache> m_cache;
    ReportPageView* m_view = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageTotal = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_landscape = nullptr;
    QAction* m_print = nullptr;
};

} // namespace kpx
