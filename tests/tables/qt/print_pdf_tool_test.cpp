// kpx_print_pdf as a process: the report of an instrument test file with the profile's print
// options and page setup, --extended for the modification records, and its refusals.
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/qt/qt_profile.h"
#include "record/tarn_doc.h"
#include "tests/tables/qt/report_pdf_rig.h"

#ifndef KPX_PRINT_PDF_PATH
#error "the build gives the path of kpx_print_pdf"
#endif

namespace kpx {
namespace {

class PrintPdfToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsurePaintingApp();
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("pile.RWB"));
        test::WriteFileBytes(m_file.toStdString(), test::RecordTestFile());
    }

    // The tool with a profile of its own under the temporary folder.
    test::ToolRun Run(const QStringList& arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KPX_PRINT_PDF_PATH), arguments);
        test::ToolRun r;
        r.ran = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
        r.status = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    // The settings the program would have stored.
    void StoreSettings(const PAGE_SETUP& setup, const PRINT_OPTIONS& options) {
        const QString folder = m_dir.filePath(QStringLiteral("Qorvane-MROV分析"));
        QDir().mkpath(folder);
        QtProfile profile((folder + QStringLiteral("/KPX.conf")).toStdString());
        CTarnDoc doc(&profile);
        doc.SetPageSetup(setup);
        doc.SetPrintOptions(options);
    }

    QTemporaryDir m_dir;
    QString m_file;
};

TEST_F(PrintPdfToolTest, TheReportOfAFileWithAndWithoutTheExtendedDisplay) {
    const QString plain = m_dir.filePath(QStringLiteral("plain.pdf"));
    const test::ToolRun run = Run({m_file, plain});
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Summary, loading, unloading, anchor piles, raw records, the combined curve page.
    EXPECT_EQ(test::ReadPdfInfo(plain).pages, 6);
    EXPECT_FALSE(test::PdfText(plain).contains(QString::fromUtf8("修改记录表")));

    const QString extended = test::OutputPath(QStringLiteral("tool_extended.pdf"));
    const test::ToolRun again = Run({QStringLiteral("--extended"), m_file, extended});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(test::ReadPdfInfo(extended).pages, 7);
    EXPECT_TRUE(test::PdfText(extended, 6).contains(QString::fromUtf8("修改记录表")));
}

TEST_F(PrintPdfToolTest, TheCurvePageCarriesTheCurvesAsTheProgramDrawsThem) {
    const QString pdf = test::OutputPath(QStringLiteral("tool_curves.pdf"));
    const test::ToolRun run = Run({m_file, pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const int last = test::ReadPdfInfo(pdf).pages;
    ASSERT_GT(last, 1);
    // The combined page: the header with the site, the three curves' titles and axes.
    QString text = test::PdfText(pdf, last);
    text.remove(QLatin1Char(' '));
    for (const char* part :
         {"工程名称：江边大桥试验工地", "Q-s曲线", "s-lgt曲线", "s-lgQ曲线", "Q(kN)", "s(mm)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    // Ink over the page inside the margins, not only the number at its foot (A4 at 30 dpi:
    // 248 x 351 pixels, the bottom margin from 333 down).
    const QImage page =
        test::PdfPageImage(pdf, last, 30, test::OutputPath(QStringLiteral("tool_curves")));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(test::InkPixels(page, QRect(30, 30, 190, 300)), 500);
}

TEST_F(PrintPdfToolTest, ThePrintOptionsAndPageSetupComeFromTheProfile) {
    PAGE_SETUP setup;
    setup.paperWidth = 2970;
    setup.paperHeight = 2100;
    setup.orientation = 1;
    setup.pageNumberFormat = 3;
    PRINT_OPTIONS options;
    options.print.fill(0);
    options.print[kPrintRaw] = 1;
    options.curveLayout = 0;
    StoreSettings(setup, options);
    const QString conf = m_dir.filePath(QStringLiteral("Qorvane-MROV分析/KPX.conf"));
    const QDateTime stored = QFileInfo(conf).lastModified();

    const QString pdf = m_dir.filePath(QStringLiteral("raw.pdf"));
    const test::ToolRun run = Run({m_file, pdf});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const test::PdfInfo info = test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pageSize, QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_GE(info.pages, 1);
    QString text = test::PdfText(pdf, 1);
    text.remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QString::fromUtf8("原始记录表")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("第1页")));
    // The profile is read, not written.
    EXPECT_EQ(QFileInfo(conf).lastModified(), stored);
}

// A run ended by a signal takes its part file along; one killed outright leaves it, and the
// next run to that file sweeps it away.
TEST_F(PrintPdfToolTest, AStoppedRunLeavesNoPartFileBehind) {
    test::RecordFileShape shape;
    shape.loadingGrades = 10;
    shape.readingsPerGrade = 1500; // long enough to be caught while it prints
    const QString longFile = m_dir.filePath(QStringLiteral("long.RWB"));
    test::WriteFileBytes(longFile.toStdString(), test::RecordTestFile(shape));
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    const auto parts = [&] {
        return QDir(m_dir.path())
            .entryList({QStringLiteral(".out.pdf.*.part")}, QDir::Hidden | QDir::Files);
    };
    for (const bool outright : {false, true}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KPX_PRINT_PDF_PATH), {longFile, pdf});
        ASSERT_TRUE(p.waitForStarted());
        for (int i = 0; i < 600 && parts().isEmpty(); ++i)
            QThread::msleep(50);
        ASSERT_EQ(parts().size(), 1) << "no part file while printing";
        if (outright)
            p.kill();
        else
            p.terminate();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << outright;
        EXPECT_EQ(parts().size(), outright ? 1 : 0) << outright;
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    const test::ToolRun again = Run({m_file, pdf});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(parts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

TEST_F(PrintPdfToolTest, UnreadableFilesAndWrongCommandLinesWriteNothing) {
    const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
    const QString missing = m_dir.filePath(QStringLiteral("missing.RWB"));
    const test::ToolRun run = Run({missing, pdf});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("kpx_print_pdf: cannot read %1").arg(missing).toUtf8()))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    const test::ToolRun unwritable = Run({m_file, QStringLiteral("/nonexistent-kpx/out.pdf")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.contains(QString::fromUtf8("无法写入文件").toUtf8()))
        << unwritable.err.toStdString();

    EXPECT_EQ(Run({m_file}).status, 2);
    EXPECT_EQ(Run({}).status, 2);
}

} // namespace
} // namespace kpx
