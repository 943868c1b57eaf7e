// The calibration-table dialog's controls, their exchange and the handlers they call.
#include "calibration/qt/calib_tool_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calibration/calib_texts.h"
#include "calibration/qt/calib_cell_edit.h"
#include "platform/dc_types.h"
#include "platform/qt/qt_data_exchange.h"
#include "platform/qt/qt_font_cache.h"

namespace kpx {

namespace {

// Font height and fixed sizes passed to Qt for the list and the four fields.
constexpr int kListFontHeight = 15;
constexpr int kFieldWidth = 110;
constexpr int kListWidth = 330;
constexpr int kListHeight = 330;

QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// The list's font: "宋体", height 15, normal weight.
QFont ListFont() {
    LogFont lf;
    lf.height = kListFontHeight;
    lf.weight = FW_NORMAL;
    lf.faceName = "宋体";
    // QtFontFor turns the LogFont into a QFont.
    return QtFontFor(lf, kListFontHeight, 0, 96)->font;
}

} // namespace

// Every control gets this dialog, or one of its boxes, as its Qt parent, so each is deleted with
// the dialog. m_state exists before any widget, and OnInitDialog at the end shows its starting
// state.
CLvDingToolDlg::CLvDingToolDlg(const std::string& folder, Prompt& prompt, FileDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), m_state(folder, prompt, dialogs), m_prompt(prompt) {
    setWindowTitle(QString::fromUtf8(kCalibDialogTitle));

    auto* typeBox = new QGroupBox(this);
    auto* typeRow = new QHBoxLayout(typeBox);
    auto* typeGroup = new QButtonGroup(this);
    auto* sourceBox = new QGroupBox(this);
    auto* sourceRow = new QVBoxLayout(sourceBox);
    auto* sourceGroup = new QButtonGroup(this);
    const char* typeTexts[] = {kCalibTypeDisplacement, kCalibTypeJack};
    const char* sourceTexts[] = {kCalibSourceNew, kCalibSourceOpen};
    for (int i = 0; i < 2; ++i) {
        m_type[i] = new QRadioButton(QString::fromUtf8(typeTexts[i]), typeBox);
        typeGroup->addButton(m_type[i], i);
        typeRow->addWidget(m_type[i]);
        m_source[i] = new QRadioButton(QString::fromUtf8(sourceTexts[i]), sourceBox);
        sourceGroup->addButton(m_source[i], i);
        sourceRow->addWidget(m_source[i]);
        // Each click goes through Run, which reads all controls first, so OnTableType and
        // OnTableSource find the newly checked radio in Fields().
        connect(m_type[i], &QRadioButton::clicked, this,
                [this] { Run([this] { OnTableType(); }); });
        connect(m_source[i], &QRadioButton::clicked, this,
                [this] { Run([this] { OnTableSource(); }); });
    }

    m_number = new QLineEdit(this);
    m_date = new QLineEdit(this);
    m_range = new QLineEdit(this);
    m_interval = new QLineEdit(this);
    for (QLineEdit* edit : {m_number, m_date, m_range, m_interval})
        edit->setFixedWidth(kFieldWidth);
    m_rangeLabel = new QLabel(this);
    m_intervalLabel = new QLabel(this);
    auto* fieldBox = new QGroupBox(this);
    auto* fields = new QGridLayout(fieldBox);
    fields->addWidget(new QLabel(QString::fromUtf8(kCalibNumberLabel), fieldBox), 0, 0);
    fields->addWidget(m_number, 0, 1);
    fields->addWidget(new QLabel(QString::fromUtf8(kCalibDateLabel), fieldBox), 1, 0);
    fields->addWidget(m_date, 1, 1);
    fields->addWidget(m_rangeLabel, 2, 0);
    fields->addWidget(m_range, 2, 1);
    fields->addWidget(m_intervalLabel, 3, 0);
    fields->addWidget(m_interval, 3, 1);
    m_newEntries = new QPushButton(QString::fromUtf8(kCalibNewEntries), fieldBox);
    // Not auto-default, so Enter presses the default OK button rather than making rows.
    m_newEntries->setAutoDefault(false);
    fields->addWidget(m_newEntries, 4, 1, Qt::AlignRight);
    connect(m_newEntries, &QPushButton::clicked, this, [this] { Run([this] { OnNewEntries(); }); });

    m_list = new QTableWidget(this);
    m_list->setColumnCount(3);
    m_list->setFont(ListFont());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editing is off. Cells change only through m_cellEdit, opened by a double click
    // or F2, and pass CalibToolState's checks.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    // Tab goes on to the next control, as from a list of the system's.
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    // Row height is the list font's height plus 4.
    m_list->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_list->font()).height() + 4);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->setMinimumSize(kListWidth, kListHeight);
    // The filter exists to catch F2 on the list; see eventFilter.
    m_list->installEventFilter(this);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CLvDingToolDlg::OnDblclkList);
    // After a column is resized, the open editor is placed over its cell again.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionResized, this,
            &CLvDingToolDlg::PlaceCellEdit);

    // A child of the viewport, so the rectangle from visualItemRect, given in viewport
    // coordinates, can be used as its geometry directly.
    m_cellEdit = new CalibCellEdit(m_list->viewport());
    m_cellEdit->setFont(m_list->font());
    m_cellEdit->hide();
    connect(m_cellEdit, &CalibCellEdit::commitRequested, this,
            &CLvDingToolDlg::OnKillfocusCellEdit);
    connect(m_cellEdit, &CalibCellEdit::cancelRequested, this, &CLvDingToolDlg::OnCancelCellEdit);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CLvDingToolDlg::OnOK);
    // Cancel rejects without any question, so unsaved changes are dropped.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(sourceBox);
    left->addWidget(fieldBox);
    left->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addLayout(body, 1);
    page->addLayout(buttons);

    OnInitDialog();
}

QLineEdit* CLvDingToolDlg::CellEdit() const {
    return m_cellEdit;
}

// True reads the controls into Fields(), false writes Fields() to them. When a read fails, callers
// stop.
bool CLvDingToolDlg::UpdateData(bool saveAndValidate) {
    return kpx::UpdateData(saveAndValidate, m_prompt, m_exchange,
                           [this](DataExchange& dx) { DoDataExchange(dx); });
}

// Both directions use this one list, so a control added here is read and written alike.
void CLvDingToolDlg::DoDataExchange(DataExchange& dx) {
    CalibFields& f = m_state.Fields();
    dx.Radio({m_type[0], m_type[1]}, f.tableType);
    dx.Radio({m_source[0], m_source[1]}, f.tableSource);
    dx.Text(m_number, f.number);
    dx.Text(m_date, f.date);
    dx.Text(m_range, f.maxRange);
    dx.Text(m_interval, f.interval);
}

void CLvDingToolDlg::OnInitDialog() {
    ShowState();
}

// Every radio and New Entries click comes through here. The controls are read, the handler acts on
// CalibToolState, the whole state is shown again, and then the focus goes to any refused field.
template <typename Handler> void CLvDingToolDlg::Run(Handler handler) {
    // Without this, a handler could run in the middle of ShowState and read controls that are only
    // half written.
    if (m_exchange.IsExchanging())
        return; // a radio set while the controls are written
    if (!UpdateData(true))
        return;
    handler();
    ShowState();
    FocusRefusedField();
}

// CalibField values 0 to 3 index the four edits in file order, and kCalibFieldNone leaves the
// focus alone. selectAll lets the refused text be typed over at once.
void CLvDingToolDlg::FocusRefusedField() {
    QLineEdit* const fields[] = {m_number, m_date, m_range, m_interval};
    const CalibField field = m_state.RefusedField();
    if (field == kCalibFieldNone)
        return;
    QLineEdit* edit = fields[field];
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// The list is refilled only when RowsRevision has changed. A committed cell is redrawn by ShowRow
// instead, with no refill.
void CLvDingToolDlg::ShowState() {
    UpdateData(false);
    const ExchangeGuard guard(m_exchange);
    m_rangeLabel->setText(ToQt(m_state.RangeLabel()));
    m_intervalLabel->setText(ToQt(m_state.IntervalLabel()));
    m_newEntries->setVisible(m_state.NewEntriesShown());
    QStringList titles;
    for (int c = 0; c < 3; ++c)
        titles << ToQt(m_state.ColumnTitle(c));
    m_list->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < 3; ++c)
        m_list->horizontalHeader()->resizeSection(c, m_state.ColumnWidth(c));
    if (m_shownRevision != m_state.RowsRevision())
        FillRows();
    // Hides the editor whenever the state has no edit, for example after SetRows or a type change
    // has dropped it.
    if (!m_state.IsEditing())
        m_cellEdit->hide();
}

// The revision is recorded first. clearContents deletes the items, so ShowRow makes new ones for
// every row.
void CLvDingToolDlg::FillRows() {
    m_shownRevision = m_state.RowsRevision();
    const int count = int(m_state.Rows().size());
    m_list->clearContents();
    m_list->setRowCount(count);
    for (int r = 0; r < count; ++r)
        ShowRow(r);
}

// Column 0 shows the row number counted from 1. Items are made, centred, on first use and reused
// after that, as when one committed row is redrawn.
void CLvDingToolDlg::ShowRow(int row) {
    const CalibRow& data = m_state.Rows()[std::size_t(row)];
    const QString texts[] = {QString::number(row + 1), ToQt(data.column1), ToQt(data.column2)};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* item = m_list->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
}

// An open edit is committed first, and its result is ignored, so that cell is redrawn before
// another opens. A failed read, or a cell the state refuses, just redraws the state.
void CLvDingToolDlg::OnDblclkList(int row, int column) {
    if (m_state.IsEditing())
        OnKillfocusCellEdit();
    if (!UpdateData(true) || !m_state.OnDblclkList(row, column)) {
        ShowState();
        return;
    }
    const std::string& text = column == 1 ? m_state.Rows()[std::size_t(row)].column1
                                          : m_state.Rows()[std::size_t(row)].column2;
    const QString shown = ToQt(text);
    // A longer text read from a file stays whole; typing stops at the limit.
    m_cellEdit->setMaxLength(std::max<int>(kCalibCellEditLimit, int(shown.size())));
    m_cellEdit->setText(shown);
    // Scrolled into view before PlaceCellEdit reads the cell's rectangle, so the editor covers the
    // visible cell.
    m_list->scrollToItem(m_list->item(row, column));
    PlaceCellEdit();
    m_cellEdit->show();
    m_cellEdit->setFocus(Qt::OtherFocusReason);
    // Opens with nothing selected and the cursor after the last character.
    m_cellEdit->deselect();
    m_cellEdit->setCursorPosition(int(shown.size()));
}

void CLvDingToolDlg::PlaceCellEdit() {
    if (!m_state.IsEditing())
        return;
    // Does nothing when no item is at the edit cell.
    QTableWidgetItem* item = m_list->item(m_state.EditRow(), m_state.EditColumn());
    if (item)
        m_cellEdit->setGeometry(m_list->visualItemRect(item));
}

bool CLvDingToolDlg::OnKillfocusCellEdit() {
    if (!m_state.IsEditing()) {
        m_cellEdit->hide();
        return true;
    }
    // Saved before the call, because the state ends the edit either way and EditRow is -1
    // afterwards.
    const int row = m_state.EditRow();
    const bool taken = m_state.OnKillfocusCellEdit(m_cellEdit->text().toStdString());
    // The focus goes to the list only if the editor holds it, so a commit caused by a click
    // elsewhere leaves the focus there. The row is redrawn whether the text was taken or refused.
    if (m_cellEdit->hasFocus())
        m_list->setFocus(Qt::OtherFocusReason);
    m_cellEdit->hide();
    ShowRow(row);
    return taken;
}

void CLvDingToolDlg::OnCancelCellEdit() {
    // Esc drops the edit and leaves the cell as it was, so no redraw is needed.
    m_state.CancelCellEdit();
    m_list->setFocus(Qt::OtherFocusReason);
    m_cellEdit->hide();
}

bool CLvDingToolDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        const QModelIndex current = m_list->currentIndex();
        // F2 opens the editor on the current row: in column 2 if that is current, otherwise column
        // 1, column 0 included. The key is consumed even when there is no current cell.
        if (current.isValid())
            OnDblclkList(current.row(), current.column() == 2 ? 2 : 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CLvDingToolDlg::OnNewEntries() {
    m_state.OnNewEntries();
}

void CLvDingToolDlg::OnTableType() {
    m_state.OnTableType();
}

void CLvDingToolDlg::OnTableSource() {
    m_state.OnTableSource();
}

void CLvDingToolDlg::OnOK() {
    // A refused cell is for the user to see before anything is saved.
    if (m_state.IsEditing() && !OnKillfocusCellEdit())
        return;
    if (!UpdateData(true))
        return;
    // Fields are read only after the cell is committed. A false result keeps the dialog open, with
    // the focus on any field the save refused.
    const bool close = m_state.OnOK();
    ShowState();
    if (close)
        QDialog::accept();
    else
        FocusRefusedField();
}

} // namespace kpx
