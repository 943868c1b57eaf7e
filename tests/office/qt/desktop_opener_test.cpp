// The desktop's application for a written file: found by the type of the file's name and
// started on it, in a desktop of the test's own (XDG folders under a temporary root).
#include "office/qt/desktop_launch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "office/qt/word_export_command.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

TEST(DesktopExecArguments, FieldCodesQuotesAndTheFile) {
    struct Case {
        QString exec;
        QStringList args;
    };
    const QString f = "/tmp/a b/raw.xls";
    const Case cases[] = {
        {"libreoffice --calc %U", {"libreoffice", "--calc", f}},
        {"soffice %f --nologo", {"soffice", f, "--nologo"}},
        {"viewer", {"viewer", f}},
        {"\"/opt/My App/run\" --name=%c %i %F",
         {"/opt/My App/run", "--name=表格", "--icon", "calc", f}},
        {"sh -c \"echo \\\"\\$1\\\"\" %k %% %d",
         {"sh", "-c", "echo \"$1\"", "/e.desktop", "%", "", f}},
        {"\"unclosed %f", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecArguments(c.exec, f, "表格", "calc", "/e.desktop"), c.args)
            << c.exec.toStdString();
}

// A desktop of its own: its default applications, their entries, and a program that notes
// the file it was started on.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsurePaintingApp();
        if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
            GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        QDir(root.path()).mkpath("config");
        QDir(root.path()).mkpath("data/applications");
        QDir(root.path()).mkpath("system");
        // The types by name come from the system's database; its applications stay out.
        QFile::link("/usr/share/mime", root.path() + "/system/mime");
        qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (root.path() + "/system").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root.path() + "/system").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        noted = root.path() + "/opened.txt";
        program = root.path() + "/sheet-program";
        Write(program, "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n");
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // What a spreadsheet export writes: tab-separated text behind an ".xls" name.
        xls = root.path() + "/raw.xls";
        Write(xls, "本级荷载(kN)\t实测荷载(kN)\t备注\n0\t3\t\n");
    }
    void TearDown() override {
        for (const Saved& s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    static void Write(const QString& path, const QString& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    void SetDefault(const QString& type, const QString& desktopId) {
        Write(root.path() + "/config/mimeapps.list",
              "[Default Applications]\n" + type + "=" + desktopId + "\n");
    }
    void AddEntry(const QString& desktopId, const QString& exec) {
        Write(root.path() + "/data/applications/" + desktopId,
              "[Desktop Entry]\nType=Application\nName=表格\nExec=" + exec + "\n");
    }
    // The file the program was started on, once it has written it.
    QString Opened() const {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(noted) && waited.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(noted);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved;
    QTemporaryDir root;
    QString noted, program, xls;
};

TEST_F(DesktopOpenerTest, TheSpreadsheetOpensInTheApplicationForItsNameThoughItIsText) {
    SetDefault("application/vnd.ms-excel", "kpxtest-sheet.desktop");
    AddEntry("kpxtest-sheet.desktop", program + " %U");
    QtDesktopOpener opener;
    EXPECT_TRUE(opener.Open(xls.toStdString()));
    EXPECT_EQ(Opened(), xls);
}

TEST_F(DesktopOpenerTest, NothingToOpenItIsSaid) {
    QtDesktopOpener opener;
    // No default application for the type.
    EXPECT_FALSE(opener.Open(xls.toStdString()));
    // A default whose entry is missing, or whose program is.
    SetDefault("application/vnd.ms-excel", "kpxtest-gone.desktop");
    EXPECT_FALSE(opener.Open(xls.toStdString()));
    SetDefault("application/vnd.ms-excel", "kpxtest-broken.desktop");
    AddEntry("kpxtest-broken.desktop", root.path() + "/no-such-program %f");
    EXPECT_FALSE(opener.Open(xls.toStdString()));
    EXPECT_FALSE(QFile::exists(noted));
}

} // namespace
} // namespace kpx
