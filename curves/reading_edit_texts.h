// Resource data of the reading-edit dialogs: ids, captions, static texts, ranges, cancel values.
#pragma once

#include <string_view>

#include "record/test_header.h"

namespace kpx {

// Buttons of every dialog.
inline constexpr std::string_view kTextOk = "确定";
inline constexpr std::string_view kTextCancel = "取消";

// The one edit of the number dialogs and the load dialog's unit text.
inline constexpr int kIdcNumberEdit = 1054;
inline constexpr int kIdcUnitText = 1055;

// The four dialogs that ask for one number.
enum class NumberDialogKind { AddNum, MulNum, Moveto, ChangeValue };

struct NumberDialogText {
    int id;
    std::string_view caption;
    std::string_view prompt; // the first line above the edit
    std::string_view note;   // a second line, or empty
    std::string_view unit;   // the static text after the edit, or empty
};

inline constexpr NumberDialogText kAddNumText{136, "加上一个固定值", "请输入要加上的位移变化值",
                                              "(如果为负值表示减去一个固定值)", "mm"};
inline constexpr NumberDialogText kMulNumText{137, "乘上一个固定值", "请输入要乘上的倍数",
                                              "(如果为 -1 表示位移数据正负变换)", ""};
inline constexpr NumberDialogText kMovetoText{139, "移动锁定点到新的位置", "请输入新的位移值", "",
                                              "mm"};
// The unit is static 1055; "kN" is its text until the caller's unit is written into it.
inline constexpr NumberDialogText kChangeValueText{140, "更改锁定点的荷载值", "请输入新的荷载值",
                                                   "", "kN"};

constexpr const NumberDialogText& TextOf(NumberDialogKind kind) {
    switch (kind) {
    case NumberDialogKind::AddNum:
        return kAddNumText;
    case NumberDialogKind::MulNum:
        return kMulNumText;
    case NumberDialogKind::Moveto:
        return kMovetoText;
    case NumberDialogKind::ChangeValue:
        break;
    }
    return kChangeValueText;
}

// The new load of a grade, inclusive.
inline constexpr int kLoadMin = 1;
inline constexpr int kLoadMax = 100000;

// What Cancel leaves in the member; the commands skip these values. The move dialog keeps its
// preset instead.
inline constexpr double kAddNumCancelValue = 0.0;
inline constexpr double kMulNumCancelValue = 1.0;
inline constexpr int kChangeValueCancelLoad = -1;

// The reading-interval dialog: 12 loading edits, then 12 unloading edits.
inline constexpr int kChangeGapId = 188;
inline constexpr std::string_view kChangeGapCaption = "修改采样间隔时间";
inline constexpr std::string_view kChangeGapLoadLabel = "加载采样间隔时间 (分):";
inline constexpr std::string_view kChangeGapUnloadLabel = "卸载采样间隔时间 (分):";
inline constexpr int kGapsPerRow = 12;
inline constexpr int kGapEditCount = 2 * kGapsPerRow;
inline constexpr int kIdcFirstLoadGap = 1131;   // to 1142
inline constexpr int kIdcFirstUnloadGap = 1143; // to 1154
// The header keeps the intervals as uint16.
inline constexpr int kGapMin = 0;
inline constexpr int kGapMax = kMaxStoredInterval;

} // namespace kpx
