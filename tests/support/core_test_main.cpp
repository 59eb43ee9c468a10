// Test main of the core's tests: a QCoreApplication (an event loop, timers, no window
// system), then GoogleTest. Nothing these tests reach may need a screen. The caller's libpq
// settings go first (kit/caller_pg_settings.h).
#include "tests/support/kit/caller_pg_settings.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vocalert::testing::dropCallerPgSettings();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
