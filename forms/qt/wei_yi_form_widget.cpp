// The displacement channels form: one row per channel across the template's four groups.
#include "forms/qt/wei_yi_form_widget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "forms/wei_yi_dlg.h"

namespace kpx {

namespace {

// One fixed height for every row in all four group boxes, so a channel's controls line up across
// the separate columns.
constexpr int kRowHeight = 22;

// Installs a vertical layout on the box, with the same margins the other forms use for their group
// boxes.
QVBoxLayout* Column(QGroupBox* box) {
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 4, 8, 6);
    column->setSpacing(2);
    return column;
}

} // namespace

// Four group boxes side by side, each holding one column, so that row i of each column together
// makes channel i.
WeiYiFormWidget::WeiYiFormWidget(CWeiYiDlg& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    using W = CWeiYiDlg;
    QGroupBox* sensors = NewGroup("位移传感器");
    QGroupBox* numbers = NewGroup("位移编号");
    QGroupBox* uses = NewGroup("使用目的");
    QGroupBox* directions = NewGroup("运动方向");
    QVBoxLayout* sensorColumn = Column(sensors);
    QVBoxLayout* numberColumn = Column(numbers);
    QVBoxLayout* useColumn = Column(uses);
    QVBoxLayout* directionColumn = Column(directions);

    FormBinder& b = Binder();
    // Row by row, which is the tab order.
    for (int i = 1; i <= kChannelCount; ++i) {
        // Channels are numbered from 1, so the box texts run S1 up to S followed by kChannelCount,
        // matching the ids from W::CheckId(i).
        auto* check = new QCheckBox(QStringLiteral("S%1").arg(i), sensors);
        check->setFixedHeight(kRowHeight);
        QLineEdit* gauge = NewEdit(110, Qt::AlignCenter, numbers);
        gauge->setFixedHeight(kRowHeight);
        // Each radio pair gets its own row widget; the loop below lays out both pairs the same
        // way.
        auto* useRow = new QWidget(uses);
        QRadioButton* anchor = NewRadio("锚桩", useRow);
        QRadioButton* testPile = NewRadio("试桩", useRow);
        auto* directionRow = new QWidget(directions);
        QRadioButton* extend = NewRadio("伸长", directionRow);
        QRadioButton* shorten = NewRadio("缩短", directionRow);
        for (auto [row, first, second] :
             {std::tuple{useRow, anchor, testPile}, std::tuple{directionRow, extend, shorten}}) {
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            line->addWidget(first);
            line->addWidget(second);
            // The fixed height is set on the row widget, not on its radios, so that the row
            // matches kRowHeight in the other columns.
            row->setFixedHeight(kRowHeight);
        }
        sensorColumn->addWidget(check);
        numberColumn->addWidget(gauge);
        useColumn->addWidget(useRow);
        directionColumn->addWidget(directionRow);

        // The two Radios calls per channel make separate groups, so choosing in one channel leaves
        // the others unchanged.
        b.Check(W::CheckId(i), check);
        b.Edit(W::GaugeId(i), gauge);
        b.Radios({{W::AnchorId(i), anchor}, {W::TestPileId(i), testPile}});
        b.Radios({{W::ExtendId(i), extend}, {W::ShortenId(i), shorten}});
    }

    auto* groups = new QHBoxLayout;
    groups->setSpacing(6);
    for (QGroupBox* box : {sensors, numbers, uses, directions})
        groups->addWidget(box);
    auto* help =
        NewLabel("帮助：“使用目的”就是这个表的功能，是用来测试试桩位移变化，还是用来测试锚桩"
                 "位移变化；\n“运动方向”就是安装这个伸缩杆在正常试验中是逐渐伸长还是逐渐缩短。");

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);
    page->addLayout(groups);
    page->addWidget(help);
    // Fixes the window at its layout's size, so the view scrolls rather than squeezing the rows.
    page->setSizeConstraint(QLayout::SetFixedSize);
    // Called only after every channel's controls are registered.
    Bind();
}

} // namespace kpx
