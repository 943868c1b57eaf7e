// One QApplication for the widget tests, on the offscreen platform unless another is set.
#pragma once

#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace kpx::test {

// Deletes the application after the last test, so that its font caches are freed before
// the leak check at exit.
class QtAppEnvironment : public ::testing::Environment {
public:
    explicit QtAppEnvironment(QApplication* app) : m_app(app) {}
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app;
};

inline QApplication& EnsureQtApp() {
    static int argc = 1;
    static char name[] = "platform_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QApplication::setApplicationName("KPX");
        ::testing::AddGlobalTestEnvironment(new QtAppEnvironment(a));
        return a;
    }();
    return *app;
}

// First base or member of a fixture whose widgets are members, so the application exists
// before they are made.
struct QtAppUser {
    QtAppUser() { EnsureQtApp(); }
};

} // namespace kpx::test
