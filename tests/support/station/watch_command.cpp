// The station as an open list window that looks for changes to the reminders: what it
// sees, and when, for a test that measures how soon another station's write shows.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "shell/program_store.h"
#include "store/file_change_watch.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace vocalert::testing::station {

int watchChanges(int ms) {
    store::FileChangeWatch watch(shell::programStore());
    std::printf("watching\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        // Looks ten times a second (a list window looks every second), so that the delay
        // printed is close to the moment the change became visible.
        spinFor(100);
        if (watch.changed()) {
            std::printf("changed %lld\n", QDateTime::currentMSecsSinceEpoch());
            std::fflush(stdout);
        }
    }
    return Succeeded;
}

} // namespace vocalert::testing::station
