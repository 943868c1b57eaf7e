// Qt's own dialog texts come in Chinese once the translation is installed.
#include "platform/qt/app_translations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

TEST(AppTranslations, QtDialogTextsBecomeChinese) {
    test::EnsureQtApp();
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    EXPECT_TRUE(InstallQtTranslations(*QCoreApplication::instance()))
        << "a second call is harmless";
    const QString open = QCoreApplication::translate("QFileDialog", "&Open");
    EXPECT_NE(open, QStringLiteral("&Open"));
    EXPECT_TRUE(open.contains(QStringLiteral("打开"))) << open.toStdString();
}

} // namespace
} // namespace kpx
