// The open dialog with preview on a folder of real files: status, panels, the switch and OK.
#include "record/qt/preview_file_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/prompt.h"
#include "platform/recording_dc.h"
#include "platform/sys_colors.h"
#include "record/file_writer.h"
#include "record/open_command.h"
#include "record/qt/file_info_wnd.h"
#include "record/qt/file_preview_wnd.h"
#include "record/qt/panel_frame.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"

#include "tests/record/file_fixtures.h"
#include "tests/support/example_files.h"

namespace kpx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The filter uses the pipe-separated form: a description with ';'-separated patterns, "|" between
// parts and "||" at the end. The dialog is expected to show it as one name filter with the
// semicolons turned into spaces.
constexpr char kFilter[] =
    "QZ静载分析文件，测试文件 (*.KPX;*.RWB;*.KPX2;*.RWB2)|*.KPX;*.RWB;*.KPX2;*.RWB2||";

// ---- Files ----------------------------------------------------------------------------------

using fixture::Put;
using fixture::PutText;
using test::ExampleAnalysisFile;
using test::ExampleGrades;
using test::ExampleHeader;

// This is the example test file with an int32 of 1 written at byte 256. The dialog gives it status
// 3, loads it, and shows a Text thumbnail instead of a curve.
Bytes UnfinishedTestFile() {
    Bytes b = test::ExampleTestFile();
    Put<std::int32_t>(b, 256, 1);
    return b;
}

// 2000 zero bytes with a text marker, a double and an int32 at fixed offsets. The dialog rates it
// status 1 and loads nothing.
Bytes NewerFile() {
    Bytes b(2000, 0);
    PutText(b, 0, "MROVA");
    Put(b, 10, 2013.0918);
    Put<std::int32_t>(b, 18, 2);
    return b;
}

// 1428 bytes holding only a text marker. With the preview on it gets status 0 and oldFile 1, a
// Text info panel and a cross picture.
Bytes OldInstrumentFile() {
    Bytes b(1428, 0);
    PutText(b, 0, "hobvex");
    return b;
}

// ---- Pictures -------------------------------------------------------------------------------

QImage Picture(QWidget* panel) {
    // grab() paints the widget border included. Converting to RGB32 makes every pixel() comparison
    // work on the same format.
    return panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Shrinking by kPanelBorder on each side gives the panel's client area in image coordinates, the
// frame for the panels' own client points.
QRect ClientOf(const QImage& image) {
    return QRect(0, 0, image.width(), image.height())
        .adjusted(kPanelBorder, kPanelBorder, -kPanelBorder, -kPanelBorder);
}

// Only the red, green and blue parts are compared with the system button-face colour, so alpha is
// ignored.
bool IsFace(QRgb c) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return qRed(c) == GetRValue(face) && qGreen(c) == GetGValue(face) &&
           qBlue(c) == GetBValue(face);
}

// Black lines and dark text fall under the grey threshold of 100. The face colour is meant to stay
// above it.
bool IsDark(QRgb c) {
    return qGray(c) < 100;
}

// Counts every pixel that is not the face colour. QRect's bottom and right are inclusive, so the
// whole area is scanned, and a blank panel gives 0.
int Ink(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsFace(image.pixel(x, y)) ? 0 : 1;
    return n;
}

// A dark pixel within radius of a client point.
bool DarkNear(const QImage& image, Point p, int radius = 2) {
    // Scans a (2r+1)×(2r+1) square; radius 0 tests the point alone. Client points are shifted by
    // kPanelBorder into image coordinates, and pixels outside the image are skipped.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = p.x + kPanelBorder + dx, y = p.y + kPanelBorder + dy;
            if (image.valid(x, y) && IsDark(image.pixel(x, y)))
                return true;
        }
    return false;
}

// The empty preview: both diagonals pass the middle, nothing else is drawn.
void ExpectCross(QWidget* panel) {
    const QImage image = Picture(panel);
    const QRect c = ClientOf(image);
    const int w = c.width(), h = c.height();
    // The centre and the two quarter points lie on the diagonals; radius 1 absorbs integer
    // rounding. (w/2, h/4) lies on neither: for a 200×90 client both diagonals cross x=100 at
    // y=45, about 23 pixels from (100,22). A dark pixel there means something besides the cross
    // was drawn.
    EXPECT_TRUE(DarkNear(image, {w / 2, h / 2}, 1));
    EXPECT_TRUE(DarkNear(image, {w / 4, h / 4}, 1));
    EXPECT_TRUE(DarkNear(image, {3 * w / 4, h / 4}, 1));
    EXPECT_FALSE(DarkNear(image, {w / 2, h / 4}, 2));
}

// Ink in every line's slice of the info panel, and in the upper part for a text block.
void ExpectInfoInk(QWidget* panel, const InfoPanel& info) {
    const QImage image = Picture(panel);
    const QRect c = ClientOf(image);
    const Rect client{0, 0, c.width(), c.height()};
    // Each line's slice, as laid out by InfoLineRect, needs more than 20 non-face pixels, so a
    // missing or blank line fails. A text block is only checked as a whole.
    if (info.kind == InfoPanel::Kind::Lines) {
        for (int i = 0; i < static_cast<int>(info.lines.size()); ++i) {
            const Rect s = InfoLineRect(client, i, info.slices);
            EXPECT_GT(Ink(image, QRect(c.left(), c.top() + s.top, c.width(), s.Height())), 20)
                << "line " << i;
        }
    } else {
        EXPECT_GT(Ink(image, c), 100);
    }
}

// Counts the paint events a panel receives, to see that a change redraws it.
class PaintCounter : public QObject {
public:
    // The filter only observes the widget's events. The counter must be created before the paints
    // it is meant to see.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // The paints since the last call, after the pending updates were run.
    int Take() {
        // processEvents runs the pending update() calls so their paints are counted. std::exchange
        // returns the count and resets it to 0, so each call covers only the time since the
        // previous call.
        QCoreApplication::processEvents();
        return std::exchange(m_count, 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_count += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the paint on, so the panel still draws.
        return false;
    }

private:
    int m_count = 0;
};

// ---- The dialog -----------------------------------------------------------------------------

class PreviewDialogTest : public ::testing::Test {
protected:
    // One file is written for each case of the selection test, all inside a temporary folder that
    // the fixture removes.
    void SetUp() override {
        test::EnsurePaintingApp();
        ASSERT_TRUE(dir.isValid());
        kind3 = Store("kind3.KPX", ExampleAnalysisFile(3, 1));
        kind2 = Store("uplift.KPX2", ExampleAnalysisFile(2, 2));
        newer = Store("newer.KPX", NewerFile());
        old = Store("old.RWB", OldInstrumentFile());
        garbage = Store("garbage.KPX", Bytes(500, 'x'));
        unfinished = Store("unfinished.RWB", UnfinishedTestFile());
        options.title = "打开";
        options.filter = kFilter;
        options.initialFolder = dir.path().toStdString();
        options.fileMustExist = true;
    }

    // QFile closes and flushes when it leaves scope, before any test reads the file. The returned
    // name is dir.filePath(name), the same full path that loadedPath is compared with.
    QString Store(const QString& name, const Bytes& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }

    // Makes path the current file of the visible list, as a click does.
    static void Choose(CPreviewFileDlg& dlg, const QString& path) {
        // The file list is a stacked widget whose current page holds the view. The view shows a
        // proxy over QFileSystemModel, so the source index has to be mapped through the proxy. A
        // failed ASSERT here only leaves this helper.
        auto* stack = qobject_cast<QStackedWidget*>(dlg.FileList());
        ASSERT_NE(stack, nullptr);
        auto* view = stack->currentWidget()->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
        ASSERT_NE(proxy, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        ASSERT_NE(model, nullptr);
        const QModelIndex index = proxy->mapFromSource(model->index(path));
        ASSERT_TRUE(index.isValid());
        // Setting the current index emits the same selection signals the dialog follows on a
        // click.
        view->setCurrentIndex(index);
    }

    // The dialog's own Open button.
    static void PressOpen(CPreviewFileDlg& dlg) {
        auto* box = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        QPushButton* open = box->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // The enabled check comes first because a click on a disabled button is ignored and the
        // dialog would never be accepted.
        ASSERT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
    }

    // Both edges are mapped into dialog coordinates so they can be compared directly: the picture
    // panel must end where the list ends.
    static int PictureRightEdge(CPreviewFileDlg& dlg) {
        QWidget* p = dlg.PictureWnd();
        return p->mapTo(&dlg, QPoint(p->width(), 0)).x();
    }
    static int ListRightEdge(CPreviewFileDlg& dlg) {
        QWidget* list = dlg.FileList();
        return list->mapTo(&dlg, QPoint(list->width(), 0)).x();
    }

    QTemporaryDir dir;
    QString kind3, kind2, newer, old, garbage, unfinished;
    FileDialogOptions options;
};

TEST_F(PreviewDialogTest, OpensWithTheCallersSettingsAndThePreviewBelowTheList) {
    CPreviewFileDlg dlg(options);
    EXPECT_EQ(dlg.windowTitle(), "打开");
    EXPECT_EQ(dlg.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dlg.nameFilters(),
              QStringList{"QZ静载分析文件，测试文件 (*.KPX *.RWB *.KPX2 *.RWB2)"});
    EXPECT_EQ(QDir(dlg.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(dlg.PreviewCheckBox()->text(), " 预览");
    EXPECT_TRUE(dlg.PreviewCheckBox()->isChecked());
    EXPECT_TRUE(dlg.IsPreviewOn());
    // Nothing has been read yet, so the status starts at -1.
    EXPECT_EQ(dlg.Status(), -1);
    EXPECT_EQ(dlg.InfoWnd()->GetDlgCtrlID(), 105);
    EXPECT_EQ(dlg.PictureWnd()->GetDlgCtrlID(), 106);

    dlg.show();
    QCoreApplication::processEvents();
    const QWidget* list = dlg.FileList();
    const int listBottom = list->mapTo(&dlg, QPoint(0, list->height())).y();
    // Both panels start at or below the list's bottom edge.
    EXPECT_GE(dlg.InfoWnd()->mapTo(&dlg, QPoint(0, 0)).y(), listBottom);
    EXPECT_GE(dlg.PictureWnd()->mapTo(&dlg, QPoint(0, 0)).y(), listBottom);
    EXPECT_EQ(PictureRightEdge(dlg), ListRightEdge(dlg));
    EXPECT_GT(dlg.PictureWnd()->width(), 100);

    // Nothing is chosen yet, so nothing is said: both panels show the empty preview.
    EXPECT_EQ(BuildInfoPanel(dlg.State()).kind, InfoPanel::Kind::Cross);
    ExpectCross(dlg.InfoWnd());
    ExpectCross(dlg.PictureWnd());

    // Growing by 180 and then shrinking by 120: the picture panel's width follows the dialog's
    // width one for one, and its right edge stays on the list's.
    for (const int grow : {180, -120}) {
        const int before = dlg.PictureWnd()->width();
        dlg.resize(dlg.width() + grow, dlg.height() + 20);
        QCoreApplication::processEvents();
        EXPECT_EQ(PictureRightEdge(dlg), ListRightEdge(dlg)) << grow;
        EXPECT_EQ(dlg.PictureWnd()->width(), before + grow);
    }
}

TEST_F(PreviewDialogTest, SelectingEachFileUpdatesTheStatusAndThePanels) {
    CPreviewFileDlg dlg(options);
    dlg.show();
    PaintCounter infoPaints(dlg.InfoWnd()), picturePaints(dlg.PictureWnd());
    QCoreApplication::processEvents();

    struct Case {
        QString path;
        int status;
        bool loaded, raw;
        InfoPanel::Kind info;
        std::string infoText; // the last line, or the text block
        Thumbnail::Kind picture;
    };
    // Each case lists the expected status, the loaded and raw-records flags, the info panel kind
    // with its last line or text block, and the thumbnail kind.
    const std::vector<Case> cases = {
        {kind3, 5, true, true, InfoPanel::Kind::Lines, " 包含原始记录：是", Thumbnail::Kind::Curve},
        {kind2, 5, true, false, InfoPanel::Kind::Lines, " 包含原始记录：否",
         Thumbnail::Kind::Curve},
        {newer, 1, false, false, InfoPanel::Kind::Text,
         "\n\n\n 该文件为高版本所创建文件\n 无法打开 ！", Thumbnail::Kind::Cross},
        {old, 0, false, false, InfoPanel::Kind::Text,
         "\n\n\n   老版本RWB文件\n 无法预览详细数据 ！", Thumbnail::Kind::Cross},
        {garbage, -1, false, false, InfoPanel::Kind::Text,
         "\n\n\n   该文件不是QZ静载文件\n 无法打开 ！", Thumbnail::Kind::Cross},
        {unfinished, 3, true, false, InfoPanel::Kind::Lines, " 原始数据个数：3",
         Thumbnail::Kind::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Draining the counters first drops earlier paints, so what is counted after Choose
        // belongs to this selection.
        infoPaints.Take();
        picturePaints.Take();
        Choose(dlg, c.path);
        EXPECT_GT(infoPaints.Take(), 0);
        EXPECT_GT(picturePaints.Take(), 0);
        EXPECT_EQ(dlg.State().loadedPath, c.path.toStdString());
        EXPECT_EQ(dlg.Status(), c.status);
        EXPECT_EQ(dlg.IsLoaded(), c.loaded);
        EXPECT_EQ(dlg.HasRawRecords(), c.raw);
        EXPECT_EQ(dlg.GetInstrumentNo(), "");

        const InfoPanel info = BuildInfoPanel(dlg.State());
        ASSERT_EQ(info.kind, c.info);
        if (info.kind == InfoPanel::Kind::Lines) {
            EXPECT_EQ(info.lines.front(), " 工地：工地一");
            EXPECT_EQ(info.lines.back(), c.infoText);
        } else {
            EXPECT_EQ(info.text, c.infoText);
        }
        ExpectInfoInk(dlg.InfoWnd(), info);

        const QImage picture = Picture(dlg.PictureWnd());
        const QRect client = ClientOf(picture);
        // The thumbnail is rebuilt for the client size of the grabbed image, so its points match
        // the drawn pixels one for one.
        const Thumbnail t = BuildThumbnail(dlg.State(), {0, 0, client.width(), client.height()});
        ASSERT_EQ(t.kind, c.picture);
        if (t.kind == Thumbnail::Kind::Cross) {
            ExpectCross(dlg.PictureWnd());
        } else if (t.kind == Thumbnail::Kind::Text) {
            EXPECT_EQ(t.text, "\n\n\n   该文件试验未结束  ！");
            EXPECT_GT(Ink(picture, client), 100);
        } else {
            // The axes, every grade's point, and nothing far from them.
            EXPECT_TRUE(DarkNear(picture, t.origin, 0));
            // Checks a pixel one short of the load axis end, and the settlement axis halfway
            // between the origin and its end.
            EXPECT_TRUE(DarkNear(picture, {t.loadAxisEnd.x - 1, t.loadAxisEnd.y}, 0));
            EXPECT_TRUE(
                DarkNear(picture, {t.settleAxisEnd.x, (t.origin.y + t.settleAxisEnd.y) / 2}, 0));
            // The example grades give six points. Each must have a dark pixel within the default
            // radius of 2.
            ASSERT_EQ(t.points.size(), 6u);
            for (const Point p : t.points)
                EXPECT_TRUE(DarkNear(picture, p)) << p.x << "," << p.y;
            EXPECT_GT(Ink(picture, client), 100);
        }
        if (c.path == kind3)
            test::SaveScreenshot(dlg, "preview_file_dialog.png");
    }

    // A compression test falls from the top-left corner, an uplift test rises from the
    // bottom-left: their last loading points lie on opposite halves.
    Choose(dlg, kind3);
    // Built from the panel's own size, so the points are the ones actually painted.
    const Rect client{0, 0, dlg.PictureWnd()->width() - 2 * kPanelBorder,
                      dlg.PictureWnd()->height() - 2 * kPanelBorder};
    // at(4) is the fifth point. For the compression file it lies below the middle of the client,
    // for the uplift file above it.
    const Point falling = BuildThumbnail(dlg.State(), client).points.at(4);
    Choose(dlg, kind2);
    const Point rising = BuildThumbnail(dlg.State(), client).points.at(4);
    EXPECT_GT(falling.y, client.Height() / 2);
    EXPECT_LT(rising.y, client.Height() / 2);
    EXPECT_TRUE(DarkNear(Picture(dlg.PictureWnd()), rising));
}

TEST_F(PreviewDialogTest, WithThePreviewOffOkStillGivesTheChosenFilesStatus) {
    CPreviewFileDlg dlg(options);
    // open() shows the dialog without blocking, so the test can go on driving it.
    dlg.open();
    QCoreApplication::processEvents();
    Choose(dlg, kind3);
    ASSERT_EQ(dlg.Status(), 5);

    PaintCounter infoPaints(dlg.InfoWnd()), picturePaints(dlg.PictureWnd());
    infoPaints.Take();
    picturePaints.Take();
    // Switching the preview off repaints both panels as the cross. The info panel is built as
    // Cross even though kind3 stays the loaded file.
    QTest::mouseClick(dlg.PreviewCheckBox(), Qt::LeftButton);
    EXPECT_GT(infoPaints.Take(), 0);
    EXPECT_GT(picturePaints.Take(), 0);
    EXPECT_FALSE(dlg.IsPreviewOn());
    EXPECT_FALSE(dlg.PreviewCheckBox()->isChecked());
    EXPECT_EQ(BuildInfoPanel(dlg.State()).kind, InfoPanel::Kind::Cross);
    ExpectCross(dlg.InfoWnd());
    ExpectCross(dlg.PictureWnd());

    // Chosen while the preview is off: nothing is read until OK.
    Choose(dlg, newer);
    EXPECT_EQ(dlg.State().loadedPath, kind3.toStdString());
    EXPECT_EQ(dlg.Status(), 5);

    // OK reads the chosen file even with the preview off, which is why the status moves from 5 to
    // 1.
    PressOpen(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetPathName(), newer.toStdString());
    EXPECT_EQ(dlg.Status(), 1);

    // File > Open then refuses it.
    ScriptedPrompt prompt;
    int opens = 0;
    // The comma operator counts the call and returns true. With status 1 the count must stay 0.
    EXPECT_FALSE(OpenPreviewedFile(dlg.Status(), dlg.GetPathName(), prompt,
                                   [&](const std::string&) { return ++opens, true; }));
    EXPECT_EQ(opens, 0);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "该文件为高版本所创建文件, 无法打开 ！");
}

// With the preview off, choosing a file reads nothing and loadedPath stays empty. Switching it
// back on loads the current selection at once.
TEST_F(PreviewDialogTest, SwitchingThePreviewBackOnLoadsTheCurrentSelection) {
    CPreviewFileDlg dlg(options);
    dlg.show();
    QCoreApplication::processEvents();
    QTest::mouseClick(dlg.PreviewCheckBox(), Qt::LeftButton);
    ASSERT_FALSE(dlg.IsPreviewOn());
    Choose(dlg, old);
    EXPECT_EQ(dlg.State().loadedPath, "");

    QTest::mouseClick(dlg.PreviewCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(dlg.IsPreviewOn());
    EXPECT_TRUE(dlg.PreviewCheckBox()->isChecked());
    EXPECT_EQ(dlg.State().loadedPath, old.toStdString());
    EXPECT_EQ(dlg.State().oldFile, 1);
    EXPECT_EQ(dlg.Status(), 0);
    ExpectInfoInk(dlg.InfoWnd(), BuildInfoPanel(dlg.State()));

    // OK on the file already loaded keeps its status; File > Open opens it unchecked.
    PressOpen(dlg);
    EXPECT_EQ(dlg.Status(), 0);
    ScriptedPrompt prompt;
    std::vector<std::string> opened;
    // Status 0 opens without any box; the opener receives the chosen path once.
    EXPECT_TRUE(OpenPreviewedFile(dlg.Status(), dlg.GetPathName(), prompt,
                                  [&](const std::string& p) { return opened.push_back(p), true; }));
    EXPECT_EQ(opened, std::vector<std::string>{old.toStdString()});
    EXPECT_TRUE(prompt.Boxes().empty());
}

// The list speaks Chinese: dates in the Chinese short form, sizes in 字节, types after the
// extension, and every column wide enough for what it shows, header included.
TEST_F(PreviewDialogTest, FileListColumnsAreChineseAndWhole) {
    // The subfolder makes seven rows: six files and one folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("子目录"));
    CPreviewFileDlg dlg(options);
    dlg.setViewMode(QFileDialog::Detail);
    dlg.show();
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex folder = view->rootIndex();
    // The folder is read on another thread; the sizes and dates come with it.
    for (int i = 0; i < 200 && model->rowCount(folder) < 7; ++i)
        QTest::qWait(10);
    QTest::qWait(50);
    ASSERT_EQ(model->rowCount(folder), 7);

    const QStringList titles = {"名称", "大小", "类型", "修改日期"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]);

    const QRegularExpression chineseDate(
        QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{2}:\\d{2}$"));
    // Maps each name to its type and size text. An empty size is not compared exactly, though
    // files must still show one and the folder must not. Worked sizes: 2000/1024 ≈ 1.95 KiB,
    // 1428/1024 ≈ 1.39 KiB, and 500 stays in bytes with the Chinese unit.
    const std::map<QString, std::pair<QString, QString>> expected = {
        {"kind3.KPX", {"KPX 文件", ""}},
        {"uplift.KPX2", {"KPX2 文件", ""}},
        {"newer.KPX", {"KPX 文件", "1.95 KiB"}},
        {"old.RWB", {"RWB 文件", "1.39 KiB"}},
        {"garbage.KPX", {"KPX 文件", "500 字节"}},
        {"unfinished.RWB", {"RWB 文件", ""}},
        {"子目录", {"文件夹", ""}},
    };
    QHeaderView* header = view->header();
    for (int r = 0; r < model->rowCount(folder); ++r) {
        const QString name = model->index(r, 0, folder).data().toString();
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(expected.count(name), 1u);
        const auto& [type, size] = expected.at(name);
        EXPECT_EQ(model->index(r, 2, folder).data().toString(), type);
        const QString sizeText = model->index(r, 1, folder).data().toString();
        if (!size.isEmpty()) {
            EXPECT_EQ(sizeText, size);
        }
        EXPECT_EQ(sizeText.isEmpty(), type == "文件夹") << sizeText.toStdString();
        EXPECT_FALSE(sizeText.contains("bytes")) << sizeText.toStdString();
        const QString date = model->index(r, 3, folder).data().toString();
        EXPECT_TRUE(chineseDate.match(date).hasMatch()) << date.toStdString();
        for (int c = 0; c < 4; ++c) {
            const QModelIndex cell = model->index(r, c, folder);
            // Each cell's size hint must fit its column width, so no text is cut.
            EXPECT_LE(view->sizeHintForIndex(cell).width(), header->sectionSize(c))
                << "column " << c << ": " << cell.data().toString().toStdString();
        }
    }
    // Every column whole in the list, without scrolling.
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The header's own hint must fit as well. Each section must lie inside the viewport, so
        // every column is visible without horizontal scrolling.
        EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c));
        EXPECT_GE(header->sectionViewportPosition(c), 0);
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  view->viewport()->width());
    }
    test::SaveScreenshot(dlg, "preview_file_dialog_columns.png");
}

// ---- The panels' drawing calls ----------------------------------------------------------------

TEST_F(PreviewDialogTest, InfoLinesAreSingleCentredUnclippedLinesInTheInfoFont) {
    PreviewState state;
    state.LoadPreview(kind3.toStdString());
    // RecordingDc logs the drawing calls without a window. LogStateCalls adds font and
    // background-mode changes to the log.
    RecordingDc dc;
    dc.LogStateCalls(true);
    const Rect client{0, 0, 264, 147}; // seven slices of 21
    CFileInfoWnd::Paint(dc, client, state);
    std::vector<std::string> texts;
    bool font = false, transparent = false;
    for (const std::string& line : dc.Log()) {
        // rfind(prefix, 0) == 0 is a starts-with test.
        font = font || line.rfind("SelectFont Times New Roman h=14 w=0 weight=400", 0) == 0;
        transparent = transparent || line == "SetBkMode transparent";
        if (line.rfind("Text ", 0) == 0)
            texts.push_back(line);
    }
    EXPECT_TRUE(font);
    EXPECT_TRUE(transparent);
    ASSERT_EQ(texts.size(), 7u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A 14-pixel cell centred in a 21-pixel slice starts 3 pixels into it.
        const std::string at = "Text (0," + std::to_string(21 * i + 3) + ")";
        EXPECT_EQ(texts[i].rfind(at, 0), 0u) << texts[i];
        // No clip and no background field: each line is drawn whole on the transparent background.
        EXPECT_EQ(texts[i].find(" clip="), std::string::npos) << texts[i];
        EXPECT_EQ(texts[i].find(" bk="), std::string::npos) << texts[i];
    }
    // The whole 264×147 client is filled with the colour #D4D0C8.
    EXPECT_NE(std::find(dc.Log().begin(), dc.Log().end(), "Fill [0,0,264,147) #D4D0C8"),
              dc.Log().end());
}

TEST_F(PreviewDialogTest, ALongSiteNameIsCutToThePanelInWholeCharacters) {
    TEST_HEADER h = ExampleHeader(1);
    // The site name is stored in GBK in the fixed header field and is far wider than the 264-pixel
    // client.
    CopyToField(h.siteName, Utf8ToGbk("长江大桥北岸引桥第三标段桩基础静载试验检测工程项目部"));
    std::vector<RAW_RECORD> raw(2);
    std::vector<RECORD_SETTINGS> settings(2);
    const QString path =
        Store("long.KPX", BuildAnalysisFile(h, ExampleGrades(), 3, {raw, {}, settings}));
    PreviewState state;
    state.LoadPreview(path.toStdString());
    // The info line as built, before any cutting to the panel width.
    const std::string full = BuildInfoPanel(state).lines.at(0);

    RecordingDc dc;
    const Rect client{0, 0, 264, 147};
    CFileInfoWnd::Paint(dc, client, state);
    const std::vector<std::string> texts = dc.Texts();
    ASSERT_EQ(texts.size(), 7u);
    const std::string& drawn = texts[0];
    // What is drawn must be shorter than the full line and a prefix of it.
    ASSERT_LT(drawn.size(), full.size());
    EXPECT_EQ(full.rfind(drawn, 0), 0u) << drawn;
    // As much as fits, and not one character more.
    RecordingDc measure;
    // Measures with the same font height, weight and face the info panel uses.
    measure.SelectObject(MakeFont(kInfoFontHeight, kInfoFontWeight, kInfoFontFace));
    EXPECT_LE(measure.GetTextExtent(drawn).cx, client.Width());
    // In UTF-8 each of these ideographs takes three bytes, so +3 adds exactly one character. That
    // one character must no longer fit.
    const std::string oneMore = full.substr(0, drawn.size() + 3); // the next ideograph
    EXPECT_GT(measure.GetTextExtent(oneMore).cx, client.Width());
    // The short lines are drawn whole.
    EXPECT_EQ(texts[6], " 包含原始记录：是");
}

TEST_F(PreviewDialogTest, CurveIsOneBlackPolylineWithACircleOnEveryLaterPoint) {
    PreviewState state;
    state.LoadPreview(kind3.toStdString());
    const Rect client{0, 0, 300, 150};
    const Thumbnail t = BuildThumbnail(state, client);
    ASSERT_EQ(t.points.size(), 6u);
    RecordingDc dc;
    CFilePreviewWnd::Paint(dc, client, state);
    // Every Line and Polyline must use a solid one-pixel black pen. Only Line entries are
    // collected as the axes and the curve.
    std::vector<std::string> circles, curve;
    for (const std::string& line : dc.Log()) {
        if (line.rfind("Ellipse ", 0) == 0)
            circles.push_back(line);
        if (line.rfind("Line ", 0) == 0 || line.rfind("Polyline ", 0) == 0) {
            EXPECT_NE(line.find("pen=solid/1/#000000"), std::string::npos) << line;
        }
        if (line.rfind("Line ", 0) == 0)
            curve.push_back(line);
    }
    // Two axes, then one segment per later point.
    ASSERT_EQ(curve.size(), 2 + t.points.size() - 1);
    ASSERT_EQ(circles.size(), t.points.size() - 1);
    for (std::size_t i = 1; i < t.points.size(); ++i) {
        const Point a = t.points[i - 1], b = t.points[i];
        const std::string segment = "Line (" + std::to_string(a.x) + "," + std::to_string(a.y) +
                                    ")-(" + std::to_string(b.x) + "," + std::to_string(b.y) + ")";
        // The axes take entries 0 and 1, so the segment ending at point i is entry 1 + i.
        EXPECT_EQ(curve[1 + i].rfind(segment, 0), 0u) << curve[1 + i];
        // A 4-pixel box around the point, right and bottom exclusive: a point at (100,50) gives
        // Ellipse [98,48,102,52).
        const std::string circle = "Ellipse [" + std::to_string(b.x - 2) + "," +
                                   std::to_string(b.y - 2) + "," + std::to_string(b.x + 2) + "," +
                                   std::to_string(b.y + 2) + ")";
        EXPECT_EQ(circles[i - 1].rfind(circle, 0), 0u) << circles[i - 1];
    }
}

} // namespace
} // namespace kpx
