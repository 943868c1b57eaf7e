// The start-up benchmark's peer: a bare Qt program showing a main window with a table view of
// the size the analysis program opens with, ended at its first paint by the same probe.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

#include "probe/startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QStandardItemModel model(40, 12);
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            model.setItem(r, c, new QStandardItem(QString::number(r * 0.25 + c, 'f', 2)));
        }
    }
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);
    window.resize(1280, 860);
    kpx::StartupProbe::Install(&window);
    window.show();
    return app.exec();
}
