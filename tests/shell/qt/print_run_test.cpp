// The program run as a process: the print run without a display into a PDF read back with
// poppler, its refusals with their messages and exit codes, and the start without a display.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/print_info.h"
#include "tables/left_view.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

struct ProcessRun {
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// kpx with args in a home of its own, without a display or a chosen platform; asNobody runs
// it as an unprivileged user (for a root test run, to which no folder is unwritable).
ProcessRun RunKpx(const QStringList& args, const QString& home, bool asNobody = false,
                  const QString& display = {}) {
    // Starts from the caller's environment and removes every variable that could hand the child a
    // display or force a Qt platform, so the child starts without a display unless the display
    // argument is given.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    // HOME and both XDG folders point into the test's own home, so any settings the program reads
    // or writes stay under it; the first test looks for KPX.conf under home/config.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    QProcess process;
    process.setProcessEnvironment(env);
    if (asNobody) {
        // setpriv changes the real and effective user and group to the given ids and drops
        // supplementary groups before it runs KPX_PATH; the kpx arguments follow setpriv's own.
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral(KPX_PATH)} +
                          args);
    } else {
        process.start(QStringLiteral(KPX_PATH), args);
    }
    ProcessRun run;
    // Waits up to 120 s. A run that timed out or ended by a signal counts as not finished, which
    // is how the unreachable-display test tells a signal from an exit code.
    run.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    // exitCode is only meaningful when finished is true; callers assert on finished first.
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs a helper tool found on PATH, in the inherited environment, with a 60 s limit. Unlike
// RunKpx, it ignores whether the exit was normal.
ProcessRun Tool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ProcessRun run;
    run.finished = process.waitForFinished(60000);
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Reads the page count from pdfinfo's 'Pages:' line; for example, 'Pages:          3' gives 3. It
// returns -1 when the tool prints no such line, so a comparison with a real count fails.
int PdfPages(const QString& pdf) {
    const ProcessRun info = Tool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// KPX_SOURCE_DIR is joined to the suffix by string-literal concatenation, so the path is fixed at
// compile time.
QString Sample() {
    return QStringLiteral(KPX_SOURCE_DIR "/examples/sample.RWB");
}

class PrintRunTest : public ::testing::Test {
protected:
    // test::FrameApp() runs before anything else in every test. Each test gets its own temporary
    // dir with a home folder inside it. A GTEST_SKIP here skips the test body when the sample file
    // is absent.
    void SetUp() override {
        test::FrameApp();
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        if (!QFileInfo::exists(Sample())) {
            GTEST_SKIP() << "no sample file";
        }
    }
    // Removed with all its contents when the fixture is destroyed; the PDFs, the refusal folders
    // and the second user's home all live here.
    QTemporaryDir dir;
    QString home;
};

TEST_F(PrintRunTest, WritesTheWholeReportWithoutADisplay) {
    // Non-ASCII letters and a space in the output name, so the path must survive the command line
    // and the program's file handling unchanged.
    const QString pdf = dir.filePath(QStringLiteral("报告 1.pdf"));
    const ProcessRun run = RunKpx({QStringLiteral("/pt"), Sample(), pdf}, home);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // No part file is left beside it, and the run wrote no placement.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(QFile(home + QStringLiteral("/config/Qorvane-MROV分析/KPX.conf"))
                     .readAll()
                     .contains("主窗口"));

    // As many pages as the preview shows for the same file and settings.
    test::FrameRig rig;
    // The same sample is opened in-process through a FrameRig, so the preview's page count can be
    // compared with the PDF's.
    ASSERT_TRUE(rig.app->OpenDocumentFile(Sample().toStdString()));
    CPrintInfo info;
    // OnPreparePrinting fills info with the page range the preview uses; GetMaxPage is its last
    // page, and it must equal pdfinfo's count.
    ASSERT_TRUE(rig.Frame().GetTablePane()->View().OnPreparePrinting(&info));
    EXPECT_EQ(PdfPages(pdf), info.GetMaxPage());

    // With '-', pdftotext writes the text to stdout. The report text must then contain the
    // project-name label and the site name stored in the sample.
    const ProcessRun text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(QStringLiteral("工程名称"))) << text.out.left(400).toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("滨江路跨河大桥桩基检测工地")));
}

// One refused print run. bytes builds the input file's content (null means no input is written),
// readOnlyFolder makes the case folder unwritable, and message is a text stderr must contain.
struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)(); // null: the file does not exist
    bool readOnlyFolder;
    const char* message;
};

TEST_F(PrintRunTest, RefusalsExitNonZeroWithTheirMessageAndLeaveTheOldPdf) {
    const RefusalCase cases[] = {
        {"newer version", test::NewerVersionFile, false, "该文件为高版本所创建文件, 无法打开 ！"},
        {"missing file", nullptr, false, "无法打开该文件 ！"},
        {"unwritable folder", test::ReadableTestFile, true, "无法写入文件"},
    };
    // Each case works in a folder named after it, so one case's files never appear in another's
    // listing.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromUtf8(c.name));
        QDir().mkpath(folder);
        const QString input = folder + QStringLiteral("/pile.RWB");
        if (c.bytes != nullptr) {
            test::WriteBytes(input.toStdString(), c.bytes());
        }
        const QString pdf = folder + QStringLiteral("/out.pdf");
        {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("%PDF-1.4 old report");
        }
        // The superuser ignores directory permission bits, so the unwritable case can only be
        // tested under root by running as another user. Otherwise the test user runs it.
        const bool asNobody = c.readOnlyFolder && geteuid() == 0;
        if (c.readOnlyFolder) {
            // With mode 0555 the folder can be entered and listed but not written, so neither a
            // new PDF nor a temporary file can be created beside the old one.
            chmod(QFile::encodeName(folder).constData(), 0555);
        }
        if (asNobody) {
            // Everything but the folder is open to the other user.
            chmod(QFile::encodeName(dir.path()).constData(), 0755);
            // The other user gets a home it owns, with the same ids setpriv is given, because the
            // test's own home is not writable to it.
            const QString own = dir.filePath(QStringLiteral("nobody"));
            QDir().mkpath(own);
            chown(QFile::encodeName(own).constData(), 65534, 65534);
            // The input and the old PDF become readable to everyone, while the folder stays at
            // 0555, so only writing is refused.
            chmod(QFile::encodeName(input).constData(), 0644);
            chmod(QFile::encodeName(pdf).constData(), 0644);
        }
        const ProcessRun run =
            RunKpx({QStringLiteral("/pt"), input, pdf},
                   asNobody ? dir.filePath(QStringLiteral("nobody")) : home, asNobody);
        // Write permission is restored before any assertion, so a failing ASSERT cannot leave a
        // folder that QTemporaryDir cannot clean up.
        if (c.readOnlyFolder) {
            chmod(QFile::encodeName(folder).constData(), 0755);
        }
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // For the missing input, stderr must also name the path that was asked for.
        if (c.bytes == nullptr) {
            EXPECT_TRUE(run.err.contains(input)) << run.err.toStdString();
        }
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("%PDF-1.4 old report"));
        // The folder holds the input and the old PDF, or only the PDF when no input was written,
        // so no partial or temporary file is left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), c.bytes ? 2 : 1);
    }
}

// A plain windowed start with no display must exit non-zero, mention DISPLAY and the /pt switch,
// and let none of Qt's qt.qpa category messages reach stderr.
TEST_F(PrintRunTest, AWindowedStartWithoutADisplaySaysHowToRun) {
    const ProcessRun run = RunKpx({Sample()}, home);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("DISPLAY")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("/pt")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("qt.qpa")));
}

TEST_F(PrintRunTest, ADisplayThatCannotBeReachedSaysHowToRunToo) {
    // DISPLAY is set to a value that cannot be connected to. The program must exit with code 2
    // rather than be killed, and repeat the variable's value in its message.
    const ProcessRun run = RunKpx({Sample()}, home, false, QStringLiteral(":8765"));
    ASSERT_TRUE(run.finished) << "ended by a signal: " << run.err.toStdString();
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("DISPLAY=:8765"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("/pt"))) << run.err.toStdString();
}

TEST_F(PrintRunTest, PrintingWithoutAPrinterSaysSo) {
    // The expected messages apply only on a machine with no default printer, so the test skips
    // otherwise.
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
        GTEST_SKIP() << "this machine has a default printer";
    }
    const ProcessRun run = RunKpx({QStringLiteral("/p"), Sample()}, home);
    ASSERT_TRUE(run.finished);
    // Exit code 1 here, unlike the 2 of the unreachable display.
    EXPECT_EQ(run.status, 1);
    // Either of the two printer messages is accepted.
    const bool told = run.err.contains(QString::fromUtf8("没有安装打印机。")) ||
                      run.err.contains(QString::fromUtf8("没有设置默认打印机"));
    EXPECT_TRUE(told) << run.err.toStdString();
    // The message must not contain a '?' between Chinese quotation marks.
    EXPECT_FALSE(run.err.contains(QString::fromUtf8("“?”"))) << run.err.toStdString();
}

} // namespace
} // namespace kpx
