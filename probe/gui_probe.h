// The window probe: with KPX_GUI_PROBE naming a folder, the program answers questions about
// what is on the screen (windows, boxes and their texts, menus, tabs, table cells, the focus),
// so that a test driving it with real input can judge what a user would see. A question is a
// file "request" in that folder; the answer replaces "reply". Without the variable nothing
// is installed.
#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace kpx {

inline constexpr char kGuiProbeVariable[] = "KPX_GUI_PROBE";

class GuiProbe : public QObject {
    Q_OBJECT
public:
    static void InstallFromEnvironment();

    // The answer to one question: "state", or "cell TABLE ROW COL" for a table cell's screen
    // rectangle. Plain lines of text.
    static QString Answer(const QString& question);

private:
    explicit GuiProbe(const QString& folder);
    void Poll();

    QString m_folder;
    QTimer* m_timer = nullptr;
};

} // namespace kpx
