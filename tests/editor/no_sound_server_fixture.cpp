// Every test of this program runs without a sound server: PULSE_SERVER names a socket
// that does not exist, set before any test can make Qt look for audio devices.

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

class NoSoundServer : public ::testing::Environment {
public:
    void SetUp() override { qputenv("PULSE_SERVER", QByteArray(VOCALERT_MISSING_SOUND_SERVER)); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new NoSoundServer);

} // namespace
