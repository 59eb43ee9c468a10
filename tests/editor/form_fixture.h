#pragma once
// What the reminder form's tests share: a scratch folder made current (REMINDER and the
// wave files live there), message boxes answered by caption, the list's thread on which
// the form runs, and a way to call the form for a request as the reminder list does and
// drive it through its real controls.

#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"
#include "store/reminder_store.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vocalert::testing {

// Answers every message box: with the next answer given for its caption, else with its
// default button. Records what was shown. A reminder saved without a time is kept (the
// question "No Time" answered Keep): most tests enter no time, and those about the
// question give their own answers.
class FormBoxes {
public:
    FormBoxes();
    ~FormBoxes();
    FormBoxes(const FormBoxes&) = delete;
    FormBoxes& operator=(const FormBoxes&) = delete;

    void answer(const QString& caption, runtime::Button button) {
        answers_[caption].push_back(button);
    }
    // The answer to every box of this caption once the answers given for it are used up.
    void answerAlways(const QString& caption, runtime::Button button) { always_[caption] = button; }
    // Called with each box before it is answered.
    std::function<void(const runtime::MessageBoxRequest&)> onBox;

    const std::vector<runtime::MessageBoxRequest>& shown() const { return shown_; }
    // "caption|text" of every box shown, in order.
    QStringList lines() const;
    // The same for the sound error boxes only ("Error #...").
    QStringList soundErrors() const;
    void clear() { shown_.clear(); }

private:
    std::map<QString, std::deque<runtime::Button>> answers_;
    std::map<QString, runtime::Button> always_;
    std::vector<runtime::MessageBoxRequest> shown_;
};

// A reminder as a test writes it into the file.
struct TestReminder {
    std::uint32_t id = 0;
    QString text;
    std::int32_t date = 0;
    std::int32_t time = 0;
    QString waveFile;
    std::uint8_t repeats = 1;
    std::int32_t mirroredDate = 0;
    std::int32_t mirroredTime = 0;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void addReminder(const TestReminder& reminder);
    // The reminder with this identifier as the file holds it (read on a thread of its own,
    // so the form's buffer is not touched).
    std::optional<store::ReminderRecord> stored(std::uint32_t id);
    std::vector<std::uint32_t> storedIds();

    // Calls the form on `on` as the list does: for an insert with the buffer cleared, for
    // a change or delete with reminder `id` read again, change detection armed.
    void startForm(core::Request request, std::uint32_t id = 0, core::Thread* on = nullptr);
    // Waits until the form's window shows and the form has handled its opening; fails the
    // test when it does not.
    runtime::Window& form();
    // The form window open on `on`, if any.
    static runtime::Window* formWindow(const core::Thread* on = nullptr);
    // Waits for the form started last to end; false when it did not.
    bool formEnds(int timeoutMs = 15000);
    bool ended() const { return calls_.empty() ? false : calls_.back()->ended; }
    core::Response response() const {
        return calls_.empty() ? core::Response::None : calls_.back()->response;
    }

    // Driving the form as a user would. click() waits until the button is enabled.
    void enterText(runtime::FieldId field, const QString& text);
    void click(runtime::FieldId field);
    QString text(runtime::FieldId field);
    bool enabled(runtime::FieldId field);
    // Waits until the form has handled the events queued so far, as long as handling them
    // moves no focus to the text: a test acts faster than any user, who could not type
    // before the form had taken its opening. It leaves Enter-as-Tab off, as the focus
    // moving to Record does.
    void settle();

    store::ReminderRecord buffer() { return store::ReminderFile(thread).record(); }
    static QByteArray fileBytes(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);

    ScratchFolder folder;
    FormBoxes boxes;
    // The reminder file the form works on, handed to each of the threads below.
    store::ReminderStore reminders;
    core::Thread thread{1, core::DefaultThreadStack};
    // A second list window's thread, for two forms open at once.
    core::Thread secondThread{2, core::DefaultThreadStack};
    core::Thread checker{99, core::DefaultThreadStack};

private:
    struct Call {
        core::Thread* thread = nullptr;
        bool ended = false;
        core::Response response = core::Response::None;
        QCoro::Task<> task;
    };
    std::vector<std::unique_ptr<Call>> calls_;
    runtime::Window* settledWindow_ = nullptr;
    shell::ReminderFileUse use_;
};

// The text of a record's REM:WORD, REM:WAVEFILE.
QString word(const store::ReminderRecord& record);
QString wave(const store::ReminderRecord& record);

} // namespace vocalert::testing
