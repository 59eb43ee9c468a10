// Every message the program shows in zone 1 of the frame's status bar is readable whole
// there, on the frame at its first size: the controls' and menu items' messages, the
// windows' resting messages, the hints about refused input, the full check's lines and the
// sign of a reminder that played, alone and with a message below it. Measured on the real
// status bar with the metrics of its font.
#include "editor/reminder_form_window.h"
#include "editor/speech_voice.h"
#include "runtime/frame_status.h"
#include "runtime/input_hint.h"
#include "runtime/play_sign.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/missed_reminders_window.h"
#include "shell/about_vocalert.h"
#include "shell/logo_screen.h"
#include "shell/main_frame.h"
#include "tests/support/run_task.h"
#include "viewer/help_windows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vocalert::scheduler {
namespace {

using vocalert::testing::spinUntil;

void addMenu(QStringList& messages, const std::vector<runtime::MenuItemDescription>& items) {
    for (const runtime::MenuItemDescription& item : items) {
        messages << item.statusMessage;
        addMenu(messages, item.items);
    }
}

void addWindow(QStringList& messages, const runtime::WindowDescription& d) {
    messages << d.statusMessage;
    for (const runtime::ControlDescription& c : d.controls) {
        messages << c.statusMessage << c.tooltip;
        // Entries and spins with a picture tell how to type a value they refused.
        if ((c.kind == runtime::ControlKind::Entry || c.kind == runtime::ControlKind::Spin) &&
            !c.picture.isEmpty()) {
            messages << runtime::inputHint(c);
        }
    }
}

// What zone 1 can be given, from every window of the program.
QStringList zoneOneMessages() {
    QStringList messages;
    const runtime::WindowDescription frame = shell::mainFrameDescription();
    addMenu(messages, frame.menu);
    addWindow(messages, frame);
    for (const runtime::ControlDescription& c : frame.toolbar.controls) {
        messages << c.statusMessage << c.tooltip;
    }
    for (const runtime::WindowDescription& d :
         {browseRemindersDescription(), missedRemindersDescription(),
          editor::reminderUpdateFormDescription(), editor::speechVoiceDescription(),
          viewer::viewWindowDescription(), viewer::progressWindowDescription(),
          viewer::searchWindowDescription(), shell::aboutVocalertDescription(),
          shell::logoScreenDescription()}) {
        addWindow(messages, d);
    }
    // A character outside Windows-1252, the widest the zone's font draws.
    messages << runtime::refusedCharacterMessage(QStringLiteral("\u0416"));
    // The form's own message for a reminder left without a text (editor/reminder_form.cpp).
    messages << QStringLiteral("A reminder needs a text: type what it should remind you of");
    // The full check's lines (store/full_check.cpp).
    messages << QStringLiteral("Checking the reminder file... 100%")
             << QStringLiteral("Checking the reminder file... done")
             << QStringLiteral("Checking the reminder file... damage found");
    messages.removeAll(QString());
    messages.removeDuplicates();
    return messages;
}

class ZoneOne : public ::testing::Test {
protected:
    ZoneOne() : frame_(std::make_unique<runtime::Window>(shell::mainFrameDescription(), thread_)) {
        frame_->display();
        zone_ = frame_->widget()->findChild<QLabel*>(QStringLiteral("zone1"));
    }

    // Whether zone 1 shows `text` whole: every line of it, wrapped at the zone's width, within
    // the zone as it is laid out now.
    bool showsWhole(const QString& text) const {
        const QRect room = zone_->contentsRect();
        const QRect needed = QFontMetrics(zone_->font())
                                 .boundingRect(QRect(0, 0, room.width(), 100000),
                                               Qt::TextWordWrap | int(zone_->alignment()), text);
        return zone_->text() == text && needed.width() <= room.width() &&
               needed.height() <= room.height();
    }

    core::Thread thread_{0, 0};
    std::unique_ptr<runtime::Window> frame_;
    QLabel* zone_ = nullptr;
};

TEST_F(ZoneOne, EveryMessageOfTheProgramIsShownWholeAtTheFirstSize) {
    ASSERT_NE(zone_, nullptr);
    const QSize first = frame_->widget()->size();
    const QStringList messages = zoneOneMessages();
    ASSERT_GT(messages.size(), 40);
    for (const QString& message : messages) {
        runtime::setFrameStatusText(1, message);
        EXPECT_TRUE(spinUntil([&] { return showsWhole(message); }, 5000))
            << "\"" << message.toStdString() << "\" in " << zone_->contentsRect().width() << "x"
            << zone_->contentsRect().height() << " px";
    }
    EXPECT_EQ(frame_->widget()->size(), first) << "the frame keeps its size";
    // A short message again: the zone is one line high again.
    runtime::setFrameStatusText(1, QStringLiteral("Ready"));
    const int frame = zone_->height() - zone_->contentsRect().height();
    const int lineSpacing = QFontMetrics(zone_->font()).lineSpacing();
    EXPECT_TRUE(spinUntil([&] { return zone_->height() < frame + 2 * lineSpacing; }))
        << zone_->height();
}

TEST_F(ZoneOne, TheSignOfALongReminderWithTheLongestMessageBelowItIsShownWhole) {
    ASSERT_NE(zone_, nullptr);
    QStringList messages = zoneOneMessages();
    const QString longest =
        *std::max_element(messages.begin(), messages.end(),
                          [](const QString& a, const QString& b) { return a.size() < b.size(); });
    // The widest time and a text of the full 30 characters, words of the widest letter.
    runtime::showPlaySign(QStringLiteral("12:59PM  WWWWWWWWW WWWWWWWWW WWWWWWWWWW"));
    const QString sign = runtime::playSign();
    runtime::setFrameStatusText(1, longest);
    const QString both = sign + QLatin1Char('\n') + longest;
    EXPECT_TRUE(spinUntil([&] { return showsWhole(both); }, 5000)) << zone_->text().toStdString();
}

} // namespace
} // namespace vocalert::scheduler
