/*
 * Prints a failure as one formatted message and flushes at once, so a parent reading a pipe need
 * not wait.
 */
#include "tests/support/station/station_commands.h"

#include <cstdio>

namespace vocalert::testing::station {

int failed(const char* what, const core::CurrentError& error) {
    std::printf("failed %s: %d %s %s\n", what, error.code, qPrintable(error.driverCode),
                qPrintable(error.driverText));
    std::fflush(stdout);
    return Failed;
}

} // namespace vocalert::testing::station
