// The curve dialogs' button column.
#include "curves/qt/dialog_parts.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "curves/reading_edit_texts.h"

namespace kpx {

// OK is made the default so Enter presses it. The two buttons stack at the top with a stretch
// below them, and the returned layout still has to be added by the caller.
DialogButtons MakeDialogButtons(QDialog* dialog) {
    DialogButtons b;
    b.ok = new QPushButton(QtText(kTextOk), dialog);
    b.cancel = new QPushButton(QtText(kTextCancel), dialog);
    b.ok->setDefault(true);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(b.ok);
    column->addWidget(b.cancel);
    column->addStretch(1);
    b.layout = column;
    return b;
}

} // namespace kpx
