// The window probe's questions and answers.
#include "probe/gui_probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "curves/qt/curve_widget.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/sheet_strip_widget.h"

namespace kpx {

namespace {

// Wraps text in double quotes so that each answer stays on one line and can be parsed. Backslashes
// are doubled first, so the escapes added later for newlines and quotes are not escaped again; for
// example, a"b becomes "a\"b".
QString Quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Writes a rectangle as x,y,width,height; for example, a 100 by 20 box at (5,7) gives 5,7,100,20.
QString RectText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The widget's own area in screen coordinates: its top-left corner is mapped through all its
// parents, and its size is kept as it is.
QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The tab strip's host: the pane the tabs belong to, by its class.
QString StripOwner(const SheetStripWidget* strip) {
    const QWidget* parent = strip->parentWidget();
    return parent != nullptr ? QString::fromLatin1(parent->metaObject()->className())
                             : QStringLiteral("none");
}

// A table by the title of its tab.
GridWidget* TableNamed(const QString& title) {
    // Searches every top-level window and returns the first match. A table matches by its parent
    // widget's title, so when two hosts share a title, the one found first is returned.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (GridWidget* grid : top->findChildren<GridWidget*>()) {
            const QWidget* host = grid->parentWidget();
            if (host != nullptr && host->windowTitle() == title) {
                return grid;
            }
        }
    }
    return nullptr;
}

void DescribeButtons(const QWidget* window, QStringList& out) {
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Only labelled buttons of this very window are listed; a button inside a child dialog has
        // a different window() and is reported by that dialog's own lines.
        if (button->isVisible() && button->window() == window && !button->text().isEmpty()) {
            out << QStringLiteral("button window=%1 text=%2 enabled=%3 rect=%4")
                       .arg(Quoted(window->windowTitle()), Quoted(button->text()))
                       .arg(button->isEnabled() ? 1 : 0)
                       .arg(RectText(GlobalRect(button)));
        }
    }
}

void DescribeMenu(const QMenu* menu, QStringList& out) {
    out << QStringLiteral("menu rect=%1").arg(RectText(menu->geometry()));
    for (QAction* action : menu->actions()) {
        // Separators and hidden actions get no line.
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        // A popup menu is a top-level widget, so its geometry is already in screen coordinates;
        // actionGeometry is relative to the menu, so it is shifted by that corner.
        const QRect r = menu->actionGeometry(action).translated(menu->geometry().topLeft());
        out << QStringLiteral("item text=%1 enabled=%2 checked=%3 rect=%4")
                   .arg(Quoted(action->text()))
                   .arg(action->isEnabled() ? 1 : 0)
                   .arg(action->isChecked() ? 1 : 0)
                   .arg(RectText(r));
    }
}

void DescribeMainWindow(const QMainWindow* frame, QStringList& out) {
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions()) {
        titles << action->text();
    }
    // The menu titles, in bar order, form one quoted field joined by |.
    out << QStringLiteral("menubar %1").arg(Quoted(titles.join(QLatin1Char('|'))));
    // Only the first status bar found among the frame's descendants is read.
    if (const QStatusBar* bar = frame->findChild<QStatusBar*>()) {
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                // Whether the text shows whole in its pane.
                const int need = label->fontMetrics().horizontalAdvance(label->text());
                // fits is 0 when the full text's advance is wider than the label's contents; for
                // example, 130 pixels of text in a 120-pixel pane gives 0.
                const bool fits = need <= label->contentsRect().width();
                out << QStringLiteral("status text=%1 fits=%2 rect=%3")
                           .arg(Quoted(label->text()))
                           .arg(fits ? 1 : 0)
                           .arg(RectText(GlobalRect(label)));
            }
        }
    }
    for (SheetStripWidget* strip : frame->findChildren<SheetStripWidget*>()) {
        if (!strip->isVisible()) {
            continue;
        }
        CSheetsWnd& logic = strip->Strip();
        const Rect area = logic.GetTabsRect();
        const SheetWindow* active = logic.GetActiveSheet();
        for (const CSheetsWnd::TabPlace& tab : logic.LayoutTabs()) {
            // Tab x positions from LayoutTabs are offsets from the left edge of the tabs area.
            const int left = area.left + tab.x;
            const QRect local(left, area.top, tab.w, area.Height());
            // A tab counts as shown only when it lies wholly inside the area. For example, with
            // the area spanning 10..200 and a tab at x=180 with w=40, left is 190 and the right
            // edge is 230, so shown=0.
            const bool shown = left >= area.left && left + tab.w <= area.right;
            out << QStringLiteral("tab pane=%1 title=%2 active=%3 shown=%4 rect=%5")
                       .arg(StripOwner(strip), Quoted(QString::fromStdString(tab.title)))
                       .arg(tab.sheet == active ? 1 : 0)
                       .arg(shown ? 1 : 0)
                       .arg(RectText(local.translated(strip->mapToGlobal(QPoint(0, 0)))));
        }
    }
    // Hidden tables and tables without a grid object are skipped. The rect reported is the
    // viewport's, not the whole widget's, and the editor field shows the in-place editor's text
    // only while that editor is visible.
    for (GridWidget* grid : frame->findChildren<GridWidget*>()) {
        if (!grid->isVisible() || grid->Grid() == nullptr) {
            continue;
        }
        const CCellID focus = grid->Grid()->GetFocusCell();
        const InPlaceEditWidget* editor = grid->Editor();
        out << QStringLiteral("table title=%1 rect=%2 focuscell=%3,%4 editor=%5")
                   .arg(Quoted(grid->parentWidget()->windowTitle()),
                        RectText(GlobalRect(grid->viewport())))
                   .arg(focus.row)
                   .arg(focus.col)
                   .arg(editor != nullptr && editor->isVisible() ? Quoted(editor->text())
                                                                 : QStringLiteral("none"));
    }
    // Every visible combo box and curve view nested anywhere in the frame gets its own line.
    for (const QComboBox* combo : frame->findChildren<QComboBox*>()) {
        if (combo->isVisible()) {
            out << QStringLiteral("combo text=%1 rect=%2")
                       .arg(Quoted(combo->currentText()), RectText(GlobalRect(combo)));
        }
    }
    for (CurveWidget* curve : frame->findChildren<CurveWidget*>()) {
        if (curve->isVisible()) {
            out << QStringLiteral("curve title=%1 rect=%2")
                       .arg(Quoted(curve->windowTitle()), RectText(GlobalRect(curve)));
        }
    }
}

// The one-line boxes a user types into, with their text, in one window.
void DescribeEdits(const QWidget* window, QStringList& out) {
    // The table's in-place editor is left out here; its text is already reported on its table's
    // line.
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        // A dialog is the frame's child object but a window of its own.
        if (!edit->isVisible() || edit->window() != window ||
            qobject_cast<const InPlaceEditWidget*>(edit) != nullptr) {
            continue;
        }
        out << QStringLiteral("edit window=%1 text=%2 enabled=%3 readonly=%4 focus=%5 rect=%6")
                   .arg(Quoted(window->windowTitle()), Quoted(edit->text()))
                   .arg(edit->isEnabled() ? 1 : 0)
                   .arg(edit->isReadOnly() ? 1 : 0)
                   .arg(edit->hasFocus() ? 1 : 0)
                   .arg(RectText(GlobalRect(edit)));
    }
}

// Item views of a dialog, with the places of their first rows' cells.
void DescribeItemViews(const QWidget* window, QStringList& out) {
    // Views without a model are skipped, since there are no rows to read.
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || view->window() != window || view->model() == nullptr) {
            continue;
        }
        const QAbstractItemModel* model = view->model();
        out << QStringLiteral("view window=%1 rows=%2 rect=%3")
                   .arg(Quoted(window->windowTitle()))
                   .arg(model->rowCount())
                   .arg(RectText(GlobalRect(view)));
        // At most the first three rows are listed, each with every column; for example, a 10-row,
        // 2-column model gives one view line and six viewcell lines.
        for (int row = 0; row < std::min(model->rowCount(), 3); ++row) {
            for (int col = 0; col < model->columnCount(); ++col) {
                const QModelIndex index = model->index(row, col);
                // visualRect is in viewport coordinates, so it is mapped through the viewport, not
                // the view, to reach the screen.
                const QRect r = view->visualRect(index);
                out << QStringLiteral("viewcell row=%1 col=%2 text=%3 rect=%4")
                           .arg(row)
                           .arg(col)
                           .arg(Quoted(index.data().toString()))
                           .arg(RectText(
                               QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size())));
            }
        }
    }
}

// Builds the full snapshot: the process id, the focus widget if there is one, and then, for each
// visible top-level window, one window line followed by lines that depend on the window's kind.
QString StateAnswer() {
    QStringList out;
    out << QStringLiteral("pid %1").arg(QCoreApplication::applicationPid());
    if (const QWidget* focus = QApplication::focusWidget()) {
        out << QStringLiteral("focus class=%1 window=%2 rect=%3")
                   .arg(QString::fromLatin1(focus->metaObject()->className()),
                        Quoted(focus->window()->windowTitle()), RectText(GlobalRect(focus)));
    }
    // Fetched once, so that each window can be compared with it to mark the modal one.
    const QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        out << QStringLiteral("window class=%1 title=%2 modal=%3 active=%4 rect=%5 xid=%6")
                   .arg(QString::fromLatin1(top->metaObject()->className()),
                        Quoted(top->windowTitle()))
                   .arg(top == modal ? 1 : 0)
                   .arg(top->isActiveWindow() ? 1 : 0)
                   .arg(RectText(top->frameGeometry()))
                   .arg(top->internalWinId());
        // QMessageBox derives from QDialog, so it must be tested before the dialog branch; a box
        // reports its text and buttons but no edits or views.
        if (const auto* box = qobject_cast<const QMessageBox*>(top)) {
            out << QStringLiteral("box title=%1 text=%2")
                       .arg(Quoted(box->windowTitle()), Quoted(box->text()));
            DescribeButtons(box, out);
        } else if (const auto* menu = qobject_cast<const QMenu*>(top)) {
            DescribeMenu(menu, out);
        } else if (const auto* frame = qobject_cast<const QMainWindow*>(top)) {
            DescribeMainWindow(frame, out);
            DescribeEdits(top, out);
        } else if (qobject_cast<const QDialog*>(top) != nullptr) {
            DescribeButtons(top, out);
            DescribeEdits(top, out);
            DescribeItemViews(top, out);
        }
    }
    // The answer ends in a newline, just as every error answer does.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Answers with the cell's screen rect and its text. Row and column go through toInt, which gives 0
// for a word that is not a number, so a non-numeric row or column asks about row or column 0.
QString CellAnswer(const QStringList& words) {
    // cell TITLE ROW COL; the title may not hold blanks.
    if (words.size() != 4) {
        return QStringLiteral("error usage: cell TITLE ROW COL\n");
    }
    GridWidget* grid = TableNamed(words[1]);
    if (grid == nullptr || grid->Grid() == nullptr) {
        return QStringLiteral("error no table %1\n").arg(Quoted(words[1]));
    }
    Rect r;
    // The cell rect comes back in the viewport's coordinates and is mapped to the screen below; a
    // failed lookup gives an error line.
    if (!grid->Grid()->GetCellRect(words[2].toInt(), words[3].toInt(), &r)) {
        return QStringLiteral("error no such cell\n");
    }
    const QPoint origin = grid->viewport()->mapToGlobal(QPoint(r.left, r.top));
    const std::string text = grid->Grid()->GetItemText(words[2].toInt(), words[3].toInt());
    return QStringLiteral("cell rect=%1 text=%2\n")
        .arg(RectText(QRect(origin, QSize(r.Width(), r.Height()))),
             Quoted(QString::fromStdString(text)));
}

} // namespace

// Installs a probe only when the environment variable names a folder that exists. The probe's
// parent is the application object, so it lives as long as the application and needs no other
// owner.
void GuiProbe::InstallFromEnvironment() {
    const QString folder = qEnvironmentVariable(kGuiProbeVariable);
    if (!folder.isEmpty() && QDir(folder).exists()) {
        new GuiProbe(folder);
    }
}

GuiProbe::GuiProbe(const QString& folder) : QObject(qApp), m_folder(folder) {
    // A timer, so that questions are answered inside modal loops too.
    m_timer = new QTimer(this);
    // Every 40 ms the folder is checked for a request; a tick with no request costs only one
    // failed open.
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, &GuiProbe::Poll);
    m_timer->start();
}

QString GuiProbe::Answer(const QString& question) {
    // The question is split on spaces with empty parts dropped, so extra blanks do not matter; an
    // empty or blank question gets the state answer, just like "state".
    const QStringList words = question.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0] == QLatin1String("state")) {
        return StateAnswer();
    }
    if (words[0] == QLatin1String("cell")) {
        return CellAnswer(words);
    }
    return QStringLiteral("error unknown question\n");
}

// The request file is read whole and removed before the answer is built, so each question is
// answered once.
void GuiProbe::Poll() {
    QFile request(m_folder + QStringLiteral("/request"));
    // A missing request file, or one that cannot be opened, means there is nothing to do this
    // tick.
    if (!request.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString question = QString::fromUtf8(request.readAll());
    request.close();
    request.remove();
    // QSaveFile writes to a temporary file and only replaces the reply on commit, so a reader
    // never sees a partial reply; if opening fails, the question is dropped without a reply.
    QSaveFile reply(m_folder + QStringLiteral("/reply"));
    if (reply.open(QIODevice::WriteOnly)) {
        reply.write(Answer(question).toUtf8());
        reply.commit();
    }
}

} // namespace kpx
