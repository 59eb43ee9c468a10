/*
 * Puts a sound server and an open application frame around the form's tests. Set-up points the
 * sound client at a server, has pactl prove that it answers, and only then opens the form fixture
 * and the frame. Pressing Record waits on the button before and after the click, so a test goes on
 * from a known state.
 */
#include "tests/editor/sound/form_sound_fixture.h"

#include "shell/main_frame.h"

#include <QProcess>

namespace vocalert::testing {

void FormSoundTest::SetUp() {
    // Qt reads these when it first looks for audio devices, which no test does before.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        // A server already named in the environment is kept, with its runtime folder.
        const QByteArray dir = VOCALERT_SOUND_SERVER_DIR;
        qputenv("XDG_RUNTIME_DIR", dir + "/run");
        qputenv("PULSE_SERVER", "unix:" + dir + "/run/native");
    }
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    ASSERT_TRUE(pactl.waitForFinished(5000) && pactl.exitCode() == 0)
        << "no sound server at PULSE_SERVER=" << qgetenv("PULSE_SERVER").constData()
        << "; run these tests through ctest, which starts one";
    FormTest::SetUp();
    frame_ = std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread);
    frame_->display();
}

void FormSoundTest::TearDown() {
    // The frame stays open while the form fixture is taken down.
    FormTest::TearDown();
    frame_.reset();
}

void FormSoundTest::pressRecord(runtime::Window& form, const QString& expectedText) {
    ASSERT_TRUE(spinUntil([&] { return form.control(editor::FieldRecord)->isEnabled(); }))
        << "Record stays disabled";
    form.button(editor::FieldRecord)->click();
    ASSERT_TRUE(spinUntil([&] {
        return form.control(editor::FieldRecord)->text() == expectedText;
    })) << "Record did not turn to "
        << expectedText.toStdString();
}

} // namespace vocalert::testing
