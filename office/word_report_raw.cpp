// The report's raw-record table: one row per instrument record under a three-row header.
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <vector>

#include "office/docx/word_document.h"
#include "office/word_office.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "platform/data_exchange.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

constexpr std::size_t kRemarkBytes = 4;
constexpr char kChannelsCaption[] = "实 测 读 数 (mm)";

std::string TrimBlanks(std::string_view text) {
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(a, text.find_last_not_of(' ') - a + 1));
}

void Put(word::Table& t, int row, int col, std::string_view text) {
    t.Cell(row, col).Range().InsertAfter(text);
}

// The table's texts: the header's and each record's, the grid's padding blanks left out so
// that a column is as wide as its figures. The raw-record table is arranged and filled.
class RawRecordTexts {
public:
    RawRecordTexts(const CTarnDoc& doc, CSourceTable& table)
        : m_table(table), m_ins(doc.GetInstrumentInfo()),
          m_records(doc.GetRawRecords().data(), static_cast<std::size_t>(table.RecordCount())),
          m_average(table.AverageColumn()) {
        const PROJECT_INFO& p = doc.GetProjectInfo();
        const bool kpa = p.loadUnit == 1;
        const bool uplift = p.testDirection == 2;
        leading = {kpa ? "本级\n荷载\n(kPa)" : "本级\n荷载\n(kN)",
                   kpa ? "实测\n荷载\n(kPa)" : "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                   "记录\n时间\n时:分", "实际\n间隔\n(min)"};
        closing = {uplift ? "本级\n上拔\n(mm)" : "本级\n沉降\n(mm)",
                   uplift ? "平均\n上拔\n(mm)" : "平均\n沉降\n(mm)", "备注"};
        for (int k = 0; k < table.GetPrintChannelCount(); ++k) {
            channels.push_back(ReportFormat("表%2d", table.GetPrintChannel(k) + 1));
        }
    }
    int Count() const { return static_cast<int>(m_records.size()); }
    int Columns() const { return static_cast<int>(channels.size()) + 8; }
    // The first record of a run with one grade load.
    bool StartsRun(int i) const {
        return i == 0 || m_records[static_cast<std::size_t>(i - 1)].targetLoad !=
                             m_records[static_cast<std::size_t>(i)].targetLoad;
    }
    std::string Load(int i) const {
        return ReportFormat("%d", m_records[static_cast<std::size_t>(i)].targetLoad);
    }
    // Record i's texts from column 2 on.
    std::vector<std::string> Row(int i) {
        const RAW_RECORD& r = m_records[static_cast<std::size_t>(i)];
        const std::vector<std::string> cells = m_table.RowTexts(i + 1);
        auto cell = [&cells](int col) -> const std::string& {
            return cells[static_cast<std::size_t>(col)];
        };
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(Columns() - 1));
        for (int k = 1; k <= 4; ++k) {
            texts.push_back(TrimBlanks(cell(k)));
        }
        for (int k = 0; k < static_cast<int>(channels.size()); ++k) {
            const int offset = m_table.GetGridChannelOffset(k);
            const bool inUse = m_ins.channelUse[m_table.GetPrintChannel(k)] != kChannelUnused;
            texts.push_back(inUse && offset >= 0 ? TrimBlanks(cell(5 + offset)) : "--");
        }
        const std::string& mean = cell(m_average);
        // The base of the this-grade settlement depends on the grade id alone.
        auto base = m_baseOf.find(r.gradeId);
        if (base == m_baseOf.end()) {
            base = m_baseOf.emplace(r.gradeId, m_table.GetGradeFirstValue(m_records, i, m_average))
                       .first;
        }
        texts.push_back(ReportFormat("%.2f", LeadingNumber(mean) - base->second));
        texts.push_back(TrimBlanks(mean));
        texts.push_back(CutToGbkBytes(cell(m_table.RemarkColumn()), kRemarkBytes));
        return texts;
    }
    // The widest header text of each column (the caption over the channels spans them).
    std::vector<double> HeaderEms() const {
        std::vector<double> ems;
        for (const char* text : leading) {
            ems.push_back(TextEms(text));
        }
        for (const std::string& text : channels) {
            ems.push_back(TextEms(text));
        }
        for (const char* text : closing) {
            ems.push_back(TextEms(text));
        }
        return ems;
    }

    // The caption over the channels.
    std::vector<ColumnSpan> Spans() const {
        return {{5, channels.size(), TextEms(kChannelsCaption)}};
    }

    std::array<const char*, 5> leading{};
    std::array<const char*, 3> closing{};
    std::vector<std::string> channels;

private:
    CSourceTable& m_table;
    const INSTRUMENT_INFO& m_ins;
    std::span<const RAW_RECORD> m_records;
    int m_average;
    std::map<int, double> m_baseOf;
};

void Widen(std::vector<double>& ems, std::size_t col, std::string_view text) {
    ems[col] = std::max(ems[col], TextEms(text));
}

} // namespace

int RawRecordTableRows(const CSourceTable& table) {
    return table.RecordCount() + 3;
}

bool CWordOffice::RawRecordTableNeedsLandscape(CSourceTable& table) {
    const CNumericScope c;
    table.ArrangeChannelColumns();
    table.FillRows(1, 0); // the counts; the rows' texts come from the records
    RawRecordTexts texts(m_doc, table);
    std::vector<double> ems = texts.HeaderEms();
    for (int i = 0; i < texts.Count(); ++i) {
        if (texts.StartsRun(i)) {
            Widen(ems, 0, texts.Load(i));
        }
        const std::vector<std::string> row = texts.Row(i);
        for (std::size_t k = 0; k < row.size(); ++k) {
            Widen(ems, k + 1, row[k]);
        }
    }
    const bool landscape = !FitWideTable(ems, texts.Spans(), false).fits;
    m_rawPrepared = {&table, landscape};
    return landscape;
}

void CWordOffice::WriteRawRecordTable(CSourceTable& table) {
    const CNumericScope c;
    // Arranged and filled just before, for the choice of the page.
    const bool prepared = m_rawPrepared.table == &table;
    const bool landscape = prepared && m_rawPrepared.landscape;
    if (!prepared) {
        table.ArrangeChannelColumns();
        table.FillRows(1, 0);
    }
    RawRecordTexts texts(m_doc, table);
    const int v = static_cast<int>(texts.channels.size());
    const int columns = texts.Columns();
    const int count = texts.Count();
    m_rawPrepared = {};
    // Measured again as the rows are written: little beside writing them.
    std::vector<double> ems = texts.HeaderEms();

    word::Table& t = AddTable(count + 3, columns);
    for (int k = 0; k < 5; ++k) {
        Put(t, 1, k + 1, texts.leading[static_cast<std::size_t>(k)]);
    }
    Put(t, 1, 6, kChannelsCaption);
    for (int k = 0; k < v; ++k) {
        Put(t, 2, 6 + k, texts.channels[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < 3; ++k) {
        Put(t, 1, v + 6 + k, texts.closing[static_cast<std::size_t>(k)]);
    }

    // Runs of records with one grade load: first table row and length.
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < count; ++i) {
        const int at = i + 4;
        if (texts.StartsRun(i)) {
            runs.emplace_back(at, 0);
            const std::string load = texts.Load(i);
            Widen(ems, 0, load);
            Put(t, at, 1, load);
        }
        ++runs.back().second;
        const std::vector<std::string> row = texts.Row(i);
        for (std::size_t k = 0; k < row.size(); ++k) {
            Widen(ems, k + 1, row[k]);
            Put(t, at, static_cast<int>(k) + 2, row[k]);
        }
    }

    // Every column as wide as its widest text, at the size at which all fit across the page.
    const ColumnFit fit = FitWideTable(ems, texts.Spans(), landscape);
    FitWideTableColumns(t, count + 3, fit);
    m_pSelection->Cells().SetVerticalAlignment(word::kCellAlignCenter);
    t.Cell(1, 1).Select();
    m_pSelection->MoveDown(word::Unit::Line, 2, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);
    // A heading repeated on a later page keeps only each row's own height, and rows 2 and 3
    // hold little but merged cells: each row a line high, so that the captions' three lines
    // show there too.
    m_pSelection->Rows().SetHeightRule(word::kRowHeightAtLeast);
    m_pSelection->Rows().SetHeight(LineHeight(fit.fontSize));

    for (const auto& [first, length] : runs) {
        MergeDown(t, first, 1, length);
    }
    // Header: the channels' numbers over rows 2-3, their caption across row 1, then every
    // other column over the three rows, right to left.
    for (int k = v - 1; k >= 0; --k) {
        MergeDown(t, 2, 6 + k, 2);
    }
    MergeAcross(t, 1, 6, v);
    for (int col = 9; col >= 7; --col) {
        MergeDown(t, 1, col, 3);
    }
    for (int col = 5; col >= 1; --col) {
        MergeDown(t, 1, col, 3);
    }
    LeaveTable(t, runs.empty() ? 1 : runs.back().first, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
}

} // namespace kpx
