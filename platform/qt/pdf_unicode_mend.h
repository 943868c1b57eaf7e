// Puts the drawn ideographs back into the text of the PDFs Qt writes.
//
// Qt builds each embedded font's ToUnicode CMap by reversing the font's cmap, lowest code
// point first. A CJK font draws a Kangxi or CJK radical with the glyph of the ideograph it
// stands for, so 大 is extracted, searched and copied as the radical ⼤ (U+2F24). The mend
// rewrites those CMap targets; page content and font data are never touched.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kpx {

// The unified ideograph the radical c stands for; 0 when c is not such a radical.
char32_t IdeographForRadical(char32_t c);

// The CMap with every radical among its bfchar and bfrange targets replaced by its ideograph;
// a range running over a radical is split. Unchanged bytes when there is nothing to mend;
// nullopt when the bf sections cannot be read.
std::optional<QByteArray> MendToUnicodeCMap(const QByteArray& cmap);

// Mends every ToUnicode CMap of a PDF with a classic cross-reference table, moving the
// offsets after a stream whose length changes. On false the bytes are unchanged and *error
// says why (not a PDF, truncated, a cross-reference stream, a compressed CMap...).
bool MendPdfToUnicode(QByteArray& pdf, QString* error = nullptr);

// Call after QPainter::end() on a PdfFormat QPrinter or a QPdfWriter: mends the written file
// in place, replacing it only when something changed. On false the file is left as it was
// and the reason is logged and put in *error.
bool FinishPdfFile(const QString& path, QString* error = nullptr);

} // namespace kpx
