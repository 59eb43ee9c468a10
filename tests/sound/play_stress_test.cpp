// Playing while the machine is busy: hundreds of short sounds started and ended every way
// the program ends them (played out, "close all" at once or a moment later, the session
// going away), on two cores that the test keeps busy itself. A sound that ends must never
// bring the program down, whatever the sound server's thread is doing at that moment.

#include "sound_fixture.h"

#include "runtime/sound/mci_session.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <malloc.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace vocalert::runtime;
using namespace vocalert::testing;

namespace {

constexpr quint32 Ok = 0;
constexpr int Cycles = 500;

// Holds this process to two cores (every thread it starts from now on, Qt's sound thread
// included) and keeps them busy with spinning threads for as long as it lives.
class CpuLoad {
public:
    explicit CpuLoad(int spinners) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        }
        pinned_ = sched_setaffinity(0, sizeof two, &two) == 0;
        for (int i = 0; i < spinners; ++i) {
            threads_.emplace_back([this] {
                volatile unsigned long sink = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 100000; ++k) {
                        sink = sink + k;
                    }
                }
            });
        }
    }
    ~CpuLoad() {
        stop_ = true;
        for (auto& t : threads_) {
            t.join();
        }
    }
    bool pinned() const { return pinned_; }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    bool pinned_ = false;
};

// Fills memory as it is freed, so that whatever is used after it was freed (by the sound
// server's thread, say) shows at once instead of reading what happened to be left there.
class ScribbleFreedMemory {
public:
    ScribbleFreedMemory() { mallopt(M_PERTURB, 0xBE); }
    ~ScribbleFreedMemory() { mallopt(M_PERTURB, 0); }
    ScribbleFreedMemory(const ScribbleFreedMemory&) = delete;
    ScribbleFreedMemory& operator=(const ScribbleFreedMemory&) = delete;
};

class PlayUnderLoad : public SoundServerTest {
protected:
    ScratchFolder folder;
    ScribbleFreedMemory scribble;
};

TEST_F(PlayUnderLoad, FiveHundredPlayStopAndCloseAllCyclesEndWithoutAFault) {
    writeTone(folder.file(QStringLiteral("short.wav")), {.hz = 800, .seconds = 0.04});
    writeTone(folder.file(QStringLiteral("longer.wav")),
              {.hz = 600, .seconds = 0.12, .eightBit = true});
    CpuLoad load(4);
    ASSERT_TRUE(load.pinned());
    auto session = std::make_unique<MciSession>(MciSession::Kind::ReminderScan);
    MciSession form;
    int playedOut = 0;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        const QString file =
            cycle % 4 == 0 ? QStringLiteral("longer.wav") : QStringLiteral("short.wav");
        ASSERT_EQ(send(*session, QStringLiteral("play ") + file), Ok);
        switch (cycle % 6) {
        case 0: // played to their end, three at once: the moment a sound ends is the
        case 1: // one that counts
        case 2:
            ASSERT_EQ(send(*session, QStringLiteral("play short.wav")), Ok);
            ASSERT_EQ(send(*session, QStringLiteral("play short.wav")), Ok);
            ASSERT_TRUE(spinUntil([&] { return session->playingCount() == 0; }));
            ++playedOut;
            break;
        case 3: // stopped by another form's "close all" while it plays, or just at its end
            spinFor(cycle % 50);
            ASSERT_EQ(send(form, QStringLiteral("close all")), Ok);
            break;
        case 4: // its own "close all" at once, with a second sound playing
            ASSERT_EQ(send(*session, QStringLiteral("play short.wav")), Ok);
            ASSERT_EQ(send(*session, QStringLiteral("close all")), Ok);
            break;
        case 5: // the list window goes away with its sound
            spinFor(cycle % 50);
            session = std::make_unique<MciSession>(MciSession::Kind::ReminderScan);
            break;
        }
        QCoreApplication::processEvents();
    }
    session.reset();
    spinFor(200); // what the streams still had to do after their sessions went
    EXPECT_EQ(playedOut, (Cycles + 5) / 6 * 3 - (Cycles % 6 < 3 ? 3 - Cycles % 6 : 0));
}

} // namespace
