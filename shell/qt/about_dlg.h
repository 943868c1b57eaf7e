// The About box (dialog 100), modal on command ID_APP_ABOUT.
#pragma once

#include <QDialog>

namespace kpx {

inline constexpr char kAboutCaption[] = "关于 QZ静载测试分析系统";
inline constexpr char kAboutVersionText[] = "QZ静载测试分析系统\n\n版本：QZ 18.0528 for kN and kPa";
inline constexpr char kAboutWishText[] = "\n   衷心的希望您能对本软件提出宝贵的意见和建议！";

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace kpx
