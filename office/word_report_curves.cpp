// The report's curve page: the header table with the grades' loads and settlements, and the
// table of the three curve pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "curves/image_view.h"
#include "curves/print_placement.h"
#include "office/docx/word_document.h"
#include "office/word_office.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "office/word_report_texts.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// The rows hold the pictures at half their natural size (200 mm high).
constexpr double kPictureRowHeight = 293.9895;
// Points of a cell's width left to its borders.
constexpr double kBorderAllowance = 1.0;
// A new table's cell margins, points each side.
constexpr double kCellMargin = kDefaultCellMarginTwips / 20.0;
constexpr double kSmallestHeaderSize = kDefaultFontSize / 3;

void Put(word::Table& t, int row, int col, std::string_view text) {
    t.Cell(row, col).Range().InsertAfter(text);
}

} // namespace

void CWordOffice::WriteCurveHeader(const CImage& qs) {
    const CNumericScope c;
    const CTestData& data = m_doc.GetTestData();
    const PROJECT_INFO& p = m_doc.GetProjectInfo();
    const int grades = std::max(0, data.GetLoadGradeCount());
    word::Table& t = AddTable(3, 1);
    t.Cell(2, 1).Split(1, 3);
    t.Cell(3, 1).Split(2, grades + 2);
    MergeAcross(t, 3, 1, 2);
    MergeAcross(t, 4, 1, 2);
    t.Cell(1, 1).Split(1, 3);
    MergeAcross(t, 1, 1, 2);

    const std::array<std::vector<std::string>, 2> project = CurveHeaderProjectCells(m_doc);
    for (std::size_t r = 0; r < project.size(); ++r) {
        for (std::size_t k = 0; k < project[r].size(); ++k) {
            Put(t, static_cast<int>(r) + 1, static_cast<int>(k) + 1, project[r][k]);
        }
    }
    const bool kpa = qs.GetDocument().GetProjectInfo().loadUnit != 0;
    // Rows 3 and 4 hold a cell per grade, centred, with the other cells' margins, and each
    // row's text at the size at which its widest number still fits its cell whole. Rather
    // than text below a third of the report's size (two dozen grades and more), the row's
    // margins narrow, to no less than the wide tables'.
    const double cellWidth = std::floor(kTextWidthTwips / (grades + 2.0)) / 20 - kBorderAllowance;
    for (int row = 3; row <= 4; ++row) {
        std::vector<std::string> texts;
        for (int col = 1; col <= grades + 1; ++col) {
            if (col == 1) {
                texts.push_back(row == 3 ? (kpa ? "荷载(kPa)" : "荷载(kN)")
                                         : (p.testDirection == 2 ? "上拔(mm)" : "沉降(mm)"));
            } else {
                const int g = col - 2;
                texts.push_back(row == 3 ? ReportFormat("%d", data.GetGradeLoad(g))
                                         : ReportFormat("%.2f", data.GetGradeSettlement(g)));
            }
        }
        auto width = [cellWidth](std::size_t k) { return k == 0 ? 2 * cellWidth : cellWidth; };
        auto sizeWith = [&](double margin) {
            double size = kDefaultFontSize;
            for (std::size_t k = 0; k < texts.size(); ++k) {
                size = std::min(
                    size, FitTextSize(TextEms(texts[k]), width(k) - 2 * margin, kDefaultFontSize));
            }
            return size;
        };
        double margin = kCellMargin;
        if (sizeWith(margin) < kSmallestHeaderSize) {
            for (std::size_t k = 0; k < texts.size(); ++k) {
                margin = std::min(margin, (width(k) - TextEms(texts[k]) * kSmallestHeaderSize) / 2);
            }
            // Whole twips, as the file holds them.
            margin = std::max(std::floor(margin * 20) / 20, kWideTableCellPadding);
        }
        for (int col = 1; col <= grades + 1; ++col) {
            Put(t, row, col, texts[static_cast<std::size_t>(col - 1)]);
            if (margin != kCellMargin) {
                word::Cell& cell = t.Cell(row, col);
                cell.SetLeftPadding(margin);
                cell.SetRightPadding(margin);
            }
        }
        SelectBlock(t, row, 1, grades + 1, 1);
        m_pSelection->Font().SetSize(sizeWith(margin));
        m_pSelection->ParagraphFormat().SetAlignment(word::kAlignCenter);
    }
    LeaveTable(t, 4, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignCenter);
}

void CWordOffice::WriteCurvePictures(const std::string& folder) {
    word::Table& t = AddTable(2, 2);
    SelectBlock(t, 1, 1, 2, 2);
    m_pSelection->Rows().SetHeightRule(word::kRowHeightAtLeast);
    m_pSelection->Rows().SetHeight(kPictureRowHeight);
    m_pSelection->Cells().SetVerticalAlignment(word::kCellAlignCenter);
    t.AutoFitBehavior(word::kAutoFitFixed);
    t.AutoFitBehavior(word::kAutoFitFixed);

    const struct {
        int row;
        int col;
        int view;
    } places[3] = {{1, 1, kQsViewId}, {1, 2, kSlgtViewId}, {2, 1, kSlgQViewId}};
    for (const auto& place : places) {
        t.Cell(place.row, place.col).Select();
        InsertPicture(folder + std::string(ExportSuffix(place.view)));
    }
    for (const auto& place : places) {
        std::remove((folder + std::string(ExportSuffix(place.view))).c_str());
    }
    LeaveTable(t, 2, 1);
}

} // namespace kpx
