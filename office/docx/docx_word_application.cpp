/*
 * Implements the Word automation interface on an in-memory WordDocument and WordSelection, so that
 * SaveAs can write a .docx file without Word. Every handle object keeps a reference to the
 * application and forwards its calls to Sel() or Doc(), checking Usable() first. The first failed
 * Check or Fail stores its message, and after that every forwarding call does nothing.
 * Documents().Add must be called once before anything else, because it creates the document and
 * the selection that all other calls work on. Table, cell and shape handles are cached by id, so
 * asking twice for the same object returns the same reference, and a failed lookup returns a
 * shared null handle that is safe to call.
 */
#include "office/docx/docx_word_application.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "office/docx/docx_writer.h"
#include "office/docx/word_document_picture.h"

namespace kpx {
namespace {

using App = DocxWordApplication;

// A range is either the selection's or the whole document's, and Kind() lets TablesImpl::Add tell
// them apart after a dynamic_cast.
class RangeImpl final : public word::Range {
public:
    enum class Of { Selection, Document };
    RangeImpl(App& app, Of of) : m_app(app), m_of(of) {}
    Of Kind() const { return m_of; }

    // For the selection, the text goes in through WordSelection; for the document, it is appended
    // to the body's last element, which must hold a WordParagraph, or std::get throws
    // std::bad_variant_access.
    void InsertAfter(std::string_view text) override {
        if (!m_app.Usable())
            return;
        std::string error;
        switch (m_of) {
        case Of::Selection:
            m_app.Check(m_app.Sel().InsertAfterSelection(text, error), error);
            break;
        case Of::Document: {
            auto& last = std::get<WordParagraph>(m_app.Doc().body.back());
            // Inserting at Length() places the text after the paragraph's existing characters;
            // line breaks are normalised first, the same way CellImpl::InsertAfter does it.
            last.InsertText(last.Length(), WordSelection::NormaliseBreaks(text), last.mark);
            break;
        }
        }
    }

private:
    App& m_app;
    Of m_of;
};

class FontImpl final : public word::Font {
public:
    explicit FontImpl(App& app) : m_app(app) {}
    // Sizes outside 1 to 1638 points record the error and leave the font unchanged; because &&
    // short-circuits, Sel() is reached only when both checks pass.
    void SetSize(double points) override {
        if (m_app.Usable() && m_app.Check(points >= 1 && points <= 1638, "Font.Size: 1 to 1638"))
            m_app.Sel().SetFontSize(points);
    }
    // The int is passed on unchanged, so any value the selection accepts for bold is allowed here.
    void SetBold(int bold) override {
        if (m_app.Usable())
            m_app.Sel().SetBold(bold);
    }

private:
    App& m_app;
};

class ParagraphFormatImpl final : public word::ParagraphFormat {
public:
    explicit ParagraphFormatImpl(App& app) : m_app(app) {}
    // Only alignments from kAlignLeft to kAlignJustify, inclusive, reach the selection.
    void SetAlignment(int alignment) override {
        if (m_app.Usable() &&
            m_app.Check(alignment >= word::kAlignLeft && alignment <= word::kAlignJustify,
                        "ParagraphFormat.Alignment: 0 to 3"))
            m_app.Sel().SetAlignment(alignment);
    }

private:
    App& m_app;
};

class CellsImpl final : public word::Cells {
public:
    explicit CellsImpl(App& app) : m_app(app) {}
    // Merging covers whatever cells the selection spans; the reason for a refusal comes back
    // through error.
    void Merge() override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().MergeCells(error), error);
    }
    void SetVerticalAlignment(int alignment) override {
        std::string error;
        // Any value other than the three named cell alignments fails before the selection is
        // touched.
        if (m_app.Usable() &&
            m_app.Check(alignment == word::kCellAlignTop || alignment == word::kCellAlignCenter ||
                            alignment == word::kCellAlignBottom,
                        "Cells.VerticalAlignment: 0, 1 or 3"))
            m_app.Check(m_app.Sel().SetCellVerticalAlignment(alignment, error), error);
    }
    // Only RulerStyle kAdjustNone is accepted, and the width is converted from points to
    // twentieths of a point with rounding, so 72.5 points becomes lround(1450.0) = 1450. The
    // checks run in order, so only the first failing message is recorded.
    void SetWidth(double columnWidth, int rulerStyle) override {
        std::string error;
        if (m_app.Usable() &&
            m_app.Check(rulerStyle == word::kAdjustNone, "Cells.SetWidth: RulerStyle 0 only") &&
            m_app.Check(columnWidth >= 1 && columnWidth <= 1584,
                        "Cells.SetWidth: 1 to 1584 points"))
            m_app.Check(
                m_app.Sel().SetCellsWidth(static_cast<int>(std::lround(columnWidth * 20)), error),
                error);
    }

private:
    App& m_app;
};

class RowsImpl final : public word::Rows {
public:
    explicit RowsImpl(App& app) : m_app(app) {}
    // Any value other than word::kFalse turns the heading format on, so both 1 and -1 mean true.
    void SetHeadingFormat(int heading) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().SetRowsHeading(heading != word::kFalse, error), error);
    }
    // The height is passed on in points, without conversion, and its range is checked by the
    // selection.
    void SetHeight(double points) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().SetRowsHeight(points, error), error);
    }
    void SetHeightRule(int rule) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().SetRowsHeightRule(rule, error), error);
    }

private:
    App& m_app;
};

// m_picture is an index into Doc().pictures, and the null shape uses -1 so that the first check in
// SetScaleHeight rejects it.
class ShapeImpl final : public word::InlineShape {
public:
    ShapeImpl(App& app, int picture) : m_app(app), m_picture(picture) {}
    // Stores the percentage as the picture's scale; values must be above 0 and no more than 10000,
    // and the index is otherwise trusted to be in range.
    void SetScaleHeight(double percent) override {
        if (!m_app.Usable() || !m_app.Check(m_picture >= 0, "InlineShape: no picture") ||
            !m_app.Check(percent > 0 && percent <= 10000, "InlineShape.ScaleHeight: out of range"))
            return;
        m_app.Doc().pictures[static_cast<std::size_t>(m_picture)].scalePercent = percent;
    }

private:
    App& m_app;
    int m_picture;
};

class InlineShapesImpl final : public word::InlineShapes {
public:
    explicit InlineShapesImpl(App& app) : m_app(app) {}
    // Only embedded pictures are supported: linkToFile must be false and saveWithDocument true.
    // The file is read as WMF, inserted at the selection, and the index reported by InsertPicture
    // selects the cached shape handle. If reading fails, the reader's message gets the call's name
    // as a prefix and InsertPicture is never reached.
    word::InlineShape& AddPicture(const std::string& fileName, bool linkToFile,
                                  bool saveWithDocument) override {
        if (!m_app.Usable() ||
            !m_app.Check(!linkToFile && saveWithDocument,
                         "InlineShapes.AddPicture: pictures are embedded, not linked"))
            return m_app.NullShape();
        WordPicture picture;
        std::string error;
        int index = -1;
        const bool read = PictureFromWmfFile(fileName, picture, error);
        if (!m_app.Check(read, "InlineShapes.AddPicture: " + error) ||
            !m_app.Check(m_app.Sel().InsertPicture(std::move(picture), &index, error), error))
            return m_app.NullShape();
        return m_app.ShapeHandle(index);
    }

private:
    App& m_app;
};

class PageSetupImpl final : public word::PageSetup {
public:
    explicit PageSetupImpl(App& app) : m_app(app) {}
    void SetOrientation(int orientation) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().SetOrientation(orientation, error), error);
    }

private:
    App& m_app;
};

// Each property object is a member built once, so Font(), Cells() and the others always return the
// same object, whose calls all go to this application's selection.
class SelectionImpl final : public word::Selection {
public:
    explicit SelectionImpl(App& app)
        : m_app(app), m_font(app), m_paragraph(app), m_cells(app), m_rows(app),
          m_range(app, RangeImpl::Of::Selection), m_shapes(app), m_pageSetup(app) {}
    word::Font& Font() override { return m_font; }
    word::ParagraphFormat& ParagraphFormat() override { return m_paragraph; }
    word::Cells& Cells() override { return m_cells; }
    word::Rows& Rows() override { return m_rows; }
    word::Range& Range() override { return m_range; }
    word::InlineShapes& InlineShapes() override { return m_shapes; }
    word::PageSetup& PageSetup() override { return m_pageSetup; }
    void MoveLeft(word::Unit unit, int count, word::Extend extend) override {
        Move(false, unit, count, extend, false);
    }
    void MoveRight(word::Unit unit, int count, word::Extend extend) override {
        Move(true, unit, count, extend, false);
    }
    void MoveUp(word::Unit unit, int count, word::Extend extend) override {
        Move(false, unit, count, extend, true);
    }
    void MoveDown(word::Unit unit, int count, word::Extend extend) override {
        Move(true, unit, count, extend, true);
    }
    void TypeText(std::string_view text) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().TypeText(text, error), error);
    }
    void TypeParagraph() override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().TypeParagraph(error), error);
    }
    void InsertBreak(int type) override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().InsertBreak(type, error), error);
    }

private:
    // The four Move calls map onto two flags: Left is backward and horizontal, Right is forward
    // and horizontal, Up is backward and vertical, Down is forward and vertical.
    void Move(bool forward, word::Unit unit, int count, word::Extend extend, bool vertical) {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().Move(forward, unit, count, extend, vertical, error), error);
    }

    App& m_app;
    FontImpl m_font;
    ParagraphFormatImpl m_paragraph;
    CellsImpl m_cells;
    RowsImpl m_rows;
    RangeImpl m_range;
    InlineShapesImpl m_shapes;
    PageSetupImpl m_pageSetup;
};

// A cell's handle is also its range: one small object per cell the writers reach, as a
// report may reach a few hundred thousand.
class CellImpl final : public word::Cell, public word::Range {
public:
    // The handle names its cell by table id and cell id, not by position, so every call looks the
    // cell up again and still finds it after rows or cells around it have changed.
    CellImpl(App& app, int tableId, int cellId) : m_app(app), m_table(tableId), m_cell(cellId) {}
    word::Range& Range() override { return *this; }
    // Appends to the cell's last paragraph; if the cell has been removed since the handle was
    // given out, the call fails instead of writing to a stale cell.
    void InsertAfter(std::string_view text) override {
        if (!m_app.Usable())
            return;
        WordCell* cell = m_app.Doc().FindCell(m_table, m_cell);
        if (cell == nullptr) {
            m_app.Fail("Range.InsertAfter: the cell no longer exists");
            return;
        }
        WordParagraph& p = cell->paragraphs.back();
        p.InsertText(p.Length(), WordSelection::NormaliseBreaks(text), p.mark);
    }
    void Select() override {
        std::string error;
        if (m_app.Usable())
            m_app.Check(m_app.Sel().SelectCell(m_table, m_cell, true, error), error);
    }
    // FindCell returns the cell's current row and cell positions, which SplitCell needs. Once the
    // cell is found, its table is assumed to exist and is dereferenced without a check, and the
    // cell is selected again after a successful split.
    void Split(int numRows, int numColumns) override {
        if (!m_app.Usable())
            return;
        int row = 0, cell = 0;
        std::string error;
        if (!m_app.Check(m_app.Doc().FindCell(m_table, m_cell, &row, &cell) != nullptr,
                         "Cell.Split: the cell no longer exists"))
            return;
        WordTable& table = *m_app.Doc().FindTable(m_table);
        if (m_app.Check(m_app.Doc().SplitCell(table, static_cast<std::size_t>(row),
                                              static_cast<std::size_t>(cell), numRows, numColumns,
                                              error),
                        error))
            m_app.Check(m_app.Sel().SelectCell(m_table, m_cell, false, error), error);
    }
    void SetLeftPadding(double points) override { SetPadding(points, &WordCell::marginLeft); }
    void SetRightPadding(double points) override { SetPadding(points, &WordCell::marginRight); }

private:
    // A pointer to member lets the left and right setters share one range check and conversion,
    // for example 5.4 points becomes lround(108.0) = 108 twentieths.
    void SetPadding(double points, int WordCell::*side) {
        if (!m_app.Usable() ||
            !m_app.Check(points >= 0 && points <= 1584, "Cell.Padding: 0 to 1584 points"))
            return;
        WordCell* cell = m_app.Doc().FindCell(m_table, m_cell);
        if (m_app.Check(cell != nullptr, "Cell.Padding: the cell no longer exists"))
            cell->*side = static_cast<int>(std::lround(points * 20));
    }

    App& m_app;
    int m_table;
    int m_cell;
};

// The table is named by id and looked up on every call, so a handle stays valid however the
// document around it changes.
class TableImpl final : public word::Table {
public:
    TableImpl(App& app, int tableId) : m_app(app), m_table(tableId) {}
    // Row and column are 1-based. The column is checked against the cell count of that particular
    // row, because rows may hold different numbers of cells. A cell covered by the continuation of
    // a vertical merge is refused. The cell's 0-based position goes to NoteCell before its cached
    // handle is returned.
    word::Cell& Cell(int row, int column) override {
        if (!m_app.Usable())
            return m_app.NullCell();
        WordTable* table = m_app.Doc().FindTable(m_table);
        if (!m_app.Check(table != nullptr, "Table: no such table"))
            return m_app.NullCell();
        const bool inRange = row >= 1 && static_cast<std::size_t>(row) <= table->rows.size() &&
                             column >= 1 &&
                             static_cast<std::size_t>(column) <=
                                 table->rows[static_cast<std::size_t>(row) - 1].cells.size();
        if (!m_app.Check(inRange, "Table.Cell(" + std::to_string(row) + ", " +
                                      std::to_string(column) +
                                      "): the requested member of the collection does not exist"))
            return m_app.NullCell();
        const WordCell& cell = table->rows[static_cast<std::size_t>(row) - 1]
                                   .cells[static_cast<std::size_t>(column) - 1];
        if (!m_app.Check(cell.vmerge != VerticalMerge::Continue,
                         "Table.Cell(" + std::to_string(row) + ", " + std::to_string(column) +
                             "): the cell is covered by a vertical merge"))
            return m_app.NullCell();
        m_app.Doc().NoteCell(cell.id, static_cast<std::size_t>(row) - 1,
                             static_cast<std::size_t>(column) - 1);
        return m_app.CellHandle(m_table, cell.id);
    }
    // Reads through Model() instead of Usable(), so it neither needs a document nor records an
    // error, and it returns the built-in default name when there is no table or no style set.
    std::string Style() const override {
        WordTable* table = m_app.Model() ? m_app.Doc().FindTable(m_table) : nullptr;
        return table == nullptr || table->style.empty() ? "普通表格" : table->style;
    }
    // Both kGridStyle and the name "Table Grid" are accepted, and either one is stored as
    // kGridStyle.
    void SetStyle(const std::string& name) override {
        WordTable* table = Usable();
        if (table && m_app.Check(name == word::kGridStyle || name == "Table Grid",
                                 "Table.Style: no table style \"" + name + "\""))
            table->style = word::kGridStyle;
    }
    void SetApplyStyleHeadingRows(bool on) override {
        if (WordTable* t = Usable())
            t->applyHeadingRows = on;
    }
    void SetApplyStyleLastRow(bool on) override {
        if (WordTable* t = Usable())
            t->applyLastRow = on;
    }
    void SetApplyStyleFirstColumn(bool on) override {
        if (WordTable* t = Usable())
            t->applyFirstColumn = on;
    }
    void SetApplyStyleLastColumn(bool on) override {
        if (WordTable* t = Usable())
            t->applyLastColumn = on;
    }
    void AutoFitBehavior(int behavior) override {
        WordTable* t = Usable();
        if (t && m_app.Check(behavior >= 0 && behavior <= 2, "Table.AutoFitBehavior: 0 to 2"))
            t->autoFit = behavior;
    }
    void SetLeftPadding(double points) override { SetPadding(points, &WordTable::cellMarginLeft); }
    void SetRightPadding(double points) override {
        SetPadding(points, &WordTable::cellMarginRight);
    }

private:
    void SetPadding(double points, int WordTable::*side) {
        WordTable* t = Usable();
        if (t && m_app.Check(points >= 0 && points <= 1584, "Table.Padding: 0 to 1584 points"))
            t->*side = static_cast<int>(std::lround(points * 20));
    }
    // Returns null, with the error recorded, when the application is unusable or the table id is
    // unknown, so every setter can simply test the pointer.
    WordTable* Usable() {
        if (!m_app.Usable())
            return nullptr;
        WordTable* table = m_app.Doc().FindTable(m_table);
        m_app.Check(table != nullptr, "Table: no such table");
        return table;
    }

    App& m_app;
    int m_table;
};

class TablesImpl final : public word::Tables {
public:
    explicit TablesImpl(App& app) : m_app(app) {}
    // The range must be the selection's own RangeImpl: the document's range, a cell's range and
    // foreign objects are all rejected by the Kind() test or by the dynamic_cast. The checks run
    // in order and stop at the first failure.
    word::Table& Add(word::Range& range, int numRows, int numColumns, int defaultTableBehavior,
                     int autoFitBehavior) override {
        auto* at = dynamic_cast<RangeImpl*>(&range);
        std::string error;
        int id = 0;
        if (!m_app.Usable() ||
            !m_app.Check(at != nullptr && at->Kind() == RangeImpl::Of::Selection,
                         "Tables.Add: the range must be the selection's") ||
            !m_app.Check(defaultTableBehavior == word::kWord8Table || defaultTableBehavior == 2,
                         "Tables.Add: DefaultTableBehavior 1 or 2") ||
            !m_app.Check(autoFitBehavior >= 0 && autoFitBehavior <= 2,
                         "Tables.Add: AutoFitBehavior 0 to 2") ||
            !m_app.Check(m_app.Sel().AddTable(numRows, numColumns, &id, error), error))
            return m_app.NullTable();
        // The selection reports the id of the new table through the out parameter, and autoFit is
        // applied afterwards because AddTable does not take it.
        m_app.Doc().FindTable(id)->autoFit = autoFitBehavior;
        return m_app.TableHandle(id);
    }

private:
    App& m_app;
};

class DocumentImpl final : public word::Document {
public:
    explicit DocumentImpl(App& app) : m_range(app, RangeImpl::Of::Document), m_tables(app) {}
    word::Range& Range() override { return m_range; }
    word::Tables& Tables() override { return m_tables; }

private:
    RangeImpl m_range;
    TablesImpl m_tables;
};

} // namespace

// Owns every handle the application gives out; handles live here so that the references returned
// to callers stay valid until the application is destroyed.
class DocxWordApplication::Impl {
public:
    class DocumentsImpl final : public word::Documents {
    public:
        // Holds references to the application's own unique_ptrs, so that Add can create the
        // document and the selection in place.
        DocumentsImpl(App& app, std::unique_ptr<WordDocument>& document,
                      std::unique_ptr<WordSelection>& selection, word::Document& handle)
            : m_app(app), m_document(document), m_selection(selection), m_handle(handle) {}
        word::Document& Add(const std::string& templateName, bool newTemplate,
                            int documentType) override {
            // After a failure, Add returns the handle but creates nothing, and the earlier error
            // is kept.
            if (!m_app.Error().empty())
                return m_handle;
            if (!m_app.Check(!m_document, "Documents.Add: this session writes one document") ||
                !m_app.Check(templateName.empty() && !newTemplate &&
                                 documentType == word::kBlankDocument,
                             "Documents.Add: only a blank document without a template"))
                return m_handle;
            m_document = std::make_unique<WordDocument>();
            // The selection is built over the document, so it has to be created after it.
            m_selection = std::make_unique<WordSelection>(*m_document);
            return m_handle;
        }

    private:
        App& m_app;
        std::unique_ptr<WordDocument>& m_document;
        std::unique_ptr<WordSelection>& m_selection;
        word::Document& m_handle;
    };

    // this->document names the member, because the parameter with the same name hides it. The null
    // handles use table 0, cell 0 and picture -1.
    Impl(App& app, std::unique_ptr<WordDocument>& document,
         std::unique_ptr<WordSelection>& selection)
        : document(app), documents(app, document, selection, this->document), selection(app),
          nullCell(app, 0, 0), nullTable(app, 0), nullShape(app, -1) {}

    DocumentImpl document;
    DocumentsImpl documents;
    SelectionImpl selection;
    CellImpl nullCell;
    TableImpl nullTable;
    ShapeImpl nullShape;
    std::map<int, std::unique_ptr<TableImpl>> tables;
    // Handles by cell id: the slot in `cells` + 1, 0 for none yet.
    std::deque<CellImpl> cells;
    std::vector<std::uint32_t> cellSlots;
    std::map<int, std::unique_ptr<ShapeImpl>> shapes;
};

// m_document and m_selection are declared before m_impl, so they already exist, null, when Impl
// binds references to them.
DocxWordApplication::DocxWordApplication()
    : m_impl(std::make_unique<Impl>(*this, m_document, m_selection)) {}

DocxWordApplication::~DocxWordApplication() = default;

word::Documents& DocxWordApplication::Documents() {
    return m_impl->documents;
}

// Usable() is called only for its effect: without a document it records the error, but the handle
// is still returned and its calls do nothing.
word::Document& DocxWordApplication::ActiveDocument() {
    Usable();
    return m_impl->document;
}

word::Selection& DocxWordApplication::Selection() {
    return m_impl->selection;
}

// The error is tested first, so an earlier failure stays the reported one instead of being
// replaced by "no document".
bool DocxWordApplication::Usable() {
    if (!m_error.empty())
        return false;
    if (!m_document) {
        Fail("no document: Documents.Add has not been called");
        return false;
    }
    return true;
}

bool DocxWordApplication::Check(bool ok, const std::string& error) {
    if (!ok)
        Fail(error);
    return ok;
}

// Only the first failure is kept. An empty message is replaced with a generic one so that m_error
// is never empty after a failure, which Usable and SaveAs depend on.
void DocxWordApplication::Fail(const std::string& error) {
    if (m_error.empty())
        m_error = error.empty() ? "a Word call failed" : error;
}

word::Table& DocxWordApplication::TableHandle(int tableId) {
    auto& slot = m_impl->tables[tableId];
    if (!slot)
        slot = std::make_unique<TableImpl>(*this, tableId);
    return *slot;
}

// Cell ids index cellSlots directly, and the table grows to at least double its size: from empty,
// id 5 makes it max(6, 0) = 6 slots, and then id 6 makes it max(7, 12) = 12. A slot holds the
// position in cells plus 1, so 0 means no handle yet.
word::Cell& DocxWordApplication::CellHandle(int tableId, int cellId) {
    auto& slots = m_impl->cellSlots;
    const auto id = static_cast<std::size_t>(cellId);
    if (id >= slots.size())
        slots.resize(std::max(id + 1, slots.size() * 2), 0);
    if (slots[id] == 0) {
        m_impl->cells.emplace_back(*this, tableId, cellId);
        slots[id] = static_cast<std::uint32_t>(m_impl->cells.size());
    }
    return m_impl->cells[slots[id] - 1];
}

word::InlineShape& DocxWordApplication::ShapeHandle(int picture) {
    auto& slot = m_impl->shapes[picture];
    if (!slot)
        slot = std::make_unique<ShapeImpl>(*this, picture);
    return *slot;
}

word::Cell& DocxWordApplication::NullCell() {
    return m_impl->nullCell;
}

word::Table& DocxWordApplication::NullTable() {
    return m_impl->nullTable;
}

word::InlineShape& DocxWordApplication::NullShape() {
    return m_impl->nullShape;
}

// A recorded failure blocks saving, and its message is returned with a prefix, so a partly built
// report is never written.
bool DocxWordApplication::SaveAs(const std::string& path, std::string& error) {
    if (!m_error.empty()) {
        error = "the report is incomplete: " + m_error;
        return false;
    }
    if (!m_document) {
        error = "no document";
        return false;
    }
    return SaveDocx(*m_document, path, error);
}

std::unique_ptr<word::Application> CreateDocxWordApplication() {
    return std::make_unique<DocxWordApplication>();
}

} // namespace kpx
