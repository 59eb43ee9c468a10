#pragma once
// The form's tests with the test sound server: the application frame open (its status bar
// shows how a recording goes), the server checked to be there, and the speaker and
// microphone of tests/sound.

#include "tests/editor/form_fixture.h"
#include "tests/sound/sound_fixture.h"

#include <memory>

namespace vocalert::testing {

class FormSoundTest : public FormTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame's status-bar zone 2.
    QString zone2() const { return frame_->statusText(2); }
    // Presses Record and waits until the form shows the state it went into.
    void pressRecord(runtime::Window& form, const QString& expectedText);

    core::Thread frameThread{0, core::DefaultThreadStack};

private:
    std::unique_ptr<runtime::Window> frame_;
};

} // namespace vocalert::testing
