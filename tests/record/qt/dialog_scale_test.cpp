// The open dialog on screens of device-pixel ratio 1, 1.5 and 2, over a folder of test files
// with one chosen: grabbed, saved beside the test program as open_dialog_scale_<s>.png, and
// checked: the picture has the screen's resolution, the list's columns are whole and the
// preview panels' frame is one unbroken device pixel.
//
// A program of its own: it picks its platform's screens before its application exists.
#include "record/qt/preview_file_dialog.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys_colors.h"
#include "record/qt/file_info_wnd.h"
#include "record/qt/file_preview_wnd.h"
#include "record/qt/panel_frame.h"
#include "tests/qt_scaled_screens.h"
#include "tests/support/example_files.h"

namespace kpx {
namespace {

using Bytes = std::vector<std::uint8_t>;

QString OutputPath(const QString& name) {
    return QDir(QString::fromUtf8(KPX_TEST_OUTPUT_DIR)).filePath(name);
}

int P(double s, int x) {
    return static_cast<int>(std::lround(x * s));
}

// ---- The dialog on one screen ---------------------------------------------------------------

class DialogScale : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        test::ScaledScreensApp(OutputPath("dialog_scale_screens.json"));
        if (!test::HaveScaledScreens()) {
            GTEST_SKIP() << "the offscreen platform did not take the three screens";
        }
        ASSERT_TRUE(dir.isValid());
        chosen = Store("静载试验一.KPX", test::ExampleAnalysisFile(3, 1));
        Store("上拔试验.KPX", test::ExampleAnalysisFile(2, 2));
        Store("P-7 现场记录.RWB", test::ExampleTestFile());
        Store("P-8.RWB", test::ExampleTestFile());

        FileDialogOptions options;
        options.title = "打开";
        options.filter = "QZ静载分析文件，测试文件 (*.KPX;*.RWB)|*.KPX;*.RWB||";
        options.initialFolder = dir.path().toStdString();
        options.fileMustExist = true;
        dlg = std::make_unique<CPreviewFileDlg>(options);
        dlg->setViewMode(QFileDialog::Detail);
        QScreen* screen = test::ScreenOf(s);
        ASSERT_NE(screen, nullptr);
        dlg->setScreen(screen);
        dlg->move(screen->geometry().topLeft() + QPoint(40, 30));
        dlg->show();
        view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The folder is read on another thread.
        QAbstractItemModel* model = view->model();
        for (int i = 0; i < 300 && model->rowCount(view->rootIndex()) < 4; ++i)
            QTest::qWait(10);
        QTest::qWait(50);
        ASSERT_EQ(model->rowCount(view->rootIndex()), 4);
        Choose(chosen);
        QCoreApplication::processEvents();
        ASSERT_EQ(dlg->Status(), 5) << "the chosen analysis file is previewed";
        image = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void TearDown() override {
        dlg.reset();
        QCoreApplication::processEvents();
    }

    QString Store(const QString& name, const Bytes& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }

    // Makes path the current file of the list, as a click does.
    void Choose(const QString& path) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
        ASSERT_NE(proxy, nullptr);
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        ASSERT_NE(files, nullptr);
        const QModelIndex index = proxy->mapFromSource(files->index(path));
        ASSERT_TRUE(index.isValid());
        view->setCurrentIndex(index);
    }

    // The panel's device pixels in the dialog's picture.
    QRect PhysicalRect(const QWidget* panel) const {
        const QPoint at = panel->mapTo(dlg.get(), QPoint(0, 0));
        const int left = P(s, at.x()), top = P(s, at.y());
        return QRect(left, top, P(s, at.x() + panel->width()) - left,
                     P(s, at.y() + panel->height()) - top);
    }

    const double s = GetParam();
    QTemporaryDir dir;
    QString chosen;
    std::unique_ptr<CPreviewFileDlg> dlg;
    QTreeView* view = nullptr;
    QImage image;
};

TEST_P(DialogScale, GrabHasTheScreensResolution) {
    EXPECT_DOUBLE_EQ(dlg->devicePixelRatioF(), s);
    EXPECT_TRUE(image.save(
        OutputPath("open_dialog_scale_" + QString::number(s).replace('.', '_') + ".png")));
    EXPECT_LE(std::abs(image.width() - s * dlg->width()), 1.0) << image.width();
    EXPECT_LE(std::abs(image.height() - s * dlg->height()), 1.0) << image.height();
}

// Every column as wide as each of its texts and its title, and whole in the list.
TEST_P(DialogScale, ColumnsAreWholeAndFitTheirTexts) {
    QAbstractItemModel* model = view->model();
    QHeaderView* header = view->header();
    ASSERT_EQ(header->count(), 4);
    for (int c = 0; c < header->count(); ++c) {
        SCOPED_TRACE(c);
        ASSERT_FALSE(header->isSectionHidden(c));
        EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c));
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex cell = model->index(r, c, view->rootIndex());
            EXPECT_LE(view->sizeHintForIndex(cell).width(), header->sectionSize(c))
                << cell.data().toString().toStdString();
        }
        EXPECT_GE(header->sectionViewportPosition(c), 0);
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  view->viewport()->width());
    }
}

// Both panels show the file; around each, the frame is unbroken and as thick as one logical
// pixel at this scale (a band, like the sunken edge inside it), never thicker, never outside.
TEST_P(DialogScale, PanelFramesAreUnbrokenAndInProportion) {
    const QRgb frame = [] {
        const COLORREF c = GetSysColor(COLOR_WINDOWFRAME);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }();
    auto isFrame = [&](int x, int y) {
        return (image.pixel(x, y) & 0xFFFFFF) == (frame & 0xFFFFFF);
    };
    for (QWidget* panel :
         {static_cast<QWidget*>(dlg->InfoWnd()), static_cast<QWidget*>(dlg->PictureWnd())}) {
        SCOPED_TRACE(panel == dlg->InfoWnd() ? "info" : "picture");
        const QRect r = PhysicalRect(panel);
        ASSERT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(r));
        // The file's lines or curve are drawn inside the border.
        const int b = P(s, kPanelBorder);
        int ink = 0;
        for (int y = r.top() + b; y <= r.bottom() - b; ++y)
            for (int x = r.left() + b; x <= r.right() - b; ++x)
                ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(ink, 100 * s * s);

        const int depth = static_cast<int>(std::ceil(s));
        int gaps = 0, thick = 0;
        QPoint firstGap(-1, -1), firstThick(-1, -1);
        auto edge = [&](int x, int y, int nx, int ny) {
            // (x, y) on the frame, (nx, ny) the inward normal.
            if (!isFrame(x, y)) {
                firstGap = gaps++ ? firstGap : QPoint(x, y);
            } else if (isFrame(x + depth * nx, y + depth * ny) || isFrame(x - nx, y - ny)) {
                firstThick = thick++ ? firstThick : QPoint(x, y);
            }
        };
        // Each side is checked away from the corners, where the other side's band lies.
        for (int x = r.left() + depth; x <= r.right() - depth; ++x) {
            edge(x, r.top(), 0, 1);
            edge(x, r.bottom(), 0, -1);
        }
        for (int y = r.top() + depth; y <= r.bottom() - depth; ++y) {
            edge(r.left(), y, 1, 0);
            edge(r.right(), y, -1, 0);
        }
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            gaps += isFrame(corner.x(), corner.y()) ? 0 : 1;
        EXPECT_EQ(gaps, 0) << "first at " << firstGap.x() << "," << firstGap.y() << " of " << r.x()
                           << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_EQ(thick, 0) << "first at " << firstThick.x() << "," << firstThick.y() << " of "
                            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogScale, ::testing::ValuesIn(test::kScreenScales),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "x" +
                                    QString::number(info.param).replace('.', '_').toStdString();
                         });

} // namespace
} // namespace kpx
