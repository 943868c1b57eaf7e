// The test standard form: type and standard, the loading scheme, the two interval tables.
#include "forms/qt/shi_yan_form_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "forms/shi_yan_dlg.h"

namespace kpx {

namespace {

// Base widths handed to NewEdit; FitEditTo may widen an edit past them so that its widest accepted
// value fits.
constexpr int kValueEdit = 70;
constexpr int kIntervalEdit = 36;

} // namespace

// The controls are made and laid out first, then registered with the binder under the CShiYanDlg
// ids, and Bind() comes last, once every control is registered.
ShiYanFormWidget::ShiYanFormWidget(CShiYanDlg& form, Prompt& prompt, QWidget* parent)
    : ParamFormWidget(form, prompt, parent) {
    using S = CShiYanDlg;
    FormBinder& b = Binder();

    // The standard list is the only control not made through the template helpers; it is
    // registered with the binder as a list further down.
    auto* list = new QComboBox(this);
    list->setMinimumWidth(360);
    list->setMaxVisibleItems(20);
    // The three type radios are registered as one group with kCompression first, so the group's
    // value is the type index the form reads: 0, 1 or 2.
    QGroupBox* typeBox = NewGroup("试验类型");
    QRadioButton* compression = NewRadio("竖向抗压", typeBox);
    QRadioButton* uplift = NewRadio("竖向抗拔", typeBox);
    QRadioButton* horizontal = NewRadio("水平试验", typeBox);
    QLineEdit* grades = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* multiple = NewEdit(kValueEdit, Qt::AlignRight);
    // The yes/no pair sits in its own plain widget, so the grid can place both radios as one
    // field.
    auto* judgeRow = new QWidget(this);
    QRadioButton* judge = NewRadio("是", judgeRow);
    QRadioButton* noJudge = NewRadio("否", judgeRow);
    QLineEdit* interval = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* checks = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* criterion = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* unloadMinutes = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* unloadGrades = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* lastHold = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* maxLoad = NewEdit(kValueEdit, Qt::AlignRight);
    // A box as wide as the highest value its range takes, so no accepted value loses digits.
    FitEditTo(lastHold, QStringLiteral("999999"));
    FitEditTo(maxLoad, QStringLiteral("2147483647"));
    QLineEdit* start = NewEdit(kValueEdit, Qt::AlignRight);
    QLineEdit* reuse = NewEdit(kValueEdit, Qt::AlignRight);
    QGroupBox* loadBox = NewGroup("记录间隔表(分钟)");
    // Twelve edits per table, the same count the form loops over when it reads, writes and stores
    // intervals.
    QLineEdit* loadEdits[12];
    for (QLineEdit*& e : loadEdits) {
        e = NewEdit(kIntervalEdit, Qt::AlignRight, loadBox);
        // 65535 is the top of the range ReadControls accepts for each interval.
        FitEditTo(e, QStringLiteral("65535"));
    }
    QGroupBox* unloadBox = NewGroup("记录间隔表 (分钟)");
    QLineEdit* unloadEdits[12];
    for (QLineEdit*& e : unloadEdits) {
        e = NewEdit(kIntervalEdit, Qt::AlignRight, unloadBox);
        FitEditTo(e, QStringLiteral("65535"));
    }

    // Left empty here: the form sets these two texts, the interval label through ShowJudging and
    // the max load label by load unit.
    QLabel* intervalLabel = NewLabel("");
    // Kept in variables because they are registered with Look, so ShowJudging shows and hides them
    // together with their fields.
    QLabel* checksLabel = NewLabel("判 稳 次 数");
    QLabel* criterionLabel = NewLabel("判稳标准(mm)");
    QLabel* startLabel = NewLabel("开始判稳时间");
    QLabel* reuseLabel = NewLabel("复 用 时 间");
    QLabel* maxLoadLabel = NewLabel("");

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(NewLabel("试验方法"));
    top->addWidget(list);
    top->addStretch(1);
    auto* types = new QHBoxLayout(typeBox);
    types->setContentsMargins(8, 4, 8, 6);
    types->setSpacing(16);
    for (QRadioButton* r : {compression, uplift, horizontal})
        types->addWidget(r);
    types->addStretch(1);
    auto* judging = new QHBoxLayout(judgeRow);
    judging->setContentsMargins(0, 0, 0, 0);
    judging->setSpacing(12);
    judging->addWidget(judge);
    judging->addWidget(noJudge);
    judging->addStretch(1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    // Each logical column takes three grid columns: the label goes in column*3 and the field in
    // column*3+1. For example, column 1 puts its label in grid column 3 and its field in 4, which
    // leaves grid column 2 empty as the gap between the pairs.
    const auto place = [&](int row, int column, QLabel* label, QWidget* field) {
        fields->addWidget(label, row, column * 3);
        fields->addWidget(field, row, column * 3 + 1);
    };
    place(0, 0, NewLabel("加 载 分 级"), grades);
    place(0, 1, NewLabel("首次加载级数"), multiple);
    place(1, 0, NewLabel("是 否 判 稳"), judgeRow);
    place(1, 1, intervalLabel, interval);
    place(2, 0, checksLabel, checks);
    place(2, 1, criterionLabel, criterion);
    place(3, 0, NewLabel("卸载每级测试时间(分钟)"), unloadMinutes);
    place(3, 1, NewLabel("卸 载 分 级"), unloadGrades);
    place(4, 0, NewLabel("卸载最后一级维持时间(分钟)"), lastHold);
    place(4, 1, maxLoadLabel, maxLoad);
    place(5, 0, startLabel, start);
    place(5, 1, reuseLabel, reuse);
    // Grid column 2 is the gap between the two pairs, and column 5 takes any extra width so the
    // pairs stay packed to the left.
    fields->setColumnMinimumWidth(2, 16);
    fields->setColumnStretch(5, 1);

    // In the tuple the edits array decays to a pointer to its first element, so edits[i] indexes
    // the original loadEdits or unloadEdits array.
    for (auto [box, head, edits] :
         {std::tuple{loadBox, "加载--", loadEdits}, std::tuple{unloadBox, "卸载--", unloadEdits}}) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(8, 4, 8, 6);
        row->setSpacing(3);
        row->addWidget(NewLabel(head, box));
        for (int i = 0; i < 12; ++i)
            row->addWidget(edits[i]);
        row->addStretch(1);
    }

    // SetFixedSize pins the window to its layout's size hint, which the view's non-resizable
    // scroll area then scrolls.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(8);
    page->addLayout(top);
    page->addWidget(typeBox);
    page->addLayout(fields);
    page->addWidget(loadBox);
    page->addWidget(unloadBox);
    page->setSizeConstraint(QLayout::SetFixedSize);

    b.List(S::kStandardList, list);
    b.Radios({{S::kCompression, compression}, {S::kUplift, uplift}, {S::kHorizontal, horizontal}});
    b.Edit(S::kGrades, grades);
    b.Edit(S::kFirstMultiple, multiple);
    // Judge is registered first, so the group's value 0 means judging and 1 means not judging,
    // which matches m_noJudging in the form.
    b.Radios({{S::kJudge, judge}, {S::kNoJudge, noJudge}});
    b.Edit(S::kCheckInterval, interval);
    b.Edit(S::kCheckCount, checks);
    b.Edit(S::kCriterion, criterion);
    b.Edit(S::kUnloadMinutes, unloadMinutes);
    b.Edit(S::kUnloadGrades, unloadGrades);
    b.Edit(S::kLastHold, lastHold);
    b.Edit(S::kMaxLoad, maxLoad);
    b.Edit(S::kStartJudging, start);
    b.Edit(S::kReuseTime, reuse);
    for (std::size_t i = 0; i < 12; ++i) {
        b.Edit(S::kLoadIntervalIds[i], loadEdits[i]);
        b.Edit(S::kUnloadIntervalIds[i], unloadEdits[i]);
    }
    // Label registrations receive text set by the form, while Look registrations are the labels
    // ShowJudging toggles.
    b.Label(S::kIntervalLabel, intervalLabel);
    b.Label(S::kMaxLoadLabel, maxLoadLabel);
    b.Look(S::kCheckCountLabel, checksLabel);
    b.Look(S::kCriterionLabel, criterionLabel);
    b.Look(S::kStartJudgingLabel, startLabel);
    b.Look(S::kReuseTimeLabel, reuseLabel);
    // Registration must be complete before this call, because the form takes this window as its
    // host here.
    Bind();
}

} // namespace kpx
