// The splash and About windows, driven through their real widgets on the offscreen platform:
// the splash stays until the pointer has crossed its picture and left it, About closes with
// its Close button, and both are called from the frame as the program does.
#include "core/thread.h"
#include "runtime/images.h"
#include "runtime/window.h"
#include "shell/about_vocalert.h"
#include "shell/logo_screen.h"
#include "shell/main_frame.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vocalert::shell {
namespace {

using core::Thread;
using runtime::Control;
using runtime::Window;
using testing::spinFor;
using testing::spinUntil;

Window* windowLabelled(const QString& label) {
    for (Window* w : runtime::openWindows()) {
        if (w->description().label == label) {
            return w;
        }
    }
    return nullptr;
}

const QString Splash = QStringLiteral("LOGOSCREEN$WINDOW");
const QString About = QStringLiteral("ABOUTVOCALERT$WINDOW");

// Runs a procedure as a direct call on `thread` and notes when it has returned.
class Call {
public:
    Call(std::function<QCoro::Task<>(Thread&)> procedure, Thread& thread) {
        task_ = [](std::function<QCoro::Task<>(Thread&)> p, Thread& t,
                   bool& flag) -> QCoro::Task<> {
            co_await p(t);
            flag = true;
        }(std::move(procedure), thread, returned_);
    }
    bool returned() const { return returned_; }

private:
    bool returned_ = false;
    QCoro::Task<> task_;
};

// A point of the window's content, in dialogue units.
QPoint at(const Window& w, int xDu, int yDu) {
    return {w.duToPixelsX(xDu), w.duToPixelsY(yDu)};
}

// Moves the pointer and lets the procedure take what the move raised.
void movePointer(Window& w, QPoint where) {
    QTest::mouseMove(w.widget(), where);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class SplashAboutTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    Thread thread_{0, 0};
};

TEST_F(SplashAboutTest, SplashShowsItsPictureAndTexts) {
    Call call(LogoScreen, thread_);
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    EXPECT_EQ(splash->title(), QStringLiteral("Welcome and Thank You for Using Vocalert"));

    QStringList labels;
    for (const auto& c : splash->controls()) {
        labels << c->label();
    }
    EXPECT_EQ(labels, (QStringList{"?SPLASHREGION", "?IMAGE1", "?STRING2", "?STRING1"}));

    // The program's own picture, at its full size, shown in the picture control.
    const QPixmap picture =
        runtime::pictureFor(splash->control(FieldSplashImage)->description().icon);
    EXPECT_EQ(picture.size(), QSize(624, 384));
    auto* image = qobject_cast<QLabel*>(splash->control(FieldSplashImage)->widget());
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());

    // The version text, white and transparent, stands over the picture.
    Control* version = splash->control(FieldSplashVersion);
    EXPECT_EQ(version->text(), QStringLiteral("Version 1.0"));
    EXPECT_TRUE(image->geometry().contains(version->widget()->geometry().topLeft()));
    EXPECT_EQ(version->widget()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(version->widget()->autoFillBackground());
    EXPECT_EQ(
        splash->control(FieldSplashCopyright)->widget()->palette().color(QPalette::WindowText),
        QColor(0, 0, 128));

    splash->post(runtime::EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }));
}

TEST_F(SplashAboutTest, SplashClosesOnlyWhenThePointerLeavesThePictureItCrossed) {
    Call call(LogoScreen, thread_);
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    const QPoint margin = at(*splash, 2, 2);           // inside the window, outside the region
    const QPoint picture = at(*splash, 135, 90);       // the middle of the picture
    const QPoint underPicture = at(*splash, 135, 195); // the region below the picture

    // Pointer outside: nothing happens, however long it stays there. (The window is gone
    // once LogoScreen has returned, so each step stops the test at once if it did.)
    movePointer(*splash, margin);
    ASSERT_FALSE(call.returned());
    movePointer(*splash, QPoint(splash->widget()->width() + 40, 10));
    spinFor(200);
    ASSERT_FALSE(call.returned());

    // Onto the picture and on over the region: the splash stays.
    movePointer(*splash, picture);
    ASSERT_FALSE(call.returned()) << "closed when the pointer came onto the picture";
    movePointer(*splash, underPicture);
    spinFor(100);
    ASSERT_FALSE(call.returned());

    // Off it: the splash closes and LogoScreen returns.
    movePointer(*splash, margin);
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }, 3000));
    EXPECT_EQ(windowLabelled(Splash), nullptr);
    EXPECT_EQ(thread_.callResponse, core::Response::Cancelled);
}

// Without a pointing device the splash must pass too: a key, a click, or five seconds.
TEST_F(SplashAboutTest, SplashClosesOnAKey) {
    Call call(LogoScreen, thread_);
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    QTest::keyClick(splash->widget(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }, 3000)) << "a key did not close it";
}

TEST_F(SplashAboutTest, SplashClosesOnAClickOnItsPicture) {
    Call call(LogoScreen, thread_);
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    QWidget* picture = splash->control(FieldSplashImage)->widget();
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }, 3000)) << "a click did not close it";
}

TEST_F(SplashAboutTest, SplashClosesByItselfAfterFiveSeconds) {
    QElapsedTimer clock;
    clock.start();
    Call call(LogoScreen, thread_);
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }, 30000)) << "it stayed";
    EXPECT_GE(clock.elapsed(), 5000) << "it went before its five seconds";
}

TEST_F(SplashAboutTest, AboutShowsTheMakerAndClosesWithClose) {
    Call call(AboutVocalert, thread_);
    Window* about = windowLabelled(About);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(spinUntil([&] { return about->widget()->isVisible(); }));
    EXPECT_EQ(about->title(), QStringLiteral("About Vocalert"));

    QStringList labels;
    for (const auto& c : about->controls()) {
        labels << c->label();
    }
    EXPECT_EQ(labels, (QStringList{"?STRING1", "?STRING2", "?IMAGE2", "?STRING4", "?STRING5",
                                   "?STRING8", "?STRING6", "?STRING7", "?CLOSE"}));
    EXPECT_EQ(about->control(FieldAboutDesigned)->text(), QStringLiteral("Designed and Created"));
    EXPECT_EQ(about->control(FieldAboutBy)->text(), QStringLiteral("by"));
    EXPECT_TRUE(
        about->control(FieldAboutVersion)->text().startsWith(QStringLiteral("Version 1.0")));
    auto* picture = qobject_cast<QLabel*>(about->control(FieldAboutPicture)->widget());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull()) << "the maker's picture is among the resources";
    for (runtime::FieldId field : {FieldAboutVersion, FieldAboutRights}) {
        QWidget* w = about->control(field)->widget();
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        EXPECT_TRUE(w->font().italic());
    }
    // Every text fits the window and stays clear of the Close button.
    const QRect button = about->control(FieldAboutClose)->widget()->geometry();
    for (const auto& c : about->controls()) {
        const QRect r = c->widget()->geometry();
        EXPECT_TRUE(about->widget()->rect().contains(r)) << c->label().toStdString();
        if (c->field() != FieldAboutClose) {
            EXPECT_FALSE(r.intersects(button)) << c->label().toStdString();
        }
    }

    auto* close = qobject_cast<QPushButton*>(about->control(FieldAboutClose)->widget());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    spinFor(50);
    EXPECT_FALSE(call.returned());
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return call.returned(); }, 3000));
    EXPECT_EQ(windowLabelled(About), nullptr);
    EXPECT_EQ(thread_.callResponse, core::Response::Cancelled);
}

TEST_F(SplashAboutTest, BothWindowsReopenWhereTheyWereLeft) {
    for (const auto& [procedure, label] :
         {std::pair{std::function<QCoro::Task<>(Thread&)>(AboutVocalert), About},
          std::pair{std::function<QCoro::Task<>(Thread&)>(LogoScreen), Splash}}) {
        SCOPED_TRACE(label.toStdString());
        {
            Call call(procedure, thread_);
            Window* w = windowLabelled(label);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(spinUntil([&] { return w->isShown(); }));
            w->setPosition(40, 30);
            w->post(runtime::EventKind::CloseWindow);
            ASSERT_TRUE(spinUntil([&] { return call.returned(); }));
        }
        Call again(procedure, thread_);
        Window* w = windowLabelled(label);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x(), 40);
        EXPECT_EQ(w->y(), 30);
        w->post(runtime::EventKind::CloseWindow);
        ASSERT_TRUE(spinUntil([&] { return again.returned(); }));
    }
}

// The program's own order: the frame opens, the splash shows before the frame does and
// closes when the pointer crosses it, then About is reached from the Help menu on the
// frame's thread, twice, and the frame's menu goes on working after it.
TEST_F(SplashAboutTest, FrameShowsTheSplashFirstAndCallsAboutFromItsMenu) {
    MainProcedures procedures;
    procedures.logoScreen = LogoScreen;
    procedures.aboutVocalert = AboutVocalert;
    Call main([procedures](Thread& t) { return Main(t, procedures); }, thread_);

    Window* frame = windowLabelled(QStringLiteral("MAIN$APPFRAME"));
    Window* splash = windowLabelled(Splash);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(spinUntil([&] { return splash->widget()->isVisible(); }));
    spinFor(100);
    EXPECT_FALSE(frame->isShown()) << "the frame waits for the splash";

    movePointer(*splash, at(*splash, 135, 90));
    movePointer(*splash, at(*splash, 2, 2));
    ASSERT_TRUE(spinUntil([&] { return frame->isShown(); }, 3000));
    EXPECT_EQ(windowLabelled(Splash), nullptr);

    auto* aboutItem = frame->widget()->findChild<QAction*>(QStringLiteral("?HELPABOUTVOCALERT"));
    ASSERT_NE(aboutItem, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        aboutItem->trigger();
        ASSERT_TRUE(spinUntil([&] { return windowLabelled(About) != nullptr; }, 3000));
        Window* about = windowLabelled(About);
        EXPECT_EQ(&about->thread(), &thread_) << "About runs on the frame's thread";
        ASSERT_TRUE(spinUntil([&] { return about->widget()->isVisible(); }));
        QTest::mouseClick(about->control(FieldAboutClose)->widget(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return windowLabelled(About) == nullptr; }, 3000));
    }

    frame->widget()->findChild<QAction*>(QStringLiteral("?EXIT"))->trigger();
    ASSERT_TRUE(spinUntil([&] { return main.returned(); }, 3000));
    QFile ini(QStringLiteral("VOXNOTE.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    for (const char* section : {"[LogoScreen]", "[AboutVocalert]", "[Main]"}) {
        EXPECT_TRUE(text.contains(section)) << section;
    }
}

} // namespace
} // namespace vocalert::shell
