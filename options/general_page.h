// The "常规" page: the two working folders, the extended-display switch, and "恢复默认值".
#pragma once

#include <string_view>

#include "options/option_page.h"
#include "options/page_setup_box_texts.h"

namespace kpx {

inline constexpr char kFolderPickerTitle[] = "选择文件夹";

class CGeneralInfoDialog : public COptionPage {
public:
    static constexpr int kCalibrationBox = 1018;
    static constexpr int kCalibrationBrowse = 1009;
    static constexpr int kTestFileBox = 1206;
    static constexpr int kTestFileBrowse = 1205;
    static constexpr int kExtendedCheck = 1162;
    static constexpr int kRestoreButton = 1175;

    explicit CGeneralInfoDialog(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    void OnBoxTyped(int id, std::string_view text) override { m_boxes.Typed(id, text); }
    // The folder rule; the box then shows the folder in force. Refused only when a folder
    // could not be made.
    BoxLeave OnLeaveBox(int id, std::string_view text) override;
    // A browse button: the picker opens at the box's text; a chosen folder is taken as is.
    void OnBrowse(int buttonId);
    void OnExtendedCheck(bool checked);
    // The question, then every working record to its default and the dialog's OK.
    void OnRestoreDefaults();

    bool ExtendedChecked() const { return Host().ExtendedDisplayCheck() != 0; }

private:
    std::string& FolderOf(int boxId) const;

    PageBoxTexts m_boxes;
};

} // namespace kpx
