// kpx_print_pdf FILE OUT.pdf [--extended]: opens a test or analysis file as the program does,
// offscreen, and prints its report through the table pane into a PDF file, its curve pages
// drawn by the curve pane's views as in the program, with the page setup and print options of
// the profile (read, never written). --extended sets the extended data display after the file
// is read. Messages go to stderr; exit 1 when the file cannot be read or the report not
// written, 2 on a wrong command line.
#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "curves/qt/curve_pane_widget.h"
#include "platform/frame.h"
#include "platform/profile.h"
#include "platform/qt/app_fonts.h"
#include "platform/qt/qt_profile.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/pane_report_curves.h"
#include "tables/qt/pane_requests_frame.h"
#include "tables/qt/table_pane_widget.h"
#include "tools/stderr_prompt.h"
#include "tools/tool_args.h"

namespace {

using namespace kpx;

// The profile's settings as they are; what the document would write back is dropped.
class ReadOnlyProfile : public ProfileStore {
public:
    explicit ReadOnlyProfile(const ProfileStore& store) : m_store(store) {}
    int GetInt(std::string_view section, std::string_view key, int def) const override {
        return m_store.GetInt(section, key, def);
    }
    void WriteInt(std::string_view, std::string_view, int) override {}
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const override {
        return m_store.GetString(section, key, def);
    }
    void WriteString(std::string_view, std::string_view, std::string_view) override {}
    std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                       std::string_view key) const override {
        return m_store.GetBinary(section, key);
    }
    void WriteBinary(std::string_view, std::string_view,
                     const std::vector<std::uint8_t>&) override {}

private:
    const ProfileStore& m_store;
};

} // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kUsage = "usage: kpx_print_pdf FILE OUT.pdf [--extended]";
    if (const std::optional<int> done =
            tools::CheckToolOptions(argc, argv, "kpx_print_pdf", kUsage, {{"--extended"}})) {
        return *done;
    }
    std::vector<std::string> paths;
    bool extended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--extended") {
            extended = true;
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::cerr << kUsage << '\n';
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KPX"));
    InstallAppFonts();

    QtProfile store("Qorvane-MROV分析", "KPX");
    ReadOnlyProfile profile(store);
    tools::StderrPrompt prompt("kpx_print_pdf");
    PaneRequestsFrame frame;
    int status = 1;
    {
        CTarnDoc doc(&profile);
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        // The panes as the main window makes them: the curve views join the document first
        // and draw the report's curve pages.
        CurveContext curves(doc);
        curves.prompt = &prompt;
        curves.frame = &frame;
        CurvePaneWidget curvePane(curves);
        curvePane.resize(400, 600);
        TableContext context(doc);
        context.prompt = &prompt;
        context.frame = &frame;
        TablePaneWidget pane(context);
        pane.resize(800, 600);
        frame.pane = &pane;
        PaneReportCurves reportCurves(curvePane.View());
        pane.View().SetReportCurves(&reportCurves);
        if (!curvePane.IsCreated()) {
            std::cerr << "kpx_print_pdf: the curves cannot be made\n";
        } else if (!pane.IsCreated()) {
            std::cerr << "kpx_print_pdf: the tables cannot be made\n";
        } else if (!doc.OnOpenDocument(paths[0])) {
            std::cerr << "kpx_print_pdf: cannot read " << paths[0] << '\n';
        } else {
            // As an open ends in the program.
            const std::vector<View*> views = doc.GetViews();
            for (View* view : views) {
                view->OnInitialUpdate();
            }
            if (extended) {
                g_bExtendedDisplay = 1;
            }
            status = pane.PrintReportToPdf(QString::fromStdString(paths[1])) ? 0 : 1;
        }
        frame.pane = nullptr;
    }
    return status;
}
