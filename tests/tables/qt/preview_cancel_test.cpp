// The preview command of a long report, as the menu runs it: whatever progress it shows, its
// 取消 leaves no preview behind, and a preview that opens shows every page of the report.
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/tables/qt/report_pdf_rig.h"

namespace kpx {
namespace {

TEST(PreviewCancelTest, CancelledProgressLeavesNoPreviewAndAnOpenPreviewHasEveryPage) {
    test::RecordFileShape shape;
    shape.loadingGrades = 10;
    shape.unloadingGrades = 5;
    shape.readingsPerGrade = 60;
    test::ReportPdfRig rig(shape);
    CPrintInfo info;
    ASSERT_TRUE(rig.View().OnPreparePrinting(&info));
    const int total = info.GetMaxPage();
    ASSERT_GT(total, 20);

    bool cancelled = false;
    bool previewed = false;
    int shownTotal = -1;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) {
                continue;
            }
            if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
                // Some pages in, as a user who gives up waiting.
                if (progress->value() > 2 && !cancelled) {
                    cancelled = true;
                    progress->cancel();
                }
            } else if (w->windowTitle() == QStringLiteral("打印预览")) {
                previewed = true;
                // The total beside the page box: " / N ".
                static const QRegularExpression slash(QStringLiteral("^\\s*/\\s*(\\d+)\\s*$"));
                for (QLabel* label : w->findChildren<QLabel*>()) {
                    const QRegularExpressionMatch m = slash.match(label->text());
                    if (m.hasMatch()) {
                        shownTotal = m.captured(1).toInt();
                    }
                }
                w->close();
            }
        }
    });
    watch.start();
    rig.pane->DoFilePrintPreview();
    watch.stop();
    if (cancelled) {
        EXPECT_FALSE(previewed) << "a preview of " << shownTotal << " of " << total << " pages";
    } else {
        EXPECT_TRUE(previewed);
        EXPECT_EQ(shownTotal, total);
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
