// The export commands on Qt: the options dialog, the wait cursor, the default application.
#include "office/qt/word_export_command.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "office/qt/desktop_launch.h"
#include "office/qt/to_word_opt.h"
#include "tables/gather_table.h"
#include "tables/left_view.h"
#include "tables/load_table.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

constexpr int kQueryTimeoutMs = 5000;

// The application the desktop names for the type of the file's name (xdg-mime): its desktop
// id, empty when none is set; nothing when the desktop has no such tool or it does not answer.
std::optional<QString> DefaultApplicationFor(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) {
        return std::nullopt;
    }
    const QString type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return std::nullopt;
    }
    const QString answer = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    return answer.section(';', 0, 0).trimmed();
}

} // namespace

bool QtDesktopOpener::Open(const std::string& path) {
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    const std::optional<QString> application = DefaultApplicationFor(file);
    if (!application) {
        // No way to ask: the desktop's opener is all there is.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
    // Started here rather than through the desktop's opener, which judges the file by its
    // content and says nothing when it then finds no program.
    const std::optional<DesktopLaunch> launch = DesktopLaunchFor(*application, file);
    return launch && QProcess::startDetached(launch->program, launch->arguments);
}

void OnExportWord(const ExportCommandEnv& env) {
    QtDesktopOpener desktop;
    QtReportOptionsDialog dialog(env.prompt, env.parent);
    WordExportSteps steps(env.doc, env.prompt, env.dialogs,
                          env.opener != nullptr ? *env.opener : desktop,
                          env.options != nullptr ? *env.options : dialog);
    if (env.tables != nullptr) {
        steps.sources.summary = env.tables->GetGatherTable();
        steps.sources.detail = env.tables->GetLoadTable();
        steps.sources.rawRecords = env.tables->GetSourceTable();
    }
    steps.sources.qs = env.qs;
    steps.sources.slgt = env.slgt;
    steps.sources.slgq = env.slgq;
    steps.busy = [](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
    RunWordExport(steps);
}

void OnExportExcel(const ExportCommandEnv& env) {
    QtDesktopOpener desktop;
    RunExcelExport(env.doc, env.prompt, env.dialogs, env.opener != nullptr ? *env.opener : desktop,
                   env.tables != nullptr ? env.tables->GetSourceTable() : nullptr);
}

} // namespace kpx
