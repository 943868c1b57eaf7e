// Saves offscreen grabs of dialogs for a look by eye, in KPX_SCREENSHOT_DIR or beside the test.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace kpx::test {

inline void SaveScreenshot(QWidget& widget, const char* name) {
    if (!widget.isVisible())
        widget.show();
    if (widget.layout())
        widget.layout()->activate();
    QCoreApplication::processEvents();
    const QString dir =
        qEnvironmentVariable("KPX_SCREENSHOT_DIR", QStringLiteral(KPX_TEST_OUTPUT_DIR));
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QString::fromUtf8(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

} // namespace kpx::test
