// The file list of Qt's own file dialog as a Chinese system shows it: column titles, sizes and
// dates in the program's locale, types named after the extension, every column as wide as its
// usual texts and the dialog widened on its first showing until they fit.
#pragma once

class QFileDialog;

namespace kpx {

// For a dialog set up with DontUseNativeDialog, before it is shown.
void UseChineseFileColumns(QFileDialog& dialog);

} // namespace kpx
