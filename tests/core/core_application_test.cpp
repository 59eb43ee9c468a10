// The core's tests run without a window system: their application is a plain
// QCoreApplication, so a part of the core that needed a screen could not pass them.
#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(CoreTests, RunOnAnApplicationWithoutWindows) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
}
