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

// Default fixed width in pixels for the short edits; the wider edits add to it, for example 90 +
// 60 = 150 for the jack and number edits.
constexpr int kShortEdit = 90;
constexpr int kSiteEdit = 300;

// Installs the layout on box itself, so later code can reach the same layout again through
// box->layout().
QHBoxLayout* Row(QGroupBox* box) {
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 4, 8, 6);
    row->setSpacing(12);
    return row;
}

} // namespace

// Carries the control pointers from the Make steps to the layout and binding steps. It is a local
// of the constructor only; the widgets themselves belong to their Qt parents.
struct ParaFormWidget::Controls {
    QDateEdit* date = nullptr;
    QLineEdit* site = nullptr;
    QLineEdit* pileNo = nullptr;
    QLineEdit* pileLength = nullptr;
    QLineEdit* diameter = nullptr;
    QLineEdit* plateArea = nullptr;
    QLineEdit* ratio = nullptr;
    QGroupBox* kindBox = nullptr;
    QRadioButton* pile = nullptr;
    QRadioButton* foundation = nullptr;
    QGroupBox* unitBox = nullptr;
    QRadioButton* kn = nullptr;
    QRadioButton* kpa = nullptr;
    QGroupBox* sectionBox = nullptr;
    QRadioButton* round = nullptr;
    QRadioButton* square = nullptr;
    QGroupBox* methodBox = nullptr;
    QRadioButton* cylinder = nullptr;
    QRadioButton* table = nullptr;
    QRadioButton* calibration = nullptr;
    QRadioButton* regression = nullptr;
    QLineEdit* bore = nullptr;
    QLineEdit* jackCount = nullptr;
    QLineEdit* jackNo = nullptr;
    QGroupBox* calibrationBox = nullptr;
    QLineEdit* calK = nullptr;
    QLineEdit* calB = nullptr;
    QGroupBox* regressionBox = nullptr;
    QLineEdit* regK = nullptr;
    QLineEdit* regB = nullptr;
    QLineEdit* serialNo = nullptr;
    QLineEdit* sensorNo = nullptr;
    QGroupBox* averageBox = nullptr;
    QPushButton* averages[kChannelCount] = {};
    QLabel* lengthLabel = nullptr;
    QLabel* diameterLabel = nullptr;
    QLabel* numberLabel = nullptr;
};

// Qt's default focus chain follows the order in which widgets are constructed, so reordering the
// Make calls changes where Tab goes. Layout is done afterwards and does not alter that chain.
ParaFormWidget::ParaFormWidget(CParaDialog& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    // Made in the template's tab order.
    Controls c;
    MakeHead(c);
    MakeMethod(c);
    MakeEquations(c);
    MakeNumbers(c);
    MakeAverages(c);
    // The three labels start empty; their text comes from the form through the Label bindings in
    // BindControls.
    c.lengthLabel = NewLabel("");
    c.diameterLabel = NewLabel("");
    c.numberLabel = NewLabel("");

    LayOutPage(c);
    BindControls(c);
    // Bind() runs last so that its first push reaches every control registered in BindControls.
    Bind();
}

void ParaFormWidget::MakeHead(Controls& c) {
    using P = CParaDialog;
    c.date = new QDateEdit(this);
    c.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    c.date->setCalendarPopup(true);
    // The date edit is 110 px wide (90 + 20), leaving room for the calendar popup arrow.
    c.date->setFixedWidth(kShortEdit + 20);
    c.site = NewEdit(kSiteEdit);
    // Wide enough for what the fields hold: 32 Chinese characters, 15 Latin ones.
    FitEditTo(c.site, QString(static_cast<int>(P::kSiteBytes / 2), QChar(0x5DE5)));
    // setFixedWidth(90) sets the minimum width to 90, and FitEditTo keeps the larger of that
    // minimum and the fitted width. The edit therefore never ends up narrower than 90 px, however
    // short kPileNoBytes 'W' characters measure.
    c.pileNo = NewEdit(kShortEdit);
    FitEditTo(c.pileNo, QString(static_cast<int>(P::kPileNoBytes), QLatin1Char('W')));
    c.pileLength = NewEdit(kShortEdit);
    c.diameter = NewEdit(kShortEdit);
    c.plateArea = NewEdit(kShortEdit);
    c.ratio = NewEdit(kShortEdit);
    // Each group box is the parent of its radios, so every pair below forms its own exclusive set.
    c.kindBox = NewGroup("试验类型");
    c.pile = NewRadio(" 桩", c.kindBox);
    c.foundation = NewRadio("地基", c.kindBox);
    c.unitBox = NewGroup("压力单位");
    c.kn = NewRadio(" kN", c.unitBox);
    c.kpa = NewRadio("kPa", c.unitBox);
    c.sectionBox = NewGroup("桩截面形状");
    c.round = NewRadio("圆形", c.sectionBox);
    c.square = NewRadio("方形", c.sectionBox);
}

void ParaFormWidget::MakeMethod(Controls& c) {
    c.methodBox = NewGroup("压力计算方法");
    c.cylinder = NewRadio("油缸内径", c.methodBox);
    c.table = NewRadio("率定表", c.methodBox);
    c.calibration = NewRadio("率定方程", c.methodBox);
    c.regression = NewRadio("回归方程", c.methodBox);
    // Bore and jack count are numbers and are right-aligned; the jack number is free text and is
    // wider.
    c.bore = NewEdit(kShortEdit, Qt::AlignRight);
    c.jackCount = NewEdit(kShortEdit, Qt::AlignRight);
    c.jackNo = NewEdit(kShortEdit + 60);
}

void ParaFormWidget::MakeEquations(Controls& c) {
    c.calibrationBox = NewGroup("率定方程");
    // The k and b edits are children of their equation boxes from the start, and LayOutEquations
    // puts them in those boxes' grids.
    c.calK = NewEdit(kShortEdit, Qt::AlignRight, c.calibrationBox);
    c.calB = NewEdit(kShortEdit, Qt::AlignRight, c.calibrationBox);
    c.regressionBox = NewGroup("回归方程");
    c.regK = NewEdit(kShortEdit, Qt::AlignRight, c.regressionBox);
    c.regB = NewEdit(kShortEdit, Qt::AlignRight, c.regressionBox);
}

void ParaFormWidget::MakeNumbers(Controls& c) {
    c.serialNo = NewEdit(kShortEdit + 60);
    c.sensorNo = NewEdit(kShortEdit + 60);
}

void ParaFormWidget::MakeAverages(Controls& c) {
    c.averageBox = NewGroup("平均通道");
    // Pressed in when averaged, as a push-like check box stands: the styles' own checked look
    // is a faint grey hard to tell from the raised one.
    c.averageBox->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(212, 208, 200); border: 2px outset rgb(212, 208, 200); }"
        "QPushButton:checked { background: white; border: 2px inset rgb(212, 208, 200);"
        " padding-left: 1px; padding-top: 1px; }"
        "QPushButton:disabled { color: rgb(128, 128, 128); }"));
    // Button i is captioned i + 1, so channel buttons read 1 to kChannelCount.
    for (int i = 0; i < kChannelCount; ++i) {
        c.averages[i] = new QPushButton(QString::number(i + 1), c.averageBox);
        // Checkable, so a click toggles the pressed state that the stylesheet above draws and that
        // the Check binding reads.
        c.averages[i]->setCheckable(true);
        c.averages[i]->setFixedSize(28, 22);
    }
}

QGridLayout* ParaFormWidget::LayOutHead(const Controls& c) {
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    head->setVerticalSpacing(6);
    head->addWidget(NewLabel("测  试  日  期"), 0, 0);
    head->addWidget(c.date, 0, 1);
    head->addWidget(NewLabel("工  地  名  称"), 0, 2);
    head->addWidget(c.site, 0, 3, 1, 3);
    // lengthLabel and diameterLabel are bound to the form's length-or-area and diameter-or-ratio
    // ids. The two edits that share each of their rows overlap in cells (2, 1) and (3, 1), and
    // only the looks the form pushes decide which one shows.
    head->addWidget(c.numberLabel, 1, 0);
    head->addWidget(c.pileNo, 1, 1);
    head->addWidget(c.lengthLabel, 2, 0);
    head->addWidget(c.pileLength, 2, 1);
    head->addWidget(c.plateArea, 2, 1);
    head->addWidget(c.diameterLabel, 3, 0);
    head->addWidget(c.diameter, 3, 1);
    head->addWidget(c.ratio, 3, 1);
    // Row installs the layout on the box and returns it. The second addWidget reaches that same
    // layout through layout(), which is why Row must run first.
    Row(c.kindBox)->addWidget(c.pile);
    c.kindBox->layout()->addWidget(c.foundation);
    Row(c.unitBox)->addWidget(c.kn);
    c.unitBox->layout()->addWidget(c.kpa);
    Row(c.sectionBox)->addWidget(c.round);
    c.sectionBox->layout()->addWidget(c.square);
    head->addWidget(c.kindBox, 1, 2, 1, 2);
    head->addWidget(c.unitBox, 2, 2, 1, 2);
    head->addWidget(c.sectionBox, 3, 2, 1, 2);
    // Column 6 lies past the site edit's span of columns 3 to 5; its stretch takes the spare width
    // so the other columns stay packed left.
    head->setColumnStretch(6, 1);
    return head;
}

QGridLayout* ParaFormWidget::LayOutJack(const Controls& c) {
    auto* jack = new QGridLayout;
    jack->setHorizontalSpacing(8);
    jack->setVerticalSpacing(6);
    jack->addWidget(NewLabel("油 缸 内 径mm"), 0, 0);
    jack->addWidget(c.bore, 0, 1);
    jack->addWidget(NewLabel("千 斤 顶 数 量"), 0, 2);
    jack->addWidget(c.jackCount, 0, 3);
    jack->addWidget(NewLabel("千 斤 顶 编 号"), 1, 0);
    // The jack number spans columns 1 and 2, under the bore edit and the jack count label.
    jack->addWidget(c.jackNo, 1, 1, 1, 2);
    jack->setColumnStretch(4, 1);
    return jack;
}

// Below the equations, which come before them in the tab order.
QGridLayout* ParaFormWidget::LayOutNumbers(const Controls& c) {
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(8);
    numbers->setVerticalSpacing(6);
    numbers->addWidget(NewLabel("检 测 流 水 号"), 0, 0);
    numbers->addWidget(c.serialNo, 0, 1);
    numbers->addWidget(NewLabel("压力传感器编号"), 1, 0);
    numbers->addWidget(c.sensorNo, 1, 1);
    numbers->setColumnStretch(2, 1);
    return numbers;
}

QHBoxLayout* ParaFormWidget::LayOutEquations(const Controls& c) {
    auto* equations = new QHBoxLayout;
    // All the tuple members here are already QGroupBox*, QLineEdit* and QLineEdit*, so the braced
    // list deduces one tuple type without casts.
    for (auto [box, k, bEdit] : {std::tuple{c.calibrationBox, c.calK, c.calB},
                                 std::tuple{c.regressionBox, c.regK, c.regB}}) {
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 4, 8, 6);
        grid->addWidget(new QLabel(QStringLiteral("k"), box), 0, 0);
        grid->addWidget(k, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("b"), box), 1, 0);
        grid->addWidget(bEdit, 1, 1);
        equations->addWidget(box);
    }
    equations->addStretch(1);
    return equations;
}

void ParaFormWidget::LayOutPage(const Controls& c) {
    QGridLayout* head = LayOutHead(c);

    // Gives the four method radios a single row in methodBox; because they share that parent, they
    // are exclusive among themselves.
    auto* methods = Row(c.methodBox);
    for (QRadioButton* r : {c.cylinder, c.table, c.calibration, c.regression})
        methods->addWidget(r);
    methods->addStretch(1);

    QGridLayout* jack = LayOutJack(c);
    QGridLayout* numbers = LayOutNumbers(c);
    QHBoxLayout* equations = LayOutEquations(c);

    auto* averageGrid = new QGridLayout(c.averageBox);
    averageGrid->setContentsMargins(8, 4, 8, 6);
    averageGrid->setSpacing(2);
    // Eight buttons to a row, so channel index 10 (button "11") lands in row 1, column 2.
    for (int i = 0; i < kChannelCount; ++i)
        averageGrid->addWidget(c.averages[i], i / 8, i % 8);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);
    page->addLayout(head);
    page->addWidget(c.methodBox);
    page->addLayout(jack);
    page->addLayout(equations);
    // The numbers grid sits after the equations on screen, matching the equations coming first in
    // the construction order.
    page->addLayout(numbers);
    page->addWidget(c.averageBox, 0, Qt::AlignLeft);
    // The window is fixed at its layout's size hint and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void ParaFormWidget::BindControls(const Controls& c) {
    using P = CParaDialog;
    FormBinder& b = Binder();
    b.Date(P::kDate, c.date);
    b.Edit(P::kSite, c.site);
    b.Edit(P::kPileNo, c.pileNo);
    b.Edit(P::kPileLength, c.pileLength);
    b.Edit(P::kDiameter, c.diameter);
    b.Edit(P::kPlateArea, c.plateArea);
    b.Edit(P::kRatio, c.ratio);
    b.Radios({{P::kPile, c.pile}, {P::kFoundation, c.foundation}});
    b.Radios({{P::kKn, c.kn}, {P::kKpa, c.kpa}});
    b.Radios({{P::kRound, c.round}, {P::kSquare, c.square}});
    // The four methods hold one value, stored under kCylinderMethod, and a click on any of them
    // reports that id.
    b.Radios({{P::kCylinderMethod, c.cylinder},
              {P::kTableMethod, c.table},
              {P::kCalibrationMethod, c.calibration},
              {P::kRegressionMethod, c.regression}});
    b.Edit(P::kBore, c.bore);
    b.Edit(P::kJackCount, c.jackCount);
    b.Edit(P::kJackNo, c.jackNo);
    b.Edit(P::kCalibrationK, c.calK);
    b.Edit(P::kCalibrationB, c.calB);
    b.Edit(P::kRegressionK, c.regK);
    b.Edit(P::kRegressionB, c.regB);
    b.Edit(P::kSerialNo, c.serialNo);
    b.Edit(P::kSensorNo, c.sensorNo);
    // Average ids run consecutively from kFirstAverage, so button "3" (i = 2) binds to
    // kFirstAverage + 2.
    for (int i = 0; i < kChannelCount; ++i)
        b.Check(P::kFirstAverage + i, c.averages[i]);
    b.Label(P::kLengthOrAreaLabel, c.lengthLabel);
    b.Label(P::kDiameterOrRatioLabel, c.diameterLabel);
    b.Label(P::kNumberLabel, c.numberLabel);
}

} // namespace kpx
