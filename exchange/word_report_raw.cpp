// The report's raw-record table: one row per instrument record under a three-row header.
#include <map>
#include <span>
#include <vector>

#include "exchange/word_office.h"
#include "exchange/word_report_format.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// Remarks are cut to this many bytes by CutToGbkBytes.
constexpr std::size_t kRemarkBytes = 4;

void Put(word::Table& t, int row, int col, std::string_view text) {
    t.Cell(row, col).Range().InsertAfter(text);
}

} // namespace

void CWordOffice::WriteRawRecordTable(CSourceTable& table) {
    const CNumericScope c;
    const PROJECT_INFO& p = m_doc.GetProjectInfo();
    const INSTRUMENT_INFO& ins = m_doc.GetInstrumentInfo();
    table.ArrangeChannelColumns();
    table.FillTable();
    const int v = table.GetPrintChannelCount();
    // Five leading columns, v channel columns and three closing columns. With v = 4 the channels
    // fill columns 6-9 and the closing columns are 10-12.
    const int columns = v + 8;
    const int count = table.RecordCount();
    // The document is expected to hold at least count raw records.
    const std::span<const RAW_RECORD> records(m_doc.GetRawRecords().data(),
                                              static_cast<std::size_t>(count));
    // Three header rows above one row per record.
    word::Table& t = AddTable(count + 3, columns);

    const bool kpa = p.loadUnit == 1;
    const bool uplift = p.testDirection == 2;
    const char* const leading[5] = {
        kpa ? "本级\n荷载\n(kPa)" : "本级\n荷载\n(kN)",
        kpa ? "实测\n荷载\n(kPa)" : "实测\n荷载\n(kN)",
        "实测\n油压\n(MPa)",
        "记录\n时间\n时:分",
        "实际\n间隔\n(min)",
    };
    const char* const closing[3] = {
        uplift ? "本级\n上拔\n(mm)" : "本级\n沉降\n(mm)",
        uplift ? "平均\n上拔\n(mm)" : "平均\n沉降\n(mm)",
        "备注",
    };
    for (int k = 0; k < 5; ++k) {
        Put(t, 1, k + 1, leading[k]);
    }
    Put(t, 1, 6, "实 测 读 数 (mm)");
    for (int k = 0; k < v; ++k) {
        // The channel's number is shown from 1, so channel 0 becomes "表 1".
        Put(t, 2, 6 + k, ReportFormat("表%2d", table.GetPrintChannel(k) + 1));
    }
    for (int k = 0; k < 3; ++k) {
        Put(t, 1, v + 6 + k, closing[k]);
    }

    // Runs of records with one grade load: first table row and length.
    std::vector<std::pair<int, int>> runs;
    // The base of the this-grade settlement depends on the grade id alone.
    std::map<int, double> baseOf;
    const int average = table.AverageColumn();
    for (int i = 0; i < count; ++i) {
        const RAW_RECORD& r = records[static_cast<std::size_t>(i)];
        // at is the Word table row below the three header rows; row is the matching row of the
        // source table, counted from 1.
        const int at = i + 4;
        const int row = i + 1; // the raw-record table's row
        // A new run starts at the first record and whenever the target load changes. Only the
        // run's first row gets the load, and the run is merged down in column 1 later.
        if (i == 0 || records[static_cast<std::size_t>(i - 1)].targetLoad != r.targetLoad) {
            runs.emplace_back(at, 0);
            Put(t, at, 1, ReportFormat("%d", r.targetLoad));
        }
        ++runs.back().second;
        for (int k = 1; k <= 4; ++k) {
            Put(t, at, k + 1, table.GetItemText(row, k));
        }
        for (int k = 0; k < v; ++k) {
            const int offset = table.GetGridChannelOffset(k);
            const bool inUse = ins.channelUse[table.GetPrintChannel(k)] != kChannelUnused;
            // Shows "--" when the channel is unused or has no grid offset.
            Put(t, at, 6 + k, inUse && offset >= 0 ? table.GetItemText(row, 5 + offset) : "--");
        }
        const std::string mean = table.GetItemText(row, average);
        // Each grade id's base is computed once and kept. A mean of "12.35" over a base of 10.00
        // shows 2.35.
        auto base = baseOf.find(r.gradeId);
        if (base == baseOf.end()) {
            base = baseOf.emplace(r.gradeId, table.GetGradeFirstValue(records, i, average)).first;
        }
        Put(t, at, v + 6, ReportFormat("%.2f", LeadingNumber(mean) - base->second));
        Put(t, at, v + 7, mean);
        Put(t, at, v + 8,
            CutToGbkBytes(table.GetItemText(row, table.RemarkColumn()), kRemarkBytes));
    }

    t.Cell(1, 1).Select();
    // Row 1 plus two lines down selects the three header rows, which are marked to repeat as the
    // heading.
    m_pSelection->MoveDown(word::Unit::Line, 2, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);
    SelectBlock(t, 1, 1, columns, count + 3);
    m_pSelection->Cells().SetVerticalAlignment(word::kCellAlignCenter);

    // Merging waits until all text is placed, because merges change the cell numbering.
    for (const auto& [first, length] : runs) {
        MergeDown(t, first, 1, length);
    }
    // Header: the channels' numbers over rows 2-3, their caption across row 1, then every
    // other column over the three rows, right to left.
    for (int k = v - 1; k >= 0; --k) {
        MergeDown(t, 2, 6 + k, 2);
    }
    MergeAcross(t, 1, 6, v);
    // Once the channel caption is merged across, row 1 has 5 + 1 + 3 cells, so the closing columns
    // are cells 9 to 7 there whatever v is.
    for (int col = 9; col >= 7; --col) {
        MergeDown(t, 1, col, 3);
    }
    for (int col = 5; col >= 1; --col) {
        MergeDown(t, 1, col, 3);
    }
    // Leaves from the first row of the last run, which after merging is the table's last cell in
    // column 1; with no records, from row 1.
    LeaveTable(t, runs.empty() ? 1 : runs.back().first, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
}

} // namespace kpx
