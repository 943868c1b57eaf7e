// CLeftView: the table pane: the data tables behind sheet tabs in a fixed order, the table
// commands handed to the table on top, its refresh on the document's updates, the
// table-tools popup while it is active, and the printing of the whole report.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/command.h"
#include "platform/print_info.h"
#include "platform/view.h"
#include "tables/my_grid.h"
#include "tables/report_print.h"

namespace kpx {

class CChangeTable;
class CGatherTable;
class CLoadTable;
class CMZTable;
class CSourceTable;
class CTableSheet;
class CUnloadTable;
class SheetWindow;

// What the pane needs of its platform window.
class LeftViewWindow {
public:
    virtual ~LeftViewWindow() = default;
    virtual Rect GetClientRect() const = 0;
    // The tab strip on the pane with its tab colour; the window keeps it for the pane's life.
    // Null when it cannot be made.
    virtual CTableSheet* CreateSheet(COLORREF tabColour) = 0;
    // Where the tables' grid windows are made: children of the pane in creation order, which
    // the strip takes as its tab order.
    virtual GridParent* TableParent() = 0;
    // The sheet the strip knows a table's window by; null when it has none.
    virtual SheetWindow* SheetOf(const CGrid& table) = 0;
};

// The commands the pane hands to its active table, update requests included.
bool IsTableCommand(int id);

class CLeftView : public View, public CmdTarget {
public:
    // context: the document, frame, prompt and dialogs the tables work with; the sheet is
    // the pane's own. Registers with the document.
    explicit CLeftView(const TableContext& context);
    // The tables go before the sheet (which the window keeps).
    ~CLeftView() override;
    CLeftView(const CLeftView&) = delete;
    CLeftView& operator=(const CLeftView&) = delete;

    // The sheet and the four fixed tables, the summary table shown. -1 when the window, the
    // sheet or a table cannot be made.
    int OnCreate(LeftViewWindow* window);

    // The raw-record table, made on first use, set up for the channels and shown.
    void ShowSourceTable(int channels);
    // The modification-record table, made on first use and set up; the sheet on top stays.
    void ShowChangeTable(int channels);
    void ShowSummaryTable();
    // The main frame's table requests (Frame::ShowTable): 1, 3 and 4.
    void ShowTable(int request, int channels);

    // --- the view ---
    // An item with the document's test data repaints that item of the active table; anything
    // else repaints the active table whole. Tables behind it refill when they are shown. A
    // channel switch first takes the header's channels into the instrument's.
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;
    void OnActivateView(bool activate);

    // --- commands: the eight table commands go to the active table and count as handled ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    bool HasCommand(int id) const override;

    // --- the tables ---
    CTableSheet* GetSheet() const { return m_pSheet; }
    CGatherTable* GetGatherTable() const { return m_pGatherTable.get(); }
    CLoadTable* GetLoadTable() const { return m_pLoadTable.get(); }
    CUnloadTable* GetUnloadTable() const { return m_pUnloadTable.get(); }
    CMZTable* GetMZTable() const { return m_pMZTable.get(); }
    CSourceTable* GetSourceTable() const { return m_pSourceTable.get(); }
    CChangeTable* GetChangeTable() const { return m_pChangeTable.get(); }
    // The table whose sheet is on top; null before creation.
    CMyGrid* GetActiveTable() const;
    CTarnDoc& GetDocument() const { return m_context.doc; }

    // --- report printing (report_print_run.cpp) ---
    // The curve views that draw the curve pages; without them a curve page carries only its
    // number, header and footer.
    void SetReportCurves(ReportCurves* curves) { m_pCurves = curves; }
    // Fills the nine section counts and returns their sum.
    int CountPrintPages();
    int GetSectionCount(int section) const;
    const SectionCounts& GetSectionCounts() const { return m_nSectionPages; }
    // The DEVMODE paper code of the page setup.
    int GetPaperSizeCode() const;
    // Counts the pages; with none, a beep and the box, and false. Otherwise the print
    // information's range becomes 1 .. total.
    bool OnPreparePrinting(CPrintInfo* info);
    // One page of the report (info's current page counts over the whole report).
    void OnPrint(Dc* dc, CPrintInfo* info);
    // The page-number index of the page being printed; -1 for none.
    int GetPageNumberIndex() const { return m_nPageNumberIndex; }
    void PrintPageNumber(Dc* dc, CPrintInfo* info);
    void PrintHeader(Dc* dc, CPrintInfo* info);
    void PrintFooter(Dc* dc, CPrintInfo* info);

private:
    // Creates a table's window as the pane's child and ties it to its sheet.
    bool Adopt(CMyGrid& table);
    SheetWindow* SheetOf(const CMyGrid* table) const;
    // The record tables, their pages, the Word report and the spreadsheet read the channels
    // of the instrument block, which a read derives from the header: a switch in the header
    // derives them now, so they show what the saved file shows reopened.
    void FollowSwitchedChannels();
    void Activate(const CMyGrid* table);
    // The table of a section 0..5, when it exists and prints.
    CMyGrid* SectionTable(int section) const;

    TableContext m_context;
    LeftViewWindow* m_pWindow = nullptr;
    CTableSheet* m_pSheet = nullptr;
    std::unique_ptr<CGatherTable> m_pGatherTable;
    std::unique_ptr<CLoadTable> m_pLoadTable;
    std::unique_ptr<CUnloadTable> m_pUnloadTable;
    std::unique_ptr<CSourceTable> m_pSourceTable;
    std::unique_ptr<CChangeTable> m_pChangeTable;
    std::unique_ptr<CMZTable> m_pMZTable;

    ReportCurves* m_pCurves = nullptr;
    int m_nPageNumberIndex = -1;
    SectionCounts m_nSectionPages{};
};

} // namespace kpx
