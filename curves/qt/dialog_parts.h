// Small helpers the curve dialogs share: UTF-8 to QString, named controls, the button column.
#pragma once

#include <QString>
#include <string_view>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace kpx {

inline QString QtText(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Names a control by its resource id, so tests find it as the dialog's own code does.
template <typename W> W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// OK (the default button) and Cancel in a column at the right.
struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QBoxLayout* layout = nullptr;
};
DialogButtons MakeDialogButtons(QDialog* dialog);

} // namespace kpx
