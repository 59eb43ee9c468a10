/*
 * Drives the reminder form the way a user would, answers its message boxes by script and looks at
 * the stored records behind it. SetUp() gives three thread objects the same store and holds the
 * reminder file open for the whole test. startForm() reads the record and starts the form as a
 * coroutine; the helpers that type, click and look then go through form(), which runs the event
 * loop until the window is shown and settled. Records are added and checked on the separate
 * checker thread. Every started form is kept in calls_, so TearDown() can close those still open
 * before it lets go of the file.
 */
#include "tests/editor/form_fixture.h"
#include "shell/reminder_opening.h"
#include "tests/support/stored_reminder.h"

#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "editor/reminder_update_form.h"
#include "store/store_context.h"

#include <QFile>

namespace vocalert::testing {

using core::Request;

// The responder keeps a pointer to this object, which must therefore stay where it is until the
// destructor takes the responder out.
FormBoxes::FormBoxes() {
    answerAlways(QStringLiteral("No Time"), runtime::Button::Yes);
    runtime::setMessageBoxResponder(
        [this](runtime::MessageBoxRequest request) -> QCoro::Task<runtime::Button> {
            // The box is recorded before onBox runs, so a callback that looks at shown() finds the
            // current box there already.
            shown_.push_back(request);
            if (onBox) {
                onBox(request);
            }
            runtime::Button answer = request.defaultButton != runtime::Button::None
                                         ? request.defaultButton
                                         : runtime::Button::Ok;
            // Later choices override earlier ones: the default button (or Ok if there is none),
            // then a standing answer for the caption, then the next queued answer. With Yes and No
            // queued, the first box gets Yes, the second No, and a third falls back to the
            // standing or default answer.
            if (const auto always = always_.find(request.caption); always != always_.end()) {
                answer = always->second;
            }
            auto it = answers_.find(request.caption);
            if (it != answers_.end() && !it->second.empty()) {
                answer = it->second.front();
                it->second.pop_front();
            }
            co_return answer;
        });
}

// Without this a later box would call into a destroyed object.
FormBoxes::~FormBoxes() {
    runtime::setMessageBoxResponder({});
}

// Joins caption and text with a bar, so one string comparison covers both, and filtering on
// "caption|" picks out one kind of box.
QStringList FormBoxes::lines() const {
    QStringList out;
    for (const auto& box : shown_) {
        out << box.caption + QLatin1Char('|') + box.text;
    }
    return out;
}

QStringList FormBoxes::soundErrors() const {
    QStringList out;
    for (const auto& box : shown_) {
        if (box.caption.startsWith(QLatin1String("Error #"))) {
            out << box.caption + QLatin1Char('|') + box.text;
        }
    }
    return out;
}

QString word(const store::ReminderRecord& record) {
    return store::wordText(record);
}

QString wave(const store::ReminderRecord& record) {
    return store::waveFileText(record);
}

void FormTest::SetUp() {
    // The stores must be in place before the file is acquired below, and all three threads get the
    // same one, so each sees what the others write.
    for (core::Thread* each : {&thread, &secondThread, &checker}) {
        store::handStore(*each, reminders);
    }
    auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(use && use->held());
    // Moved into the fixture so that the hold outlasts this method; TearDown() releases it.
    use_ = std::move(*use);
    ASSERT_TRUE(boxes.shown().empty()) << "opening REMINDER showed a box";
}

void FormTest::TearDown() {
    for (const auto& call : calls_) {
        if (!call->ended) {
            // A form may have no open window at this point. Then there is nothing to post to, and
            // only the wait is left.
            if (runtime::Window* window = formWindow(call->thread)) {
                window->post(runtime::EventKind::CloseWindow);
            }
            EXPECT_TRUE(spinUntil([&] { return call->ended; }, 15000)) << "the form did not end";
        }
    }
    // Comes after the forms have ended, since they work on the file this hold keeps open.
    use_.release();
    core::resetClock();
}

void FormTest::addReminder(const TestReminder& reminder) {
    store::ReminderFile file(checker);
    file.clear();
    store::ReminderRecord& record = file.record();
    record.wordId = reminder.id;
    store::setWordText(record, reminder.text);
    // Only a null name is replaced by the one made from the id, so 5 becomes REM00005.WAV. An
    // empty name that is not null is stored as given.
    store::setWaveFileText(
        record, reminder.waveFile.isNull()
                    ? QStringLiteral("REM%1.WAV").arg(reminder.id, 5, 10, QLatin1Char('0'))
                    : reminder.waveFile);
    record.date = reminder.date;
    record.time = reminder.time;
    record.repeatNum = reminder.repeats;
    record.mirroredRepeatNum = reminder.repeats;
    record.mirroredDate = reminder.mirroredDate;
    record.mirroredTime = reminder.mirroredTime;
    record.deleteReminder[0] = '0';
    runTask(file.add());
    ASSERT_EQ(core::errorCode(), 0) << "could not add reminder " << reminder.id;
}

std::optional<store::ReminderRecord> FormTest::stored(std::uint32_t id) {
    return testing::storedReminder(checker, id);
}

// Gives the ids in the order of Key1. Any status other than ok ends the loop, a read error as well
// as the end of the file.
std::vector<std::uint32_t> FormTest::storedIds() {
    store::ReminderFile file(checker);
    std::vector<std::uint32_t> ids;
    file.setToStart(store::ReminderKey::Key1);
    for (store::Status read = file.next(); read.ok(); read = file.next()) {
        ids.push_back(file.record().wordId);
    }
    return ids;
}

// Leaves the thread's record as a caller of the form would. An insert starts from a cleared buffer
// with no current record; the other requests read the reminder first, and fail the test here if it
// is not there.
void FormTest::startForm(Request request, std::uint32_t id, core::Thread* on) {
    core::Thread& t = on != nullptr ? *on : thread;
    store::ReminderFile file(t);
    if (request == Request::Insert) {
        file.forgetCurrentRecord();
        file.clear();
    } else {
        file.clear();
        file.record().wordId = id;
        file.setAtBuffer(store::ReminderKey::Key1);
        store::fillCurrentError(file.next());
        ASSERT_EQ(core::errorCode(), 0);
        // A read from a key position can succeed on a different record, so the id is checked too.
        ASSERT_EQ(file.record().wordId, id);
        const store::Position position = file.position(store::ReminderKey::Key2);
        // watch() must stand between taking the position and the reget, so that it covers the read
        // whose record the form works on.
        file.watch();
        store::fillCurrentError(file.reget(position));
        ASSERT_EQ(core::errorCode(), 0);
    }
    auto call = std::make_unique<Call>();
    call->thread = &t;
    // The lambda captures nothing, because it is gone after this statement while the coroutine
    // lives on; its parameters are kept in the coroutine frame. The Call is on the heap, so the
    // reference stays good when calls_ grows. The response is stored before ended is set, so
    // whoever sees the end also finds the response.
    call->task = [](Call& c, Request r) -> QCoro::Task<> {
        c.thread->callRequest = r;
        co_await editor::ReminderUpdateForm(*c.thread);
        c.response = c.thread->callResponse;
        c.ended = true;
    }(*call, request);
    calls_.push_back(std::move(call));
}

// Closed windows are passed over, as they may still be listed. A null thread matches the form of
// any thread.
runtime::Window* FormTest::formWindow(const core::Thread* on) {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == editor::ReminderFormLabel && !window->isClosed() &&
            (on == nullptr || &window->thread() == on)) {
            return window;
        }
    }
    return nullptr;
}

runtime::Window& FormTest::form() {
    const core::Thread* on = calls_.empty() ? nullptr : calls_.back()->thread;
    runtime::Window* window = nullptr;
    const bool shown = spinUntil([&] {
        window = formWindow(on);
        return window != nullptr && window->isShown();
    });
    if (!shown) {
        ADD_FAILURE() << "the form did not show";
        // A reference has to be returned, so a missing form is thrown as an exception and ends the
        // test there.
        throw std::runtime_error("no form");
    }
    // Settling is done once for each window; later calls return without posting another event to
    // the form.
    if (window != settledWindow_) {
        settledWindow_ = window;
        settle();
    }
    return *window;
}

void FormTest::settle() {
    const core::Thread* on = calls_.empty() ? nullptr : calls_.back()->thread;
    runtime::Window* window = formWindow(on);
    ASSERT_NE(window, nullptr);
    // The form ends Enter-as-Tab when Record gets the focus, and does nothing else then:
    // once it has, it has handled every event queued before.
    window->setEnterActsAsTab(true);
    // The event goes in behind those already queued, so the flag going off shows that they have
    // been handled. A form that closes meanwhile also ends the wait.
    window->post(runtime::EventKind::Selected, editor::FieldRecord);
    ASSERT_TRUE(spinUntil([&] { return formWindow(on) != window || !window->enterActsAsTab(); }))
        << "the form did not get round to its events";
}

bool FormTest::formEnds(int timeoutMs) {
    return spinUntil([this] { return ended(); }, timeoutMs);
}

// A wrong field fails the test, but the ASSERT returns only from this helper.
void FormTest::enterText(runtime::FieldId field, const QString& value) {
    auto* entry = form().entry(field);
    ASSERT_NE(entry, nullptr) << "field " << field << " is no entry";
    entry->enter(value);
}

void FormTest::click(runtime::FieldId field) {
    auto* button = form().button(field);
    ASSERT_NE(button, nullptr) << "field " << field << " is no button";
    // A test comes faster than a user, who sees the button enabled before clicking it.
    ASSERT_TRUE(spinUntil([&] { return button->isEnabled(); }))
        << "field " << field << " stays disabled";
    button->click();
}

QString FormTest::text(runtime::FieldId field) {
    return form().control(field)->text();
}

bool FormTest::enabled(runtime::FieldId field) {
    return form().control(field)->isEnabled();
}

// A file that cannot be opened gives the same empty result as an empty one, so compare with
// content that is not empty.
QByteArray FormTest::fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FormTest::writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace vocalert::testing
