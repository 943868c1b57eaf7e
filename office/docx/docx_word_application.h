// The Word interface without Word: every call works on a WordDocument, SaveAs writes it as a
// .docx file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "office/docx/word_automation.h"
#include "office/docx/word_document.h"
#include "office/docx/word_document_selection.h"

namespace kpx {

class DocxWordApplication final : public word::Application {
public:
    DocxWordApplication();
    ~DocxWordApplication() override;

    word::Documents& Documents() override;
    word::Document& ActiveDocument() override;
    word::Selection& Selection() override;
    void SetVisible(bool visible) override { m_visible = visible; }
    const std::string& Error() const override { return m_error; }
    bool SaveAs(const std::string& path, std::string& error) override;

    // What has been built; null before Documents().Add.
    const WordDocument* Model() const { return m_document.get(); }
    const WordSelection* SelectionState() const { return m_selection.get(); }
    bool Visible() const { return m_visible; }

    // For the objects handed out: false (and nothing to do) once a call has failed.
    bool Usable();
    bool Check(bool ok, const std::string& error);
    void Fail(const std::string& error);
    WordDocument& Doc() { return *m_document; }
    WordSelection& Sel() { return *m_selection; }
    word::Table& TableHandle(int tableId);
    word::Cell& CellHandle(int tableId, int cellId);
    word::InlineShape& ShapeHandle(int picture);
    word::Cell& NullCell();
    word::Table& NullTable();
    word::InlineShape& NullShape();

    class Impl;

private:
    std::unique_ptr<WordDocument> m_document;
    std::unique_ptr<WordSelection> m_selection;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
    bool m_visible = false;
};

} // namespace kpx
