// The curve pages' number rules: parsing typed text, clamping, formatting and spin steps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "options/curve_page_fields.h"

namespace kpx {
namespace {

// Finds the row for an id through FindCurveRow; a missing id is reported as a non-fatal failure
// that names it.
const CurveFieldRow& Row(const CurvePageTable& table, int id) {
    const CurveFieldRow* row = FindCurveRow(table, id);
    EXPECT_NE(row, nullptr) << id;
    return *row;
}

// One typed-text case. The page table is fetched through a function when the test runs, edit is
// the id handed to Row, and stored and box are the expected field value and box text.
struct TypedCase {
    const char* what;
    const CurvePageTable& (*table)();
    int edit;
    const char* text;
    int stored;      // the field after typing
    const char* box; // the box after leaving it
};

// GoogleTest prints parameters through this overload, so a failure names the case rather than
// dumping the struct.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.what;
}

class CurveTypedTextTest : public testing::TestWithParam<TypedCase> {};

// Both checks use the one clamped value that CurveValueFromText returns: tenths are stored as they
// are, and whole millimetres are stored times ten.
TEST_P(CurveTypedTextTest, StoresClampedValueAndFormatsIt) {
    const TypedCase& c = GetParam();
    const CurveFieldRow& row = Row(c.table(), c.edit);
    const int value = CurveValueFromText(row, c.text);
    EXPECT_EQ(CurveStoredValue(row.number, value), c.stored);
    EXPECT_EQ(FormatCurveValue(row.number, value), c.box);
}

// Widths hold 1 to 20 tenths and diameters 0 to 40. Letters, hex, inf, a lone sign or nothing fall
// to the bottom of the range and 1e300 to the top, while a number before a unit or a bare e is
// read. Millimetre fields drop the fraction: 12.7 gives 12, stored as 120 for a title (3 to 20 mm)
// but clamped to 10, stored as 100, for a label (1 to 10 mm).
INSTANTIATE_TEST_SUITE_P(
    Boxes, CurveTypedTextTest,
    testing::Values(TypedCase{"width_0", CurveSetupTable, 1089, "0", 1, " 0.1 mm"},
                    TypedCase{"width_5", CurveSetupTable, 1089, "5", 20, " 2.0 mm"},
                    TypedCase{"width_letters", CurveSetupTable, 1090, "abc", 1, " 0.1 mm"},
                    TypedCase{"width_rounds_up", CurveSetupTable, 1089, "1.26", 13, " 1.3 mm"},
                    TypedCase{"width_with_unit", CurveSetupTable, 1089, "  0.7 mm", 7, " 0.7 mm"},
                    TypedCase{"width_negative", CoordPageTable, 1104, "-3", 1, " 0.1 mm"},
                    TypedCase{"width_huge", MarkPageTable, 1107, "1e300", 20, " 2.0 mm"},
                    TypedCase{"width_tiny", MarkPageTable, 1107, "1e-400", 1, " 0.1 mm"},
                    TypedCase{"width_no_hex", CurveSetupTable, 1089, "0x10", 1, " 0.1 mm"},
                    TypedCase{"width_no_inf", CurveSetupTable, 1089, "inf", 1, " 0.1 mm"},
                    TypedCase{"width_point_only", CurveSetupTable, 1089, ".5", 5, " 0.5 mm"},
                    TypedCase{"width_exponent", CurveSetupTable, 1089, "1.5e0mm", 15, " 1.5 mm"},
                    TypedCase{"width_bare_e", CurveSetupTable, 1089, "1e", 10, " 1.0 mm"},
                    TypedCase{"diameter_0", CurveSetupTable, 1087, "0", 0, " 0.0 mm"},
                    TypedCase{"diameter_9", CurveSetupTable, 1087, "9", 40, " 4.0 mm"},
                    TypedCase{"diameter_below", CurveSetupTable, 1087, "-1", 0, " 0.0 mm"},
                    TypedCase{"diameter_empty", CurveSetupTable, 1087, "", 0, " 0.0 mm"},
                    TypedCase{"title_2", CoordPageTable, 1099, "2", 30, "   3 mm"},
                    TypedCase{"title_12_7", CoordPageTable, 1099, "12.7", 120, "  12 mm"},
                    TypedCase{"title_top", CoordPageTable, 1099, "99999999999999999999", 200,
                              "  20 mm"},
                    TypedCase{"label_12_7", CoordPageTable, 1102, "12.7", 100, "  10 mm"},
                    TypedCase{"label_zero", CoordPageTable, 1102, "0", 10, "   1 mm"},
                    TypedCase{"mark_height", MarkPageTable, 1102, " +7", 70, "   7 mm"},
                    TypedCase{"mark_sign_only", MarkPageTable, 1102, "-", 10, "   1 mm"}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.what); });

// Tenths show one decimal in four columns, so 200 appears as 20.0 mm. CurveSpinValue turns a
// stored millimetre field into whole millimetres, 65 into 6, and leaves tenths as they are.
TEST(CurveNumberFormat, ShowsStoredValuesAsThePageOpens) {
    EXPECT_EQ(FormatCurveValue(CurveNumberKind::Tenths, 5), " 0.5 mm");
    EXPECT_EQ(FormatCurveValue(CurveNumberKind::Tenths, 15), " 1.5 mm");
    EXPECT_EQ(FormatCurveValue(CurveNumberKind::Tenths, 200), "20.0 mm");
    EXPECT_EQ(FormatCurveValue(CurveNumberKind::Tenths, -5), "-0.5 mm");
    EXPECT_EQ(FormatCurveValue(CurveNumberKind::Millimetres,
                               CurveSpinValue(CurveNumberKind::Millimetres, 65)),
              "   6 mm");
    EXPECT_EQ(CurveSpinValue(CurveNumberKind::Tenths, 15), 15);
}

TEST(CurveSpin, StaysInsideTheRangeAtBothEnds) {
    // Asking for spin id 1091 returns the title row whose box is 1099, so rows are found by their
    // spin id too.
    const CurveFieldRow& title = Row(CoordPageTable(), 1091);
    EXPECT_EQ(title.id, 1099);
    // A step past either end leaves the value where it is: the title spans 3 to 20 mm, the
    // diameter 0 to 40 and the mark width 1 to 20.
    EXPECT_EQ(CurveSpinStep(title, 20, 1), 20);
    EXPECT_EQ(CurveSpinStep(title, 3, -1), 3);
    EXPECT_EQ(CurveSpinStep(title, 10, 1), 11);
    const CurveFieldRow& diameter = Row(CurveSetupTable(), 1088);
    EXPECT_EQ(CurveSpinStep(diameter, 0, -1), 0);
    EXPECT_EQ(CurveSpinStep(diameter, 40, 1), 40);
    const CurveFieldRow& width = Row(MarkPageTable(), 1092);
    EXPECT_EQ(CurveSpinStep(width, 1, -1), 1);
    EXPECT_EQ(CurveSpinStep(width, 19, 1), 20);
}

TEST(CurveTables, EveryNumberAndListReachesItsOwnField) {
    // Each row's accessor must point at a distinct field of the record, or a control would
    // edit another's value.
    for (const auto* table : {&CurveSetupTable(), &CoordPageTable(), &MarkPageTable()}) {
        GRAPH_SETTINGS g;
        std::set<const void*> fields;
        for (const CurveFieldRow& row : table->rows) {
            // The accessor taken is the first one set, in the order number, colour, face; its
            // address within the one record identifies the field.
            const void* field = row.intField     ? static_cast<void*>(&row.intField(g))
                                : row.colorField ? static_cast<void*>(&row.colorField(g))
                                                 : static_cast<void*>(&row.faceField(g));
            EXPECT_TRUE(fields.insert(field).second) << table->item << " " << row.id;
        }
    }
    GRAPH_SETTINGS g;
    // Id 1100 is a colour on two pages, yet it reaches a different field on each.
    EXPECT_EQ(&Row(MarkPageTable(), 1108).colorField(g), &g.layout.backColor);
    EXPECT_EQ(&Row(MarkPageTable(), 1100).colorField(g), &g.style.markValueColor);
    EXPECT_EQ(&Row(CoordPageTable(), 1100).colorField(g), &g.layout.labelColor);
}

} // namespace
} // namespace kpx
