// The window of the "曲线部分" page.
#pragma once

#include <array>

#include "options/print_option_image.h"
#include "options/qt/form_page_widget.h"

namespace kpx {

class CImagePrintOptionWidget : public FormPageWidget {
    Q_OBJECT

public:
    CImagePrintOptionWidget(OptionPageHost& host, QWidget* parent = nullptr);

    CImagePrintOption& Logic() { return m_logic; }
    void Sync() override;

private:
    CImagePrintOption m_logic;
    QCheckBox* m_simple = nullptr;
    // One pointer per curve check, value-initialised to null and filled in the constructor in
    // kCurveChecks order; Sync walks the same indices.
    std::array<QCheckBox*, kCurveCheckCount> m_curves{};
};

} // namespace kpx
