// The load control form: load parameters, the two sensor types, the upload mode, the rest.
#include "forms/qt/he_zai_form_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "forms/he_zai_dlg.h"

namespace kpx {

namespace {

// Fixed pixel width that NewEdit gives every numeric edit of the load group.
constexpr int kValueEdit = 80;

// Two radios side by side in a holder of their own.
QWidget* Pair(QWidget* holder, QRadioButton*& first, QRadioButton*& second, const char* a,
              const char* b) {
    // Radio buttons that share a parent widget are auto-exclusive in Qt, so each pair gets its own
    // row widget. Without that, all six radios of the load group would share loadBox and act as
    // one exclusive set. The row is a child of holder and is deleted with it. The caller gets the
    // two buttons back through first and second so it can bind them.
    auto* row = new QWidget(holder);
    first = new QRadioButton(QString::fromUtf8(a), row);
    second = new QRadioButton(QString::fromUtf8(b), row);
    auto* line = new QHBoxLayout(row);
    // Zero margins keep the radios level with the edits and labels in the neighbouring grid cells.
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(first);
    line->addWidget(second);
    // The stretch takes the spare width, so the two radios stay packed at the left of the row.
    line->addStretch(1);
    return row;
}

// Gives the load and other-settings groups the same inner margins and spacing. The layout is
// installed on box as it is created.
QGridLayout* Grid(QGroupBox* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return grid;
}

} // namespace

// Builds the controls, lays them out and registers them with the binder, then calls Bind(). Bind()
// must come last, because it pushes the form's values only onto the controls registered by then.
HeZaiFormWidget::HeZaiFormWidget(CHeZaiDlg& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    using Z = CHeZaiDlg;
    FormBinder& b = Binder();

    QGroupBox* loadBox = NewGroup("荷载参数");
    // Left uninitialised on purpose; each Pair call below fills in two of these through its
    // reference parameters.
    QRadioButton *automatic, *manual, *replenish, *noReplenish, *byValue, *byPercent;
    QWidget* modeRow = Pair(loadBox, automatic, manual, "自动", "人工");
    QLineEdit* time = NewEdit(kValueEdit, Qt::AlignRight, loadBox);
    QWidget* replenishRow = Pair(loadBox, replenish, noReplenish, "是", "否");
    QWidget* byRow = Pair(loadBox, byValue, byPercent, "数值", "百分比");
    QLineEdit* dropKn = NewEdit(kValueEdit, Qt::AlignRight, loadBox);
    QLineEdit* dropPercent = NewEdit(kValueEdit, Qt::AlignRight, loadBox);
    QLineEdit* range = NewEdit(kValueEdit, Qt::AlignRight, loadBox);
    QGroupBox* loadSensorBox = NewGroup("荷载传感器类型");
    QRadioButton *force, *oil;
    QWidget* loadSensorRow = Pair(loadSensorBox, force, oil, "力", "油压");
    QGroupBox* gaugeBox = NewGroup("位移传感器类型");
    QRadioButton *frequency, *grid;
    QWidget* gaugeRow = Pair(gaugeBox, frequency, grid, "调频式", "容栅式");
    QGroupBox* uploadBox = NewGroup("数据上传模式");
    // Built with no items; its entries come from the form when the binder pushes the List binding.
    auto* upload = new QComboBox(uploadBox);
    upload->setMinimumWidth(160);
    QGroupBox* otherBox = NewGroup("其他设置");
    QLineEdit* instrument = NewEdit(130, Qt::AlignLeft, otherBox);
    QLineEdit* uploadNo = NewEdit(130, Qt::AlignLeft, otherBox);
    QLineEdit* longitude = NewEdit(130, Qt::AlignRight, otherBox);
    QLineEdit* latitude = NewEdit(130, Qt::AlignRight, otherBox);

    QLabel* modeLabel = NewLabel("补载方式", loadBox);
    QLabel* dropLabel = NewLabel("掉载量设置", loadBox);
    // Starts empty; the form sets its text through the Label binding at the end of the
    // constructor.
    QLabel* unitLabel = NewLabel("", loadBox);

    QGridLayout* load = Grid(loadBox);
    load->addWidget(NewLabel("试验方式", loadBox), 0, 0);
    load->addWidget(modeRow, 0, 1, 1, 2);
    load->addWidget(NewLabel("最长加压时间", loadBox), 1, 0);
    load->addWidget(time, 1, 1);
    load->addWidget(NewLabel("秒", loadBox), 1, 2);
    load->addWidget(NewLabel("是否补载", loadBox), 2, 0);
    load->addWidget(replenishRow, 2, 1, 1, 2);
    load->addWidget(modeLabel, 3, 0);
    load->addWidget(byRow, 3, 1, 1, 2);
    load->addWidget(dropLabel, 4, 0);
    // dropKn and dropPercent occupy the same cell (4, 1). Which of the two is visible depends on
    // the looks the form pushes for kDropKn and kDropPercent.
    load->addWidget(dropKn, 4, 1);
    load->addWidget(dropPercent, 4, 1);
    load->addWidget(unitLabel, 4, 2);
    load->addWidget(NewLabel("压力传感器最大量程(Mpa)", loadBox), 5, 0);
    load->addWidget(range, 5, 1);
    // Keeps the unit column 24 px wide even while unitLabel is empty, so the edits do not shift
    // when its text arrives.
    load->setColumnMinimumWidth(2, 24);
    // The replenish rows keep their place while the block is hidden.
    for (int row : {3, 4})
        load->setRowMinimumHeight(row, dropKn->sizeHint().height());

    // upload is cast to QWidget* so that all three tuples have the same type,
    // std::tuple<QGroupBox*, QWidget*>. A braced list can only become an initializer_list when its
    // elements share one type, so without the cast the third tuple would break the deduction.
    for (auto [box, content] :
         {std::tuple{loadSensorBox, loadSensorRow}, std::tuple{gaugeBox, gaugeRow},
          std::tuple{uploadBox, static_cast<QWidget*>(upload)}}) {
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(8, 4, 8, 6);
        line->addWidget(content);
    }
    QGridLayout* other = Grid(otherBox);
    other->addWidget(NewLabel("仪器编号：", otherBox), 0, 0);
    other->addWidget(instrument, 0, 1);
    other->addWidget(NewLabel("上传编号：", otherBox), 1, 0);
    other->addWidget(uploadNo, 1, 1);
    other->addWidget(NewLabel("经度：", otherBox), 2, 0);
    other->addWidget(longitude, 2, 1);
    other->addWidget(NewLabel("纬度：", otherBox), 3, 0);
    other->addWidget(latitude, 3, 1);

    // The three one-row groups stack at the top of the right column; the stretch takes any height
    // left below them.
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    for (QGroupBox* box : {loadSensorBox, gaugeBox, uploadBox})
        right->addWidget(box);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    // AlignTop keeps the load group at its own height instead of stretching it to match the right
    // column.
    columns->addWidget(loadBox, 0, Qt::AlignTop);
    columns->addLayout(right);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);
    page->addLayout(columns);
    page->addWidget(otherBox, 0, Qt::AlignLeft);
    // SetFixedSize pins the window to its layout's size hint, so the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Each pair holds one value under its first id, for example kAutomatic for automatic/manual. A
    // click reports that first id through changed, while each button's own look stays under its
    // own id.
    b.Radios({{Z::kAutomatic, automatic}, {Z::kManual, manual}});
    b.Edit(Z::kPressurisingTime, time);
    b.Radios({{Z::kReplenish, replenish}, {Z::kNoReplenish, noReplenish}});
    b.Radios({{Z::kByValue, byValue}, {Z::kByPercent, byPercent}});
    b.Edit(Z::kDropKn, dropKn);
    b.Edit(Z::kDropPercent, dropPercent);
    b.Edit(Z::kPressureRange, range);
    b.Radios({{Z::kForceSensor, force}, {Z::kOilSensor, oil}});
    b.Radios({{Z::kFrequencyGauge, frequency}, {Z::kGridGauge, grid}});
    b.List(Z::kUploadMode, upload);
    b.Edit(Z::kInstrumentNo, instrument);
    b.Edit(Z::kUploadNo, uploadNo);
    b.Edit(Z::kLongitude, longitude);
    b.Edit(Z::kLatitude, latitude);
    // Only shown/enabled comes from the form for these two labels; their text is fixed here.
    b.Look(Z::kModeLabel, modeLabel);
    b.Look(Z::kDropLabel, dropLabel);
    b.Label(Z::kUnitLabel, unitLabel);
    Bind();
}

} // namespace kpx
