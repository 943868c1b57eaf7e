// The table pane: creation of the sheet and the tables, the tables made on demand, the
// routing of the table commands and the document's updates to the active table.
#include "tables/left_view.h"

#include <initializer_list>

#include "grid/table_sheet.h"
#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/sys_colors.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/source_table.h"
#include "tables/unload_table.h"

namespace kpx {

// Only these eight ids are routed to the active table; any other id returns false, leaving it to
// other command targets.
bool IsTableCommand(int id) {
    switch (id) {
    case ID_INSERT_GRADE:
    case ID_INSERT_READING:
    case ID_DELETE_GRADE:
    case ID_DELETE_READING:
    case ID_MULTIPLY_FROM:
    case ID_CHANGE_INTERVAL:
    case ID_ADD_FROM:
    case ID_ADD_UNLOADING:
        return true;
    default:
        return false;
    }
}

CLeftView::CLeftView(const TableContext& context) : m_context(context) {
    // The sheet is cleared so that no table can see a sheet other than the pane's own; OnCreate
    // sets it before any table is constructed.
    m_context.sheet = nullptr;
    m_context.doc.AddView(this);
}

CLeftView::~CLeftView() {
    // Unregistering first means no document update reaches the tables while they are being
    // destroyed.
    m_context.doc.RemoveView(this);
    m_pGatherTable.reset();
    m_pLoadTable.reset();
    m_pUnloadTable.reset();
    m_pSourceTable.reset();
    m_pChangeTable.reset();
    m_pMZTable.reset();
}

bool CLeftView::Adopt(CMyGrid& table) {
    // Fails when the window knows no sheet for the table, which stops OnCreate or a lazy creation.
    if (SheetWindow* sheet = SheetOf(&table)) {
        table.SetSheetWindow(sheet);
        return true;
    }
    return false;
}

int CLeftView::OnCreate(LeftViewWindow* window) {
    if (window == nullptr) {
        return -1;
    }
    m_pWindow = window;
    m_pSheet = window->CreateSheet(GetSysColor(COLOR_BTNFACE));
    if (m_pSheet == nullptr) {
        return -1;
    }
    // Set before the tables are constructed, so every table gets the pane's sheet in its context.
    m_context.sheet = m_pSheet;
    // The modification-record tab shows only while the extended display is on.
    m_pSheet->SetExtendedDisplay([] { return g_bExtendedDisplay != 0; });
    const Rect client = window->GetClientRect();
    GridParent* parent = window->TableParent();

    m_pGatherTable = std::make_unique<CGatherTable>(m_context);
    m_pLoadTable = std::make_unique<CLoadTable>(m_context);
    m_pUnloadTable = std::make_unique<CUnloadTable>(m_context);
    m_pMZTable = std::make_unique<CMZTable>(m_context);
    // Creation order is the tab order.
    const bool made =
        m_pGatherTable->CreateTable(client, kGatherTableTitle, parent, IDC_GATHER_TABLE) &&
        Adopt(*m_pGatherTable) &&
        m_pLoadTable->Create(client, kLoadTableTitle, parent, IDC_LOAD_DETAIL_TABLE) &&
        Adopt(*m_pLoadTable) &&
        m_pUnloadTable->Create(client, kUnloadTableTitle, parent, IDC_UNLOAD_DETAIL_TABLE) &&
        Adopt(*m_pUnloadTable) &&
        m_pMZTable->Create(client, kMZTableTitle, parent, IDC_ANCHOR_TABLE) && Adopt(*m_pMZTable);
    // The && chain stops at the first failure, leaving the later tables constructed but without
    // windows, and creation then reports -1.
    if (!made) {
        return -1;
    }
    ShowSummaryTable();
    return 0;
}

void CLeftView::ShowSourceTable(int channels) {
    if (m_pSheet == nullptr) {
        return;
    }
    // The table is made on first use. A failed creation discards it and shows nothing, so a later
    // call tries again. Every call sets the columns up for the given count before showing the
    // table.
    if (!m_pSourceTable) {
        auto table = std::make_unique<CSourceTable>(m_context);
        if (!table->CreateReadOnly(m_pWindow->GetClientRect(), kSourceTableTitle,
                                   m_pWindow->TableParent(), IDC_SOURCE_TABLE) ||
            !Adopt(*table)) {
            return;
        }
        m_pSourceTable = std::move(table);
    }
    m_pSourceTable->SetupColumns(channels);
    Activate(m_pSourceTable.get());
}

void CLeftView::ShowChangeTable(int channels) {
    if (m_pSheet == nullptr) {
        return;
    }
    // The modification-record table is made on first use like the raw-record table, but it is not
    // activated.
    if (!m_pChangeTable) {
        auto table = std::make_unique<CChangeTable>(m_context);
        if (!table->CreateReadOnly(m_pWindow->GetClientRect(), kChangeTableTitle,
                                   m_pWindow->TableParent(), IDC_CHANGE_TABLE) ||
            !Adopt(*table)) {
            return;
        }
        m_pChangeTable = std::move(table);
    }
    m_pChangeTable->SetupColumns(channels);
}

void CLeftView::ShowSummaryTable() {
    Activate(m_pGatherTable.get());
}

void CLeftView::ShowTable(int request, int channels) {
    // Request values other than these three are ignored.
    switch (request) {
    case kShowRawTable:
        ShowSourceTable(channels);
        break;
    case kShowModificationTable:
        ShowChangeTable(channels);
        break;
    case kShowSummaryTable:
        ShowSummaryTable();
        break;
    default:
        break;
    }
}

SheetWindow* CLeftView::SheetOf(const CMyGrid* table) const {
    return table != nullptr && m_pWindow != nullptr ? m_pWindow->SheetOf(*table) : nullptr;
}

void CLeftView::Activate(const CMyGrid* table) {
    if (m_pSheet == nullptr) {
        return;
    }
    if (SheetWindow* sheet = SheetOf(table)) {
        m_pSheet->ActivateSheet(sheet);
    }
}

CMyGrid* CLeftView::GetActiveTable() const {
    if (m_pSheet == nullptr) {
        return nullptr;
    }
    const SheetWindow* active = m_pSheet->GetActiveSheet();
    if (active == nullptr) {
        return nullptr;
    }
    // The active table is found by matching each existing table's sheet against the strip's active
    // sheet; tables not yet made are skipped.
    for (CMyGrid* table : std::initializer_list<CMyGrid*>{
             m_pGatherTable.get(), m_pLoadTable.get(), m_pUnloadTable.get(), m_pMZTable.get(),
             m_pSourceTable.get(), m_pChangeTable.get()}) {
        if (table != nullptr && SheetOf(table) == active) {
            return table;
        }
    }
    return nullptr;
}

void CLeftView::FollowSwitchedChannels() {
    CTarnDoc& doc = m_context.doc;
    INSTRUMENT_INFO& info = doc.GetInstrumentInfo();
    // The header's channels go into the instrument block first, so the count below reflects the
    // switch just made.
    doc.m_TestHeader.ToInstrumentChannels(info);
    // A read sets the record tables' columns up for the count of channels in use, for the
    // tables its records fill; a switch that changes the count does the same.
    const int channels = static_cast<int>(ChannelsInUse(info).size());
    // A record table is set up again only when it exists, holds records, and has a different
    // channel count.
    if (m_pSourceTable && !doc.GetRawRecords().empty() &&
        m_pSourceTable->GetChannelColumnCount() != channels) {
        m_pSourceTable->SetupColumns(channels);
    }
    if (m_pChangeTable && !doc.GetModificationRecords().empty() &&
        m_pChangeTable->GetChannelColumnCount() != channels) {
        m_pChangeTable->SetupColumns(channels);
    }
}

void CLeftView::OnUpdate(View* /*sender*/, std::intptr_t hint, void* hintObject) {
    const UpdateHint decoded = DecodeUpdateHint(hint, hintObject, &m_context.doc.GetTestData());
    // A channel switch is handled before the active table is looked up, so it happens even when no
    // table is on top.
    if (decoded.kind == HintKind::ChannelsSwitched) {
        FollowSwitchedChannels();
    }
    CMyGrid* table = GetActiveTable();
    if (table == nullptr) {
        return;
    }
    // An item hint that carries the test data repaints just that cell through the packed grade and
    // reading, and the return skips the full repaint.
    if (decoded.kind == HintKind::Item && decoded.withData) {
        table->InvalidateItem(
            static_cast<std::uint32_t>(PackItemHint(decoded.grade, decoded.reading)));
        return;
    }
    if (GridWindow* window = table->Window()) {
        window->Invalidate(nullptr);
    }
}

void CLeftView::OnActivateView(bool activate) {
    // Forwards the activation so the table on top shows or hides its table menu.
    if (CMyGrid* table = GetActiveTable()) {
        table->ShowTableMenu(activate);
    }
}

bool CLeftView::OnCommand(int id) {
    CMyGrid* table = GetActiveTable();
    // With no active table, or with an id outside the eight, the pane answers false so another
    // target can take the command.
    if (table == nullptr || !IsTableCommand(id)) {
        return false;
    }
    table->OnCommand(id);
    return true;
}

bool CLeftView::OnUpdateCommand(CmdUI& ui) {
    CMyGrid* table = GetActiveTable();
    if (table == nullptr || !IsTableCommand(ui.Id())) {
        return false;
    }
    table->OnUpdateCommand(ui);
    return true;
}

bool CLeftView::HasCommand(int id) const {
    // Gives the same test as OnCommand, so the pane claims exactly the commands it would route.
    return GetActiveTable() != nullptr && IsTableCommand(id);
}

} // namespace kpx
