// The group placeholder page.
#include "options/qt/root_placeholder.h"

#include <QLabel>

namespace kpx {

CRootPage::CRootPage(OptionPageHost& host, QWidget* parent) : OptionPageWidget(host, parent) {
    // Wider than the template's 99 units: the thirteen characters need 156 pixels.
    Place(new QLabel(QStringLiteral("请点击子项以选择相应的项目"), this), 0, 6, 14, 120, 8);
}

} // namespace kpx
