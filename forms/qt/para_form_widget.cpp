// The project parameters form's controls, in the template's groups and tab order.
#include "forms/qt/para_form_widget.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "forms/para_dialog.h"

namespace kpx {

namespace {

constexpr int kShortEdit = 90;
constexpr int kSiteEdit = 300;

QHBoxLayout* Row(QGroupBox* box) {
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 4, 8, 6);
    row->setSpacing(12);
    return row;
}

} // namespace

ParaFormWidget::ParaFormWidget(CParaDialog& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    using P = CParaDialog;
    FormBinder& b = Binder();

    // Made in the template's tab order.
    auto* date = new QDateEdit(this);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    date->setFixedWidth(kShortEdit + 20);
    QLineEdit* site = NewEdit(kSiteEdit);
    // Wide enough for what the fields hold: 32 Chinese characters, 15 Latin ones.
    FitEditTo(site, QString(static_cast<int>(P::kSiteBytes / 2), QChar(0x5DE5)));
    QLineEdit* pileNo = NewEdit(kShortEdit);
    FitEditTo(pileNo, QString(static_cast<int>(P::kPileNoBytes), QLatin1Char('W')));
    QLineEdit* pileLength = NewEdit(kShortEdit);
    QLineEdit* diameter = NewEdit(kShortEdit);
    QLineEdit* plateArea = NewEdit(kShortEdit);
    QLineEdit* ratio = NewEdit(kShortEdit);
    QGroupBox* kindBox = NewGroup("试验类型");
    QRadioButton* pile = NewRadio(" 桩", kindBox);
    QRadioButton* foundation = NewRadio("地基", kindBox);
    QGroupBox* unitBox = NewGroup("压力单位");
    QRadioButton* kn = NewRadio(" kN", unitBox);
    QRadioButton* kpa = NewRadio("kPa", unitBox);
    QGroupBox* sectionBox = NewGroup("桩截面形状");
    QRadioButton* round = NewRadio("圆形", sectionBox);
    QRadioButton* square = NewRadio("方形", sectionBox);
    QGroupBox* methodBox = NewGroup("压力计算方法");
    QRadioButton* cylinder = NewRadio("油缸内径", methodBox);
    QRadioButton* table = NewRadio("率定表", methodBox);
    QRadioButton* calibration = NewRadio("率定方程", methodBox);
    QRadioButton* regression = NewRadio("回归方程", methodBox);
    QLineEdit* bore = NewEdit(kShortEdit, Qt::AlignRight);
    QLineEdit* jackCount = NewEdit(kShortEdit, Qt::AlignRight);
    QLineEdit* jackNo = NewEdit(kShortEdit + 60);
    QGroupBox* calibrationBox = NewGroup("率定方程");
    QLineEdit* calK = NewEdit(kShortEdit, Qt::AlignRight, calibrationBox);
    QLineEdit* calB = NewEdit(kShortEdit, Qt::AlignRight, calibrationBox);
    QGroupBox* regressionBox = NewGroup("回归方程");
    QLineEdit* regK = NewEdit(kShortEdit, Qt::AlignRight, regressionBox);
    QLineEdit* regB = NewEdit(kShortEdit, Qt::AlignRight, regressionBox);
    QLineEdit* serialNo = NewEdit(kShortEdit + 60);
    QLineEdit* sensorNo = NewEdit(kShortEdit + 60);
    QGroupBox* averageBox = NewGroup("平均通道");
    // Pressed in when averaged, as a push-like check box stands: the styles' own checked look
    // is a faint grey hard to tell from the raised one.
    averageBox->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(212, 208, 200); border: 2px outset rgb(212, 208, 200); }"
        "QPushButton:checked { background: white; border: 2px inset rgb(212, 208, 200);"
        " padding-left: 1px; padding-top: 1px; }"
        "QPushButton:disabled { color: rgb(128, 128, 128); }"));
    QPushButton* averages[kChannelCount];
    for (int i = 0; i < kChannelCount; ++i) {
        averages[i] = new QPushButton(QString::number(i + 1), averageBox);
        averages[i]->setCheckable(true);
        averages[i]->setFixedSize(28, 22);
    }
    QLabel* lengthLabel = NewLabel("");
    QLabel* diameterLabel = NewLabel("");
    QLabel* numberLabel = NewLabel("");

    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    head->setVerticalSpacing(6);
    head->addWidget(NewLabel("测  试  日  期"), 0, 0);
    head->addWidget(date, 0, 1);
    head->addWidget(NewLabel("工  地  名  称"), 0, 2);
    head->addWidget(site, 0, 3, 1, 3);
    head->addWidget(numberLabel, 1, 0);
    head->addWidget(pileNo, 1, 1);
    head->addWidget(lengthLabel, 2, 0);
    head->addWidget(pileLength, 2, 1);
    head->addWidget(plateArea, 2, 1);
    head->addWidget(diameterLabel, 3, 0);
    head->addWidget(diameter, 3, 1);
    head->addWidget(ratio, 3, 1);
    Row(kindBox)->addWidget(pile);
    kindBox->layout()->addWidget(foundation);
    Row(unitBox)->addWidget(kn);
    unitBox->layout()->addWidget(kpa);
    Row(sectionBox)->addWidget(round);
    sectionBox->layout()->addWidget(square);
    head->addWidget(kindBox, 1, 2, 1, 2);
    head->addWidget(unitBox, 2, 2, 1, 2);
    head->addWidget(sectionBox, 3, 2, 1, 2);
    head->setColumnStretch(6, 1);

    auto* methods = Row(methodBox);
    for (QRadioButton* r : {cylinder, table, calibration, regression})
        methods->addWidget(r);
    methods->addStretch(1);

    auto* jack = new QGridLayout;
    jack->setHorizontalSpacing(8);
    jack->setVerticalSpacing(6);
    jack->addWidget(NewLabel("油 缸 内 径mm"), 0, 0);
    jack->addWidget(bore, 0, 1);
    jack->addWidget(NewLabel("千 斤 顶 数 量"), 0, 2);
    jack->addWidget(jackCount, 0, 3);
    jack->addWidget(NewLabel("千 斤 顶 编 号"), 1, 0);
    jack->addWidget(jackNo, 1, 1, 1, 2);
    jack->setColumnStretch(4, 1);

    // Below the equations, which come before them in the tab order.
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(8);
    numbers->setVerticalSpacing(6);
    numbers->addWidget(NewLabel("检 测 流 水 号"), 0, 0);
    numbers->addWidget(serialNo, 0, 1);
    numbers->addWidget(NewLabel("压力传感器编号"), 1, 0);
    numbers->addWidget(sensorNo, 1, 1);
    numbers->setColumnStretch(2, 1);

    auto* equations = new QHBoxLayout;
    for (auto [box, k, bEdit] :
         {std::tuple{calibrationBox, calK, calB}, std::tuple{regressionBox, regK, regB}}) {
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 4, 8, 6);
        grid->addWidget(new QLabel(QStringLiteral("k"), box), 0, 0);
        grid->addWidget(k, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("b"), box), 1, 0);
        grid->addWidget(bEdit, 1, 1);
        equations->addWidget(box);
    }
    equations->addStretch(1);

    auto* averageGrid = new QGridLayout(averageBox);
    averageGrid->setContentsMargins(8, 4, 8, 6);
    averageGrid->setSpacing(2);
    for (int i = 0; i < kChannelCount; ++i)
        averageGrid->addWidget(averages[i], i / 8, i % 8);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);
    page->addLayout(head);
    page->addWidget(methodBox);
    page->addLayout(jack);
    page->addLayout(equations);
    page->addLayout(numbers);
    page->addWidget(averageBox, 0, Qt::AlignLeft);
    page->setSizeConstraint(QLayout::SetFixedSize);

    b.Date(P::kDate, date);
    b.Edit(P::kSite, site);
    b.Edit(P::kPileNo, pileNo);
    b.Edit(P::kPileLength, pileLength);
    b.Edit(P::kDiameter, diameter);
    b.Edit(P::kPlateArea, plateArea);
    b.Edit(P::kRatio, ratio);
    b.Radios({{P::kPile, pile}, {P::kFoundation, foundation}});
    b.Radios({{P::kKn, kn}, {P::kKpa, kpa}});
    b.Radios({{P::kRound, round}, {P::kSquare, square}});
    b.Radios({{P::kCylinderMethod, cylinder},
              {P::kTableMethod, table},
              {P::kCalibrationMethod, calibration},
              {P::kRegressionMethod, regression}});
    b.Edit(P::kBore, bore);
    b.Edit(P::kJackCount, jackCount);
    b.Edit(P::kJackNo, jackNo);
    b.Edit(P::kCalibrationK, calK);
    b.Edit(P::kCalibrationB, calB);
    b.Edit(P::kRegressionK, regK);
    b.Edit(P::kRegressionB, regB);
    b.Edit(P::kSerialNo, serialNo);
    b.Edit(P::kSensorNo, sensorNo);
    for (int i = 0; i < kChannelCount; ++i)
        b.Check(P::kFirstAverage + i, averages[i]);
    b.Label(P::kLengthOrAreaLabel, lengthLabel);
    b.Label(P::kDiameterOrRatioLabel, diameterLabel);
    b.Label(P::kNumberLabel, numberLabel);
    Bind();
}

} // namespace kpx
