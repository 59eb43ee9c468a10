// A refused value's message reaches assistive tools as well as zone 1 of the frame's status
// bar: the frame's notification takes the message as its name and shows (a screen reader
// speaks a notification as it shows), shows again for the next refusal, and hides when the
// message is taken back. Read through Qt's accessibility interface from the form's real time
// spin typed into on the offscreen platform, where Qt sends no accessibility events (it has
// no accessibility bridge there): each showing and hiding is counted from the widget's own
// show and hide events, which are what Qt tells the bridge of. That the desktop's
// accessibility bus announces it is checked by keyboard_path.py.
#include "core/date_time.h"
#include "editor/reminder_form_window.h"
#include "runtime/frame_status.h"
#include "runtime/input_announcement.h"
#include "tests/accessibility/accessibility_fixture.h"
#include "tests/runtime/control_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace vocalert::testing {
namespace {

using runtime::EventKind;

// Counts the times a widget shows, as the bridge would be told ("showing" set).
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* widget) { widget->installEventFilter(this); }
    int take() { return std::exchange(shows_, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        static_cast<void>(watched);
        shows_ += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }

private:
    int shows_ = 0;
};

class RefusedInputAnnouncement : public ::testing::Test {
protected:
    RefusedInputAnnouncement() { frame_.display(); }
    ~RefusedInputAnnouncement() override { frame_.close(); }

    // Types `text` into the form's time and leaves it by Tab; gives whether it was refused
    // (the form's procedure then shows the refusal, as this does).
    bool typeTimeAndTab(ControlWindow& form, const QString& text) {
        form.window().select(editor::FieldTime);
        auto* line = form.widgetOf(editor::FieldTime)->findChild<QLineEdit*>();
        EXPECT_TRUE(spinUntil([&] { return line->hasFocus(); }));
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto kinds = form.takeKinds();
        const bool refused =
            std::find(kinds.begin(), kinds.end(),
                      std::make_pair(EventKind::Rejected, int(editor::FieldTime))) != kinds.end();
        if (refused) {
            form.window().showRejected(editor::FieldTime);
        }
        return refused;
    }

    core::Thread frameThread_{7, 0};
    runtime::Window frame_{{.label = QStringLiteral("FRAME$APPFRAME"),
                            .kind = runtime::WindowKind::Frame,
                            .at = {-1, -1, 300, 100},
                            .statusZones = {-1}},
                           frameThread_};
};

TEST_F(RefusedInputAnnouncement, TheMessageShowsAsANotificationEachTimeAndHidesWhenTakenBack) {
    ControlWindow form(editor::reminderUpdateFormDescription());
    qint64 time = 0;
    form.window()
        .control(editor::FieldTime)
        ->bindNumber([&] { return time; }, [&](qint64 v) { time = v; });
    form.window().display();
    const QString message = QStringLiteral("Type a time as 5:30PM");
    EXPECT_EQ(runtime::inputAnnouncement(frame_.widget()), nullptr) << "nothing to say yet";

    ASSERT_TRUE(typeTimeAndTab(form, QStringLiteral("99:99")));
    EXPECT_EQ(runtime::frameStatusText(1), message);
    QWidget* note = runtime::inputAnnouncement(frame_.widget());
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible()) << "the refusal is spoken as it shows";
    EXPECT_EQ(accessibleOf(note)->role(), QAccessible::Notification);
    EXPECT_EQ(accessibleName(note), message);
    EXPECT_EQ(unnamedControls(frame_.widget()), QStringList());

    // The same refusal once more is spoken once more: the notification shows anew.
    ShowCount shows(note);
    ASSERT_TRUE(typeTimeAndTab(form, QStringLiteral("25:00")));
    EXPECT_EQ(shows.take(), 1);
    EXPECT_EQ(accessibleName(note), message);

    // A time that fits takes the message back; the notification hides with it.
    ASSERT_FALSE(typeTimeAndTab(form, QStringLiteral("9:30AM")));
    EXPECT_EQ(runtime::inputMessage(), QString());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(shows.take(), 0);
    EXPECT_EQ(time, core::timeValue(QTime(9, 30)));
}

} // namespace
} // namespace vocalert::testing
