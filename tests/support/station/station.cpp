/*
 * Launches the station program from the path built in as VOCALERT_TEST_STATION_PATH and turns a
 * failed launch or a bad exit into a failure of the running test.
 */
#include "tests/support/station/station.h"

#include <gtest/gtest.h>

namespace vocalert::testing {

bool Station::start(const QStringList& arguments, const QProcessEnvironment& extra) {
    if (ChildProcess::start(QStringLiteral(VOCALERT_TEST_STATION_PATH), arguments, extra)) {
        return true;
    }
    ADD_FAILURE() << "the test station did not start: " << qPrintable(errorString());
    return false;
}

int Station::run(const QStringList& arguments, int timeoutMs) {
    Station station;
    if (!station.start(arguments)) {
        return -1;
    }
    const std::optional<int> code = station.waitForExit(timeoutMs);
    // An empty code also differs from 0, so a station without one fails here and gives -1 below.
    if (code != 0) {
        ADD_FAILURE() << "station said: " << station.readAllOutput().constData();
    }
    return code.value_or(-1);
}

} // namespace vocalert::testing
