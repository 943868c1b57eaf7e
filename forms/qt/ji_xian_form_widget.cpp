// The alarm limits form: the five limits and the two settlement-ratio checks.
#include "forms/qt/ji_xian_form_widget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/ji_xian_dlg.h"

namespace kpx {

namespace {

// Indexed by the loop below with i < J::kLimitIds.size(), so kLimitIds must not have more entries
// than these five labels.
constexpr const char* kLimitLabels[] = {"最大沉降值(mm)", "最大上拨值(mm)", "不均匀沉降值(mm)",
                                        "位移伸长量报警值(mm)", "位移缩短量报警值(mm)"};

constexpr const char* kHelpTexts[] = {
    "    1.最大载荷值指本次实验的最大加载量，当加载量大于次极限值时，程序自动报警；\n"
    "    2.最大沉降量指本次实验最大允许沉降量，当实际沉降量大于此极限时，程序自动报；\n"
    "    3.最大上拔值：加载过程中锚桩过程中锚桩的最大允许上拔量，当实际上拔量大于次极限值时，"
    "程序自动报警，若没有设置测试锚桩的位移通道此功能无效；\n"
    "    4.不均匀沉降：基桩上各位移传感器读数的最大允许差值，当某两个位移传感器读数的差值大于此"
    "极限值时，自动报警；",
    "    5.位移伸长量报警：位移总的伸长量为50mm，当其绝对伸长量大于该设定值时，仪器将报警，提示"
    "位移记行程即将走完，需要重新安装；\n"
    "    6.位移所缩短量报警：位移计量最小的缩短量为0mm，当其绝对缩短量小于改设定值时，仪器将报警，"
    "提示位移计行程即将走完，需要重新安装。",
};

} // namespace

JiXianFormWidget::JiXianFormWidget(CjiXianDlg& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    using J = CjiXianDlg;
    FormBinder& b = Binder();

    QGroupBox* limitsBox = NewGroup("极限值");
    QGridLayout* limits = new QGridLayout(limitsBox);
    limits->setContentsMargins(8, 4, 8, 6);
    limits->setHorizontalSpacing(8);
    limits->setVerticalSpacing(6);
    // Row i holds the label, the edit and the binding for kLimitIds[i]; the order of this array is
    // the order on screen.
    for (std::size_t i = 0; i < J::kLimitIds.size(); ++i) {
        QLineEdit* edit = NewEdit(80, Qt::AlignRight, limitsBox);
        limits->addWidget(NewLabel(kLimitLabels[i], limitsBox), static_cast<int>(i), 0);
        limits->addWidget(edit, static_cast<int>(i), 1);
        b.Edit(J::kLimitIds[i], edit);
    }

    // Created without a parent; it becomes the window's when page->addLayout takes it below.
    auto* checks = new QGridLayout;
    checks->setHorizontalSpacing(6);
    checks->setVerticalSpacing(6);
    auto* first = new QCheckBox(QStringLiteral("后级沉降≥前级沉降"), this);
    // With no holder given, NewEdit parents the edit to this window, which the checks grid needs
    // because it is not installed on any widget.
    QLineEdit* firstRatio = NewEdit(50, Qt::AlignRight);
    auto* second = new QCheckBox(QStringLiteral("后级沉降≥前级沉降"), this);
    QLineEdit* secondRatio = NewEdit(50, Qt::AlignRight);
    checks->addWidget(first, 0, 0);
    checks->addWidget(firstRatio, 0, 1);
    checks->addWidget(NewLabel("倍"), 0, 2);
    checks->addWidget(second, 1, 0);
    checks->addWidget(secondRatio, 1, 1);
    checks->addWidget(NewLabel("倍"), 1, 2);
    checks->addWidget(NewLabel("且24小时不稳定"), 1, 3);
    // Only the second row uses column 3; the stretch in column 4 keeps both rows packed to the
    // left.
    checks->setColumnStretch(4, 1);

    // The template's explanation of the limits, never shown.
    QGroupBox* helpBox = NewGroup("帮助");
    // helpBox is never added to page, so besides staying hidden it takes no room in the window.
    helpBox->hide();
    for (const char* text : kHelpTexts)
        NewLabel(text, helpBox)->hide();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(10);
    page->addWidget(limitsBox, 0, Qt::AlignLeft);
    page->addLayout(checks);
    page->setSizeConstraint(QLayout::SetFixedSize);

    b.Check(J::kFirstCheck, first);
    b.Edit(J::kFirstRatio, firstRatio);
    b.Check(J::kSecondCheck, second);
    b.Edit(J::kSecondRatio, secondRatio);
    // Called after every Edit and Check binding, so the first push fills all of them.
    Bind();
}

} // namespace kpx
