// The export commands on Qt: the options dialog, the wait cursor, the default application.
#include "exchange/qt/word_export_command.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "exchange/qt/to_word_opt.h"
#include "tables/gather_table.h"
#include "tables/left_view.h"
#include "tables/load_table.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// The longest wait, in milliseconds, for the xdg-mime query before its answer counts as unknown.
constexpr int kQueryTimeoutMs = 5000;

// What xdg-mime names for a type: empty when nothing is set or the desktop has no such tool.
// Unknown (no tool): true, and the opener finds out.
bool DesktopHasApplicationFor(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) {
        return true;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    // A hung query is killed and reaped, and the answer counts as unknown, so the open still goes
    // ahead.
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    // A non-empty name on standard output means a default application is set for the type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtDesktopOpener::Open(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // With no application the open is not tried, and false is returned.
    if (!DesktopHasApplicationFor(file)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void OnExportWord(const ExportCommandEnv& env) {
    QtDesktopOpener desktop;
    QtReportOptionsDialog dialog(env.prompt, env.parent);
    // An opener or options dialog given in env, as tests supply, replaces the local ones. Both
    // locals live until RunWordExport returns, so the references stay valid.
    WordExportSteps steps(env.doc, env.prompt, env.dialogs,
                          env.opener != nullptr ? *env.opener : desktop,
                          env.options != nullptr ? *env.options : dialog);
    // Without tables the three table sources keep their defaults.
    if (env.tables != nullptr) {
        steps.sources.summary = env.tables->GetGatherTable();
        steps.sources.detail = env.tables->GetLoadTable();
        steps.sources.rawRecords = env.tables->GetSourceTable();
    }
    steps.sources.qs = env.qs;
    steps.sources.slgt = env.slgt;
    steps.sources.slgq = env.slgq;
    // setOverrideCursor stacks, so each busy(true) must be matched by a busy(false) to bring the
    // cursor back.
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
    // The Excel export takes only the raw records table, or null when no tables are given.
    RunExcelExport(env.doc, env.prompt, env.dialogs, env.opener != nullptr ? *env.opener : desktop,
                   env.tables != nullptr ? env.tables->GetSourceTable() : nullptr);
}

} // namespace kpx
