// The "表格部分" page: which tables print, the report title, the zero-minute rows and the
// annotation.
#pragma once

#include <array>

#include "options/option_page.h"

namespace kpx {

class CTablePrintOption : public COptionPage {
public:
    static constexpr int kZeroMinuteCheck = 1217;
    // The seven checks in the order of their fields' ids: the six tables and the zero minutes.
    static constexpr std::array<int, 7> kChecks = {1132, 1133, 1134, 1154, 1135, 1136, 1217};
    static constexpr int kTitleList = 1159;
    static constexpr std::array<int, 3> kAnnotationRadios = {1056, 1057, 1058};

    explicit CTablePrintOption(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    void OnCheck(int id, bool checked);
    void OnAnnotation(int index);
    // A title sets the zero-minute switch: on for the composite-foundation titles only.
    void OnTitleChosen(int index);

    bool Checked(int id) const;
    // List and radio indexes; a stored value no control shows shows nothing.
    int TitleIndex() const { return m_title; }
    int Annotation() const { return m_annotation; }

private:
    int& Field(int id) const;

    std::array<int, 7> m_checks{};
    int m_title = -1;
    int m_annotation = -1;
};

} // namespace kpx
