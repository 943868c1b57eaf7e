// The tables driven on their real grid windows over the showcase test: a settlement typed into
// the loading table reaches the summary's next paint, a right-click classifies the cell for the
// update handlers, the Insert and Delete keys edit readings, and the add, multiply and interval
// commands change the document through their real dialogs, answered by typing.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "curves/qt/qt_reading_edit_dialogs.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "platform/command_ids.h"
#include "record/rounding.h"
#include "record/update_hint.h"
#include "tables/table_texts.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/qt/table_showcase.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::ShowcaseTable;

// Every command EnabledCommands probes; the results go into a set, so the order here does not
// matter.
constexpr int kTableCommands[] = {ID_INSERT_GRADE,    ID_INSERT_READING, ID_DELETE_GRADE,
                                  ID_DELETE_READING,  ID_ADD_FROM,       ID_MULTIPLY_FROM,
                                  ID_CHANGE_INTERVAL, ID_ADD_UNLOADING};

// The showcase test, unmodified, with its tables on real grid windows in one shown host.
struct WidgetRig : test::DocRig {
    // The modified flag is cleared after filling, so IsModified later reports only what a test
    // changed.
    WidgetRig() {
        test::EnsurePaintingApp();
        test::FillShowcaseTest(doc);
        doc.SetModifiedFlag(false);
        host = std::make_unique<QWidget>();
        // Wide enough for three tables: at a 424 px step their left edges are 0, 424 and 848, and
        // the third ends at 1268.
        host->resize(1280, 420);
        parent = std::make_unique<QtGridParent>(host.get());
    }
    // Tables go before the host their windows sit in; processEvents then handles the events their
    // removal left pending.
    ~WidgetRig() {
        tables.clear();
        host.reset();
        QApplication::processEvents();
    }

    // The next table, right of the others.
    CMyGrid& Add(ShowcaseTable kind, const TableContext* context = nullptr) {
        // Each table is 420 px wide and 400 px high, placed 424 px right of the previous one.
        const int left = 424 * static_cast<int>(tables.size());
        tables.push_back(test::CreateShowcaseTable(kind, context ? *context : Context(),
                                                   parent.get(), Rect{left, 0, left + 420, 400}));
        CMyGrid* table = tables.back().get();
        EXPECT_NE(table, nullptr);
        // The recording listener as owner captures the menu requests the table sends.
        table->SetOwner(&listener);
        Widget(*table)->show();
        return *table;
    }
    // Key clicks and focus need an active window, so Show fails when the host never becomes
    // active. Each table is then painted once so its cells hold text before a test reads them.
    bool Show() {
        host->show();
        host->activateWindow();
        if (!QTest::qWaitForWindowActive(host.get())) {
            return false;
        }
        for (auto& table : tables) {
            Paint(*table);
        }
        return true;
    }
    static GridWidget* Widget(CMyGrid& table) { return QtGridParent::WidgetOf(table); }
    // A paint of the window, which refills the table.
    static void Paint(CMyGrid& table) { Widget(table)->viewport()->grab(); }

    // enabled starts false, so a command the table leaves alone counts as disabled.
    std::set<int> EnabledCommands(CMyGrid& table) {
        std::set<int> on;
        for (int id : kTableCommands) {
            CommandState state;
            state.enabled = false;
            StateCmdUI ui(id, state);
            table.OnUpdateCommand(ui);
            if (state.enabled) {
                on.insert(id);
            }
        }
        return on;
    }
    // Right-clicks the middle of a cell, as the window system asks for the menu.
    QPoint RightClick(CMyGrid& table, int row, int col) {
        Rect r;
        EXPECT_TRUE(table.GetCellRect(row, col, &r));
        QWidget* viewport = Widget(table)->viewport();
        const QPoint local((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const QPoint global = viewport->mapToGlobal(local);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
        QApplication::sendEvent(viewport, &event);
        return global;
    }
    int Readings(int g) const { return doc.GetTestData().GetReadingCount(g); }
    int Grades() const { return doc.GetTestData().GetGradeCount(); }

    test::RecordingListener listener;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QtGridParent> parent;
    std::vector<std::unique_ptr<CMyGrid>> tables;
};

// Rounds as displacements are rounded and prints two decimals, matching how the summary shows a
// grade's own settlement.
std::string Fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", RoundDisplacement(v));
    return buf;
}

// Typed at the load table, the change must show up in the summary table beside it.
TEST(TableWidgetTest, ASettlementTypedIntoTheLoadingTableShowsInTheSummarysNextPaint) {
    WidgetRig rig;
    CMyGrid& load = rig.Add(ShowcaseTable::Load);
    CMyGrid& gather = rig.Add(ShowcaseTable::Gather);
    ASSERT_TRUE(rig.Show());
    const int g = 3;
    // Column g + 1 holds grade g and row k holds reading k - 1, so row Readings(g) holds the
    // grade's last reading; with 6 readings that is row 6, reading 5.
    const int last = rig.Readings(g); // the grade's last reading's row
    const std::string before = gather.GetItemText(g + 1, 5);
    // The summary must differ before the edit, or the later check would prove nothing.
    ASSERT_NE(before, "7.89");

    load.SetFocusCell(last, g + 1);
    GridWidget* widget = WidgetRig::Widget(load);
    widget->setFocus();
    // The first digit typed on the focused grid opens the in-place editor with that digit; ".891"
    // completes 7.891, which is stored rounded to 7.89.
    QTest::keyClick(widget, Qt::Key_7);
    InPlaceEditWidget* editor = widget->Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, ".891");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(rig.Average(g, last - 1), 7.89);

    // The summary refills only on a paint, so it is painted before being read.
    WidgetRig::Paint(gather);
    EXPECT_EQ(gather.GetItemText(g + 1, 5), "7.89");
    const double previous = std::atof(gather.GetItemText(g, 5).c_str());
    const double next = std::atof(gather.GetItemText(g + 2, 5).c_str());
    // Column 4 is a grade's own settlement, the difference of column 5 from the row above, so the
    // edit changes this grade's and the next grade's.
    EXPECT_EQ(gather.GetItemText(g + 1, 4), Fixed2(7.89 - previous));
    EXPECT_EQ(gather.GetItemText(g + 2, 4), Fixed2(next - 7.89));
    EXPECT_TRUE(rig.doc.IsModified());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// Each case resets the focus to (5, 2), so a focus that moves is told apart from one that stays.
TEST(TableWidgetTest, ARightClickClassifiesTheCellForTheUpdateHandlers) {
    WidgetRig rig;
    CMyGrid& load = rig.Add(ShowcaseTable::Load);
    CMyGrid& unload = rig.Add(ShowcaseTable::Unload);
    CMyGrid& gather = rig.Add(ShowcaseTable::Gather);
    ASSERT_TRUE(rig.Show());

    const std::set<int> reading = {ID_INSERT_GRADE,   ID_INSERT_READING, ID_DELETE_GRADE,
                                   ID_DELETE_READING, ID_ADD_FROM,       ID_MULTIPLY_FROM,
                                   ID_CHANGE_INTERVAL};
    struct Case {
        const char* what;
        CMyGrid* table;
        int row, col;
        int state;
        bool focusMoves;
        std::set<int> enabled;
    };
    const Case cases[] = {
        {"a reading", &load, 3, 3, kCellReading, true, reading},
        {"a grade's first reading",
         &load,
         1,
         3,
         kCellFirstReading,
         true,
         {ID_INSERT_GRADE, ID_INSERT_READING, ID_DELETE_GRADE, ID_CHANGE_INTERVAL}},
        {"the zero-load reading",
         &load,
         1,
         1,
         kCellZeroGradeFirst,
         true,
         {ID_INSERT_GRADE, ID_ADD_FROM, ID_MULTIPLY_FROM, ID_CHANGE_INTERVAL}},
        {"below the zero-load reading",
         &load,
         3,
         1,
         kCellZeroGradeRow,
         true,
         {ID_INSERT_GRADE, ID_CHANGE_INTERVAL}},
        {"a grade's load",
         &load,
         0,
         3,
         kCellNoReading,
         false,
         {ID_INSERT_GRADE, ID_DELETE_GRADE, ID_CHANGE_INTERVAL}},
        {"beyond the readings",
         &load,
         12,
         3,
         kCellNoReading,
         true,
         {ID_INSERT_GRADE, ID_DELETE_GRADE, ID_CHANGE_INTERVAL}},
        {"the time column", &load, 3, 0, kCellTimeColumn, false, {ID_CHANGE_INTERVAL}},
        {"an unloading reading", &unload, 3, 1, kCellReading, true, reading},
        {"an unloading first reading",
         &unload,
         1,
         2,
         kCellFirstReading,
         true,
         {ID_INSERT_GRADE, ID_INSERT_READING, ID_DELETE_GRADE, ID_CHANGE_INTERVAL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.table->SetFocusCell(5, 2);
        const std::size_t menus = rig.listener.menus.size();
        const QPoint global = rig.RightClick(*c.table, c.row, c.col);
        // Every right-click on a detail table must ask for exactly one menu, the table's context
        // menu, at the clicked point.
        ASSERT_EQ(rig.listener.menus.size(), menus + 1);
        EXPECT_EQ(rig.listener.menus.back().id, IDR_TABLE_CONTEXT_MENU);
        EXPECT_EQ(rig.listener.menus.back().screen, (Point{global.x(), global.y()}));
        EXPECT_EQ(c.table->GetCellState(), c.state);
        // Clicks on a grade's load in the heading row or in the time column leave the focus where
        // it was.
        EXPECT_EQ(c.table->GetFocusCell(), c.focusMoves ? CCellID(c.row, c.col) : CCellID(5, 2));
        EXPECT_EQ(rig.EnabledCommands(*c.table), c.enabled);
    }

    // The menu key asks for the focus cell's menu.
    load.SetFocusCell(4, 2);
    // Sets a state other than kCellReading first, so the check below shows the menu key classified
    // the focus cell (4, 2) again.
    load.UpdateCellState(1, 1);
    const std::size_t before = rig.listener.menus.size();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(WidgetRig::Widget(load)->viewport(), &key);
    EXPECT_EQ(rig.listener.menus.size(), before + 1);
    EXPECT_EQ(load.GetCellState(), kCellReading);
    EXPECT_EQ(rig.EnabledCommands(load), reading);

    // The summary shows no menu and keeps the always-available command only.
    const std::size_t menus = rig.listener.menus.size();
    // The summary asks for no menu, but the click still classifies the cell as the time column.
    rig.RightClick(gather, 3, 2);
    EXPECT_EQ(rig.listener.menus.size(), menus);
    EXPECT_EQ(gather.GetCellState(), kCellTimeColumn);
    EXPECT_EQ(rig.EnabledCommands(gather), std::set<int>{ID_CHANGE_INTERVAL});
    // Right-clicks and update handlers must not modify the document.
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST(TableWidgetTest, InsertAndDeleteKeysEditTheFocusedReading) {
    WidgetRig rig;
    CMyGrid& load = rig.Add(ShowcaseTable::Load);
    ASSERT_TRUE(rig.Show());
    GridWidget* widget = WidgetRig::Widget(load);
    // Moves the focus, gives the window keyboard focus, presses the key and lets the resulting
    // events run.
    auto press = [&](int row, int col, Qt::Key key) {
        load.SetFocusCell(row, col);
        widget->setFocus();
        QTest::keyClick(widget, key);
        QApplication::processEvents();
    };
    const int n = rig.Readings(2);
    const int grades = rig.Grades();

    // Keys on cells without an own reading do nothing and ask nothing.
    press(3, 0, Qt::Key_Insert);
    press(3, 0, Qt::Key_Delete);
    press(1, 3, Qt::Key_Delete);
    press(1, 1, Qt::Key_Insert);
    EXPECT_EQ(rig.Readings(2), n);
    EXPECT_EQ(rig.Readings(0), 1);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // Insert adds a reading to grade 2 straight away, without a question, and tells the views the
    // data changed.
    press(3, 3, Qt::Key_Insert);
    EXPECT_EQ(rig.Readings(2), n + 1);
    EXPECT_TRUE(rig.doc.IsModified());
    ASSERT_FALSE(rig.view.updates.empty());
    EXPECT_EQ(rig.view.updates.back().hint, kHintDataChanged);
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // The queued answer refuses the delete; the question is still asked but the reading stays.
    rig.prompt.Answer(IDNO);
    press(3, 3, Qt::Key_Delete);
    EXPECT_EQ(rig.Readings(2), n + 1);
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, kMsgDeleteReading);
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, kCaptionWarning);

    rig.prompt.Answer(IDYES);
    press(3, 3, Qt::Key_Delete);
    EXPECT_EQ(rig.Readings(2), n);
    EXPECT_EQ(rig.Grades(), grades);

    // A grade left with one own reading goes as a whole, after the longer question.
    rig.doc.GetTestData().GetGrade(4)->RemoveAt(2, rig.Readings(4) - 2);
    rig.doc.RecalcReadingTimes();
    // Grade 5's load is saved to check that the next grade moves down to index 4 when grade 4
    // goes.
    const int load5 = rig.doc.GetTestData().GetGradeLoad(5);
    rig.prompt.Answer(IDYES);
    press(2, 5, Qt::Key_Delete);
    // Three questions in all: the refused one, the accepted one and the longer one for the only
    // reading.
    ASSERT_EQ(rig.prompt.Boxes().size(), 3u);
    EXPECT_EQ(rig.prompt.Boxes()[2].text, kMsgDeleteOnlyReading);
    EXPECT_EQ(rig.Grades(), grades - 1);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(4), load5);
    // Both queued answers must have been used, and the prompt must have recorded three beeps.
    EXPECT_TRUE(rig.prompt.AllAnswersUsed());
    EXPECT_EQ(rig.prompt.Beeps().size(), 3u);
}

// Answers the next modal dialog as a user does: types into the edit that has the focus (over
// the selected preset) and presses a key. A dialog still open long after that is closed with
// Escape and counts as stuck.
class DialogAnswer {
public:
    // A 5 ms timer keeps firing inside the modal dialog's own event loop, which is how the dialog
    // gets answered while the command that opened it is still waiting.
    DialogAnswer(QString text, Qt::Key key) : m_text(std::move(text)), m_key(key) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    bool Answered() const { return m_answered; }
    bool Stuck() const { return m_stuck; }
    const QString& Title() const { return m_title; }
    const QString& Preset() const { return m_preset; }

private:
    // Waits until a modal widget has a focused child. The title and any line-edit text, the
    // preset, are stored before typing, since typing replaces the selected preset; empty text
    // therefore leaves the preset in place.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!m_answered) {
            QWidget* edit = modal != nullptr ? modal->focusWidget() : nullptr;
            if (edit == nullptr) {
                return;
            }
            m_dialog = modal;
            m_title = modal->windowTitle();
            if (auto* line = qobject_cast<QLineEdit*>(edit)) {
                m_preset = line->text();
            }
            m_answered = true;
            QTest::keyClicks(edit, m_text);
            QTest::keyClick(edit, m_key);
            return;
        }
        // Done once the modal is gone or is a different one; the QPointer becomes null if the
        // dialog is deleted.
        if (modal == nullptr || modal != m_dialog) {
            m_timer.stop();
        } else if (++m_polls > 400) {
            m_stuck = true;
            m_timer.stop();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    }

    QString m_text;
    Qt::Key m_key;
    QTimer m_timer;
    QPointer<QWidget> m_dialog;
    QString m_title;
    QString m_preset;
    bool m_answered = false;
    bool m_stuck = false;
    int m_polls = 0;
};

// Each case uses a fresh rig, so one case's change never shows up in the next.
TEST(TableWidgetTest, DialogCommandsChangeTheDocumentAsTypedIntoTheirDialogs) {
    struct Case {
        const char* what;
        int command;
        const char* typed;
        Qt::Key key;
        const char* title;
        bool modifies;
    };
    const Case cases[] = {
        {"add 1.5", ID_ADD_FROM, "1.5", Qt::Key_Return, "加上一个固定值", true},
        {"add the preset", ID_ADD_FROM, "", Qt::Key_Return, "加上一个固定值", true},
        {"add cancelled", ID_ADD_FROM, "1.5", Qt::Key_Escape, "加上一个固定值", false},
        {"multiply by 2", ID_MULTIPLY_FROM, "2", Qt::Key_Return, "乘上一个固定值", true},
        {"multiply by the preset", ID_MULTIPLY_FROM, "", Qt::Key_Return, "乘上一个固定值", true},
        {"multiply cancelled", ID_MULTIPLY_FROM, "2", Qt::Key_Escape, "乘上一个固定值", false},
        {"interval 7", ID_CHANGE_INTERVAL, "7", Qt::Key_Return, "修改采样间隔时间", true},
        {"interval cancelled", ID_CHANGE_INTERVAL, "7", Qt::Key_Escape, "修改采样间隔时间", false},
    };
    const int g = 2;
    const int r = 3; // the table's row 4 of column 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetRig rig;
        // Real dialogs through the table's context, so OnCommand opens a modal window that
        // DialogAnswer can answer.
        QtReadingEditDialogs dialogs(rig.host.get(), rig.prompt);
        TableContext context = rig.Context();
        context.dialogs = &dialogs;
        CMyGrid& load = rig.Add(ShowcaseTable::Load, &context);
        ASSERT_TRUE(rig.Show());
        const int lastGrade = rig.Grades() - 1;
        const int lastReading = rig.Readings(lastGrade) - 1;
        const double before = rig.Average(g, r - 1);
        const double at = rig.Average(g, r);
        const double later = rig.Average(g, r + 1);
        const double end = rig.Average(lastGrade, lastReading);
        const std::int32_t interval = rig.doc.GetProjectInfo().loadIntervals[1];

        // The focus is on reading r of grade g; the reading before it must stay unchanged, since
        // the commands act from the focused reading onwards.
        load.SetFocusCell(r + 1, g + 1);
        DialogAnswer answer(QString::fromUtf8(c.typed), c.key);
        EXPECT_TRUE(load.OnCommand(c.command));
        ASSERT_TRUE(answer.Answered());
        EXPECT_FALSE(answer.Stuck());
        EXPECT_EQ(answer.Title().toStdString(), c.title);
        EXPECT_EQ(rig.doc.IsModified(), c.modifies);
        EXPECT_DOUBLE_EQ(rig.Average(g, r - 1), before);

        const bool ok = c.key == Qt::Key_Return;
        switch (c.command) {
        case ID_ADD_FROM: {
            // The preset brings this reading's average to 0.
            EXPECT_NEAR(answer.Preset().toDouble(), -at, 1e-9);
            // Return with typed text adds 1.5; Return with nothing typed keeps the preset, which
            // is -at rounded; Escape adds nothing. The 0.0051 tolerance allows for rounding to
            // 0.01.
            const double added = !ok ? 0.0 : *c.typed != '\0' ? 1.5 : RoundDisplacement(-at);
            EXPECT_NEAR(rig.Average(g, r), at + added, 0.0051);
            EXPECT_NEAR(rig.Average(g, r + 1), later + added, 0.0051);
            EXPECT_NEAR(rig.Average(lastGrade, lastReading), end + added, 0.0051);
            break;
        }
        case ID_MULTIPLY_FROM: {
            EXPECT_DOUBLE_EQ(answer.Preset().toDouble(), -1.0);
            // The multiply preset is -1, so an empty Return flips the sign; the wider tolerance
            // allows for rounding of a doubled value.
            const double factor = !ok ? 1.0 : *c.typed != '\0' ? 2.0 : -1.0;
            EXPECT_NEAR(rig.Average(g, r), at * factor, 0.0101);
            EXPECT_NEAR(rig.Average(lastGrade, lastReading), end * factor, 0.0101);
            break;
        }
        case ID_CHANGE_INTERVAL: {
            const std::int32_t now = ok ? 7 : interval;
            EXPECT_EQ(answer.Preset().toInt(), interval);
            EXPECT_EQ(rig.doc.GetProjectInfo().loadIntervals[1], now);
            READING_REC rec;
            // Reading 1 of grade 1 lies one interval after the grade starts, so its minutes must
            // equal the interval.
            rig.doc.GetTestData().GetReading(rec, 1, 1);
            EXPECT_EQ(rec.minutes, now);
            if (ok) {
                EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[1], 7);
            }
            WidgetRig::Paint(load);
            // Row 2 of column 0 shows that time once painted, e.g. "7" after the change.
            EXPECT_EQ(load.GetItemText(2, 0), std::to_string(now));
            break;
        }
        }
        // The interval dialog tells the forms to commit (kHintCommitForms) before it reads the
        // project; kHintDataChanged comes only with a change.
        const bool changed = std::any_of(rig.view.updates.begin(), rig.view.updates.end(),
                                         [](const auto& u) { return u.hint == kHintDataChanged; });
        // Cancelled dialogs must send no data-changed hint and raise no message box.
        EXPECT_EQ(changed, c.modifies);
        EXPECT_TRUE(rig.prompt.Boxes().empty());
    }
}

} // namespace
} // namespace kpx
