// File > "Speech Voice...": the installed voices by language, the chosen one highlighted;
// OK keeps the highlighted voice in VOXNOTE.INI, Cancel keeps what was there, Try speaks a
// sample and plays it (here: to no sound server), and missing speech data is said.
#include "tests/editor/form_fixture.h"

#include "editor/speech_settings.h"
#include "editor/speech_voice.h"
#include "runtime/control.h"
#include "runtime/speech/text_to_speech.h"

#include <QTemporaryDir>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;

namespace {

// Runs the SpeechVoice coroutine with its real window and works it as a user would. open() starts
// the coroutine through run() and turns the event loop until the window is shown; the test then
// uses the list and buttons, and done becomes true when the coroutine has come to its end.
// VOXNOTE.INI in the test's folder carries the choice in and out, so a test writes it before
// open() and reads the result after done. A window that a test leaves open is closed in TearDown.
class SpeechVoiceWindow : public FormTest {
protected:
    // The coroutine works with voiceThread and sets done, both members of this fixture, so it has
    // to end before they go. The close is posted as an event and the loop turned until run() has
    // finished.
    void TearDown() override {
        if (runtime::Window* window = voiceWindow(); window && !done) {
            window->post(runtime::EventKind::CloseWindow);
            EXPECT_TRUE(spinUntil([&] { return done; }));
        }
        // The data folder is not part of the fixture: without this call the temporary folder set
        // by the missing-data test would stay set for the tests after it.
        speech::setDataFolder(QString());
        FormTest::TearDown();
    }
    static runtime::Window* voiceWindow() {
        for (runtime::Window* window : runtime::openWindows()) {
            if (window->description().label == QLatin1String("SPEECHVOICE$WINDOW") &&
                !window->isClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    // Throws because ASSERT_ macros need a function that returns void. ADD_FAILURE records the
    // message, and the exception ends the test before it can use a null window.
    runtime::Window& open() {
        task = run();
        runtime::Window* window = nullptr;
        const bool shown = spinUntil([&] {
            window = voiceWindow();
            return window != nullptr && window->isShown();
        });
        if (!shown) {
            ADD_FAILURE() << "the voice window did not show";
            throw std::runtime_error("no window");
        }
        return *window;
    }
    QCoro::Task<> run() {
        co_await SpeechVoice(voiceThread);
        done = true;
    }
    void writeIni(const QByteArray& text) {
        writeBytes(folder.file(QStringLiteral("VOXNOTE.INI")), text);
    }
    QByteArray ini() { return fileBytes(folder.file(QStringLiteral("VOXNOTE.INI"))); }
    // Rows count from 1, which leaves 0 to mean that no row matched. Callers pass the separator
    // too: "de  -  " finds "de  -  German" but not a longer code that merely begins with "de".
    static int rowStarting(runtime::ListControl* list, const QString& start) {
        for (int row = 1; row <= list->rowCount(); ++row) {
            if (list->rowText(row).startsWith(start)) {
                return row;
            }
        }
        return 0;
    }

    core::Thread voiceThread{7, core::DefaultThreadStack};
    QCoro::Task<> task;
    bool done = false;
};

} // namespace

// The row shows the language code "en-us" while the INI file keeps the voice as "gmw/en-US", so
// this also checks the way from row to voice.
TEST_F(SpeechVoiceWindow, OpensOnTheChosenVoiceAndOkKeepsTheHighlightedOne) {
    writeIni("[Speech]\nVoice=gmw/de\n");
    runtime::Window& window = open();
    runtime::ListControl* list = window.list(FieldVoiceList);
    EXPECT_GT(list->rowCount(), 50);
    EXPECT_EQ(list->rowText(list->selectedRow()), QStringLiteral("de  -  German"));
    const int american = rowStarting(list, QStringLiteral("en-us  -  "));
    ASSERT_GT(american, 0);
    list->selectRow(american);
    window.button(FieldVoiceOk)->click();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_TRUE(ini().contains("Voice=gmw/en-US")) << ini().constData();
    EXPECT_EQ(speechVoice(), QStringLiteral("gmw/en-US"));
}

// The highlight is moved first, so a window that stored the choice on highlighting instead of on
// OK would fail here.
TEST_F(SpeechVoiceWindow, CancelKeepsTheChoiceThatWasThere) {
    writeIni("[Speech]\nVoice=gmw/de\n");
    runtime::Window& window = open();
    runtime::ListControl* list = window.list(FieldVoiceList);
    list->selectRow(rowStarting(list, QStringLiteral("en-us  -  ")));
    window.button(FieldVoiceCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(speechVoice(), QStringLiteral("gmw/de"));
    EXPECT_TRUE(ini().startsWith("[Speech]\nVoice=gmw/de\n")) << ini().constData();
}

TEST_F(SpeechVoiceWindow, TrySpeaksTheSampleAndPlaysIt) {
    runtime::Window& window = open();
    runtime::ListControl* list = window.list(FieldVoiceList);
    list->selectRow(rowStarting(list, QStringLiteral("de  -  ")));
    boxes.clear();
    window.button(FieldVoiceTry)->click();
    // Spoken, then sent to play: without a sound server that is the play's own box.
    ASSERT_TRUE(spinUntil([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.lines(), QStringList{QStringLiteral("Error #326|MCI Error")});
    EXPECT_FALSE(done) << "Try closed the window";
    EXPECT_FALSE(ini().contains("Voice=")) << "Try kept a choice";
}

TEST_F(SpeechVoiceWindow, MissingSpeechDataIsSaidAndNothingIsListed) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Has to come before open(), since the window lists the voices as it opens.
    speech::setDataFolder(empty.path());
    runtime::Window& window = open();
    ASSERT_TRUE(spinUntil([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.lines(),
              QStringList{QStringLiteral("Speech|The speech data cannot be read, so the text "
                                         "cannot be spoken. Install the package espeak-ng-data.")});
    EXPECT_EQ(window.list(FieldVoiceList)->rowCount(), 0);
    window.button(FieldVoiceOk)->click();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(ini().contains("Voice=")) << "a voice was kept without any being there";
}
