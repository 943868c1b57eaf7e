// The whole program in one process for the main-window tests: a temporary home and XDG
// folders, a profile in an INI file there, scripted boxes and file dialogs, and test files
// written by the record writers.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/down_view.h"
#include "curves/qt/curve_pane_widget.h"
#include "curves/qt/curve_widget.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/sheet_strip_widget.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/qt/qt_profile.h"
#include "record/file_format.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/tarn_app.h"
#include "tables/load_table.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/qt_scaled_screens.h"
#include "tests/tables/record_files.h"

namespace kpx::test {

// HOME and the XDG folders of the test program point into one temporary folder, made before
// anything reads them.
inline const QString& TempHome() {
    static QTemporaryDir dir;
    static const bool set = [] {
        const QByteArray home = QFile::encodeName(dir.path());
        qputenv("HOME", home);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QByteArray sub = home + "/" + QByteArray(name).toLower();
            QDir().mkpath(QFile::decodeName(sub));
            qputenv(name, sub);
        }
        return true;
    }();
    (void)set;
    static const QString path = dir.path();
    return path;
}

// The application on three offscreen screens (scale 1 first, 1600 x 1200), in the temporary
// home.
// Under a real X server (QT_QPA_PLATFORM=xcb) the application is made on it instead.
inline QApplication& FrameApp() {
    TempHome();
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" || QGuiApplication::platformName() == "xcb") {
        return EnsurePaintingApp();
    }
    return ScaledScreensApp(TempHome() + QStringLiteral("/screens.json"));
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

template <typename T> void PutAt(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// An instrument test file with raw and modification records, and its damaged siblings.
inline std::vector<std::uint8_t> ReadableTestFile() {
    return RecordTestFile();
}
inline std::vector<std::uint8_t> NewerVersionFile() {
    std::vector<std::uint8_t> bytes = RecordTestFile();
    PutAt(bytes, kOffsetVersion, 2099.0101);
    return bytes;
}
inline std::vector<std::uint8_t> UnknownKindFile() {
    std::vector<std::uint8_t> bytes = RecordTestFile();
    PutAt(bytes, kOffsetKind, std::int32_t{7});
    return bytes;
}
inline std::vector<std::uint8_t> UnfinishedFile() {
    std::vector<std::uint8_t> bytes = RecordTestFile();
    PutAt(bytes, kOffsetUnfinished, std::int32_t{1});
    return bytes;
}

// One program: its profile and the desktop files in a folder of its own, unless a rig shares
// another's profile (a second start).
class FrameRig {
public:
    explicit FrameRig(std::vector<std::string> args = {}, FrameRig* sameProfileAs = nullptr) {
        FrameApp();
        ini = sameProfileAs != nullptr ? sameProfileAs->ini : dir.filePath("kpx.ini").toStdString();
        profile = std::make_unique<QtProfile>(ini);
        AppServices services;
        services.profile = profile.get();
        services.prompt = &prompt;
        services.fileDialogs = &files;
        services.dataHome = dir.filePath(QStringLiteral("data")).toStdString();
        services.runDesktopTools = false;
        app = std::make_unique<CTarnApp>(services);
        started = app->InitInstance(args);
    }
    ~FrameRig() {
        app.reset();
        profile->Sync();
    }

    CMainFrame& Frame() const { return *app->MainFrame(); }
    CTarnDoc& Doc() const { return *app->Document(); }
    std::string File(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        WriteBytes(path, bytes);
        return path;
    }
    void Show() {
        Frame().ShowWithPlacement();
        Frame().activateWindow();
        QApplication::processEvents();
    }
    // A fresh reading of the profile file, as the next start would see it.
    std::unique_ptr<QtProfile> Reread() const {
        profile->Sync();
        return std::make_unique<QtProfile>(ini);
    }

    QTemporaryDir dir;
    std::string ini;
    std::unique_ptr<QtProfile> profile;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    std::unique_ptr<CTarnApp> app;
    bool started = false;
};

// Brings the loading table forward and types "4" into grade 2, reading 1: the cell's editor
// opens and keeps the value. The table's grid.
inline GridWidget* StartTypingInLoadTable(CMainFrame& frame) {
    CLoadTable& table = *frame.GetTablePane()->View().GetLoadTable();
    TablePaneWidget& pane = *frame.GetTablePane();
    pane.Strip()->Strip().ActivateSheet(pane.SheetOf(table));
    GridWidget* grid = QtGridParent::WidgetOf(table);
    grid->viewport()->grab();
    table.SetFocusCell(2, 3); // grade 2, reading 1
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_4);
    return grid;
}

// Gives the curve pane's visible page the focus, as a click does.
inline void FocusCurve(CMainFrame& frame) {
    CDownView& pane = frame.GetCurvePane()->View();
    ASSERT_NE(pane.GetActiveView(), nullptr);
    CurveWidget* page = frame.GetCurvePane()->PageOf(*pane.GetActiveView());
    ASSERT_NE(page, nullptr);
    page->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Runs act on the first top-level widget of type T as soon as one is shown.
template <typename T> void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(found);
                return;
            }
        }
    });
    timer->start();
}

} // namespace kpx::test
