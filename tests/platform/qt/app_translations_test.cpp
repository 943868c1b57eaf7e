// Qt's own dialog texts come in Chinese once the translation is installed.
#include "platform/qt/app_translations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

// InstallQtTranslations returns true when the translation loads, and calling it again still
// succeeds. After that, QCoreApplication::translate gives Chinese for QFileDialog's strings.
TEST(AppTranslations, QtDialogTextsBecomeChinese) {
    test::EnsureQtApp();
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    EXPECT_TRUE(InstallQtTranslations(*QCoreApplication::instance()))
        << "a second call is harmless";
    const QString open = QCoreApplication::translate("QFileDialog", "&Open");
    EXPECT_NE(open, QStringLiteral("&Open"));
    EXPECT_TRUE(open.contains(QStringLiteral("打开"))) << open.toStdString();
}

// After installation the default QLocale is Chinese for China. Short dates then use slashes and a
// 24-hour clock, and data sizes end in the Chinese word for bytes.
TEST(AppTranslations, DatesAndSizesComeInChinese) {
    test::EnsureQtApp();
    InstallQtTranslations(*QCoreApplication::instance());
    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::Chinese);
    EXPECT_EQ(locale.territory(), QLocale::China);
    const QDateTime modified(QDate(2026, 12, 16), QTime(12, 17, 48));
    EXPECT_EQ(locale.toString(modified, QLocale::ShortFormat), QStringLiteral("2026/12/16 12:17"));
    EXPECT_EQ(locale.formattedDataSize(500), QStringLiteral("500 字节"));
}

} // namespace
} // namespace kpx
