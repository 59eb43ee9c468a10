// Window positions kept in the INI file: what a section brings back into a real window, what
// closing a window writes, and the round trip between the two.
#include "shell/window_position.h"

#include "core/thread.h"
#include "runtime/window.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace vocalert::shell {
namespace {

using core::Thread;
using runtime::Window;
using testing::ScratchFolder;
using testing::spinUntil;

// A relative name, so saving, restoring and the helpers below all resolve it against the current
// folder.
const QString Ini = QStringLiteral("VOXNOTE.INI");
const QString Section = QStringLiteral("Sample");

// A window's place and size in dialogue units. The defaulted comparison lets one EXPECT_EQ check
// all four numbers, and the stream operator below makes a mismatch print as, say, 50,40 120x70
// instead of raw bytes.
struct Geometry {
    int x, y, width, height;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
    return os << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// A maximized window still answers with its normal place here: the closed_maximized case expects
// 50,40 120x70 together with isMaximized().
Geometry geometryOf(const Window& w) {
    return {w.x(), w.y(), w.width(), w.height()};
}

// The described place and size of the sample window, in dialogue units.
constexpr Geometry Described{30, 20, 100, 60};
// In an expected geometry: the described width or height.
constexpr int Unchanged = -1;

runtime::WindowDescription sampleWindow(bool resizable) {
    runtime::WindowDescription d;
    d.label = QStringLiteral("SAMPLE$WINDOW");
    d.title = QStringLiteral("Sample");
    d.at = runtime::Rect{Described.x, Described.y, Described.width, Described.height};
    d.resizable = resizable;
    d.maximizable = true;
    return d;
}

// A file that cannot be opened and an empty one both give an empty array, so a test that no file
// was made asks QFile::exists instead. The file is opened without the Text flag, so line ends are
// compared byte for byte.
QByteArray readBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void. When it fails it ends this helper only, and the
// calling test runs on with the failure recorded.
void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Members are destroyed in reverse order: the window goes first, then the thread it was opened on,
// then the folder. Tests that reopen through window_ reset it beforehand, because make_unique
// builds the new window before the assignment destroys the old one.
class WindowPositionTest : public ::testing::Test {
protected:
    // Opens the sample window the way a procedure does: open, restore, display.
    Window& openAndRestore(bool resizable, bool maximizedBefore = false) {
        window_ = std::make_unique<Window>(sampleWindow(resizable), thread_);
        // For a window that is already maximized the section decides only whether it stays so; the
        // saved place is not applied. With Full, the window leaves the maximized state and is
        // found at the described 30,20 100x60.
        if (maximizedBefore) {
            window_->setMaximized(true);
        }
        // Restoring comes before display(), so the expected geometry also has to survive the
        // window being shown.
        RestoreWindowPosition(*window_, Section, Ini);
        window_->display();
        return *window_;
    }

    // Skips the restore, so an INI file written beforehand has no say in where the window stands,
    // and what gets saved comes from the test's own calls.
    Window& openShown(bool resizable) {
        window_ = std::make_unique<Window>(sampleWindow(resizable), thread_);
        window_->display();
        return *window_;
    }

    ScratchFolder folder_;
    Thread thread_{1, core::DefaultThreadStack};
    std::unique_ptr<Window> window_;
};

// ---- Restoring ----------------------------------------------------------------------------

struct RestoreCase {
    // Also becomes the generated test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    QByteArray ini; // the file's text; empty: no file
    bool resizable;
    bool maximizedBefore;       // maximized before the position is restored
    std::optional<Geometry> at; // the normal place and size afterwards; none: as described
    bool maximized;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// rather than a dump of its bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreTest : public WindowPositionTest, public ::testing::WithParamInterface<RestoreCase> {};

// The cases pin how the parts of a section depend on each other. An XPosit that is zero or
// unreadable leaves both the place and the maximized state alone. With a nonzero XPosit, Maximize
// applies even if the rest is incomplete, as with XPosit=50 and no YPosit. The place needs a
// usable YPosit too and, for a resizable window, a usable width and height; one bad number drops
// all four. A window of fixed size needs just the two positions.
TEST_P(RestoreTest, BringsBackWhatTheSectionHolds) {
    const RestoreCase& c = GetParam();
    // Empty text writes nothing, so no_file meets a missing file rather than an empty one.
    if (!c.ini.isEmpty()) {
        writeBytes(Ini, c.ini);
    }
    Window& window = openAndRestore(c.resizable, c.maximizedBefore);
    Geometry expected = c.at.value_or(Described);
    // The width alone carries the marker for both dimensions: {50, 40, -1, -1} becomes {50, 40,
    // 100, 60}.
    if (expected.width == Unchanged) {
        expected.width = Described.width;
        expected.height = Described.height;
    }
    EXPECT_EQ(geometryOf(window), expected);
    EXPECT_EQ(window.isMaximized(), c.maximized);
}

// Differs from the described 30,20 100x60 in all four numbers, so a number that was not applied
// shows up.
const QByteArray Full = "[Sample]\nMaximize=No\nXPosit=50\nYPosit=40\nWidth=120\nHeight=70\n";

// Section and key names match in either case, but the value must be exactly Yes, apart from
// trailing blanks: yes, True and a Yes after a blank all count as No. Numbers may carry a plus
// sign and blanks, so " +12 " reads as 12, while abc, 40px and 7O (with a letter O) are rejected
// whole. 4294967346 is 2^32 + 50: cut to 32 bits it would turn into a valid 50 and maximize the
// window, so the case expects nothing to change.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreTest,
    ::testing::Values(
        RestoreCase{"no_file", "", true, false, std::nullopt, false},
        RestoreCase{"no_section", "[Other]\nMaximize=Yes\nXPosit=50\nYPosit=40\n", true, false,
                    std::nullopt, false},
        RestoreCase{"no_section_leaves_maximized_alone", "[Other]\nXPosit=50\n", true, true,
                    std::nullopt, true},
        RestoreCase{"whole_section", Full, true, false, Geometry{50, 40, 120, 70}, false},
        RestoreCase{"names_without_case",
                    "[sample]\nmaximize=No\nxposit=50\nYPOSIT=40\nwidth=120\nheight=70\n", true,
                    false, Geometry{50, 40, 120, 70}, false},
        RestoreCase{"x_without_y_still_applies_maximize", "[Sample]\nMaximize=Yes\nXPosit=50\n",
                    true, false, std::nullopt, true},
        RestoreCase{"zero_width_keeps_the_place_too",
                    "[Sample]\nXPosit=50\nYPosit=40\nWidth=0\nHeight=70\n", true, false,
                    std::nullopt, false},
        RestoreCase{"x_zero_changes_nothing", "[Sample]\nMaximize=Yes\nXPosit=0\nYPosit=40\n", true,
                    false, std::nullopt, false},
        RestoreCase{"x_zero_leaves_maximized_alone", "[Sample]\nMaximize=No\nXPosit=0\n", true,
                    true, std::nullopt, true},
        RestoreCase{"closed_maximized",
                    "[Sample]\nMaximize=Yes\nXPosit=50\nYPosit=40\n"
                    "Width=120\nHeight=70\n",
                    true, false, Geometry{50, 40, 120, 70}, true},
        RestoreCase{"fixed_size_takes_only_the_place",
                    "[Sample]\nMaximize=No\nXPosit=50\nYPosit=40\nWidth=300\nHeight=200\n", false,
                    false, Geometry{50, 40, Unchanged, Unchanged}, false},
        RestoreCase{"fixed_size_needs_no_width", "[Sample]\nXPosit=50\nYPosit=40\n", false, false,
                    Geometry{50, 40, Unchanged, Unchanged}, false},
        RestoreCase{"already_maximized_and_no", Full, true, true, std::nullopt, false},
        RestoreCase{"already_maximized_and_yes",
                    "[Sample]\nMaximize=Yes\nXPosit=50\nYPosit=40\nWidth=120\nHeight=70\n", true,
                    true, std::nullopt, true},
        RestoreCase{"lower_case_yes",
                    "[Sample]\nMaximize=yes\nXPosit=50\nYPosit=40\nWidth=120\nHeight=70\n", true,
                    true, std::nullopt, false},
        RestoreCase{"other_text", "[Sample]\nMaximize=True\nXPosit=50\nYPosit=40\n", true, true,
                    std::nullopt, false},
        RestoreCase{"yes_with_trailing_blanks", "[Sample]\nMaximize=\"Yes   \"\nXPosit=50\n", true,
                    false, std::nullopt, true},
        RestoreCase{"yes_with_leading_blank", "[Sample]\nMaximize=\" Yes\"\nXPosit=50\n", true,
                    false, std::nullopt, false},
        RestoreCase{"x_not_a_number", "[Sample]\nMaximize=Yes\nXPosit=abc\nYPosit=40\n", true,
                    false, std::nullopt, false},
        RestoreCase{"y_not_a_number",
                    "[Sample]\nMaximize=Yes\nXPosit=50\nYPosit=40px\n"
                    "Width=120\nHeight=70\n",
                    true, false, std::nullopt, true},
        RestoreCase{"height_not_a_number", "[Sample]\nXPosit=50\nYPosit=40\nWidth=120\nHeight=7O\n",
                    true, false, std::nullopt, false},
        RestoreCase{"beyond_32_bits", "[Sample]\nMaximize=Yes\nXPosit=4294967346\nYPosit=40\n",
                    true, false, std::nullopt, false},
        RestoreCase{"signs_and_blanks",
                    "[Sample]\nXPosit= +12 \nYPosit=+40\nWidth=120 \nHeight=70\n", true, false,
                    Geometry{12, 40, 120, 70}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Saving -------------------------------------------------------------------------------

TEST_F(WindowPositionTest, SaveWritesTheFiveKeysInOrder) {
    Window& window = openShown(true);
    // Four distinct numbers, none of them a described one, so a swapped or stale value shows in
    // the file.
    window.setGeometry(55, 44, 130, 77);
    SaveWindowPosition(window, Section, Ini);
    EXPECT_EQ(readBytes(Ini),
              "[Sample]\nMaximize=No\nXPosit=55\nYPosit=44\nWidth=130\nHeight=77\n");
}

TEST_F(WindowPositionTest, SaveOfAMaximizedWindowKeepsItsNormalPlace) {
    Window& window = openShown(true);
    window.setGeometry(55, 44, 130, 77);
    window.setMaximized(true);
    ASSERT_TRUE(window.isMaximized());
    SaveWindowPosition(window, Section, Ini);
    EXPECT_EQ(readBytes(Ini),
              "[Sample]\nMaximize=Yes\nXPosit=55\nYPosit=44\nWidth=130\nHeight=77\n");
    // Saving takes the window out of its maximized state, so code that still needs isMaximized()
    // has to ask before the save.
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(WindowPositionTest, SaveOfAMinimizedWindowKeepsThePreviousValues) {
    writeBytes(Ini, Full);
    Window& window = openShown(true);
    window.setGeometry(55, 44, 130, 77);
    window.setMinimized(true);
    ASSERT_TRUE(window.isMinimized());
    SaveWindowPosition(window, Section, Ini);
    // The file stays as it was byte for byte: 55,44 130x77 is not written, although the window was
    // moved there before it was minimized.
    EXPECT_EQ(readBytes(Ini), Full);
}

TEST_F(WindowPositionTest, SaveOfAMinimizedWindowMakesNoFile) {
    Window& window = openShown(true);
    window.setMinimized(true);
    SaveWindowPosition(window, Section, Ini);
    EXPECT_FALSE(QFile::exists(Ini));
}

TEST_F(WindowPositionTest, SaveKeepsOtherSectionsAndKeys) {
    // The section and two of its keys are spelled in lower case and keep that spelling, while
    // added keys get the usual one. XPosit=9 under [Other] has to survive, so a key must be looked
    // up within its own section.
    writeBytes(Ini, "; kept\n[Other]\nXPosit=9\n\n[sample]\nheight=1\nColour=blue\nxposit=1\n");
    Window& window = openShown(false);
    window.setPosition(55, 44);
    // The window is only moved, not sized, so the expected size is taken from the window itself.
    const QByteArray width = QByteArray::number(window.width());
    const QByteArray height = QByteArray::number(window.height());
    SaveWindowPosition(window, Section, Ini);
    // Known keys change in place; the missing ones follow the section's last key. A window of
    // fixed size still writes its width and height.
    EXPECT_EQ(readBytes(Ini),
              "; kept\n[Other]\nXPosit=9\n\n[sample]\nheight=" + height +
                  "\nColour=blue\nxposit=55\nMaximize=No\nYPosit=44\nWidth=" + width + "\n");
}

TEST_F(WindowPositionTest, RestoreAndSaveWorkOnTheWindowTheyAreGiven) {
    writeBytes(Ini, Full);
    Window own(sampleWindow(true), thread_);
    // The thread has opened another window since (a progress window, say).
    Window later(sampleWindow(true), thread_);
    RestoreWindowPosition(own, Section, Ini);
    EXPECT_EQ(geometryOf(own), (Geometry{50, 40, 120, 70}));
    // The window opened last has not moved, so the restore did not go to the thread's newest
    // window.
    EXPECT_EQ(geometryOf(later), Described);
    own.display();
    later.display();
    own.setGeometry(66, 55, 111, 77);
    // Numbers of its own, so that saving the wrong window would show as 44,33 99x66.
    later.setGeometry(44, 33, 99, 66);
    SaveWindowPosition(own, Section, Ini);
    EXPECT_EQ(readBytes(Ini),
              "[Sample]\nMaximize=No\nXPosit=66\nYPosit=55\nWidth=111\nHeight=77\n");
}

// ---- The round trip -----------------------------------------------------------------------

TEST_F(WindowPositionTest, AWindowClosedMaximizedReopensMaximizedOverItsNormalPlace) {
    {
        Window& window = openShown(true);
        window.setGeometry(61, 33, 140, 90);
        window.setMaximized(true);
        SaveWindowPosition(window, Section, Ini);
        // Destroys the window that the reference above names; the block ends here so that the name
        // cannot be used afterwards.
        window_.reset();
    }
    Window& again = openAndRestore(true);
    EXPECT_TRUE(again.isMaximized());
    // The normal place is already known while the window is maximized, and leaving that state
    // below must lead back to the same numbers.
    EXPECT_EQ(geometryOf(again), (Geometry{61, 33, 140, 90}));
    again.setMaximized(false);
    EXPECT_EQ(geometryOf(again), (Geometry{61, 33, 140, 90}));
}

TEST_F(WindowPositionTest, AWindowReopensWhereItWasLeft) {
    // Both x values are nonzero, because a saved XPosit of 0 restores nothing. The second round
    // finds the first one's file, so it also checks that 70,50 110x65 is replaced by 5,7 300x20.
    for (const Geometry& g : {Geometry{70, 50, 110, 65}, Geometry{5, 7, 300, 20}}) {
        Window& window = openShown(true);
        window.setGeometry(g.x, g.y, g.width, g.height);
        SaveWindowPosition(window, Section, Ini);
        window_.reset();
        EXPECT_EQ(geometryOf(openAndRestore(true)), g);
        EXPECT_FALSE(window_->isMaximized());
        window_.reset();
    }
}

// ---- Places out of reach ------------------------------------------------------------------

// Where the window stands and what it must fit in, in pixels of the screen.
QRect frameOnScreen(const Window& w) {
    // Takes in the title bar and borders, which have to be on the screen as well.
    return w.widget()->frameGeometry();
}

QRect availableArea() {
    // Leaves out what the desktop reserves for itself, such as panels, so it can be smaller than
    // the screen.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct OutOfReachCase {
    const char* name;
    QByteArray ini;
    bool resizable;
    bool sizeKept; // the saved (or, fixed, the described) size fits and is kept
};

void PrintTo(const OutOfReachCase& c, std::ostream* os) {
    *os << c.name;
}

class OutOfReachTest : public WindowPositionTest,
                       public ::testing::WithParamInterface<OutOfReachCase> {};

TEST_P(OutOfReachTest, ATopLevelWindowComesBackWhollyOnTheScreen) {
    const OutOfReachCase& c = GetParam();
    writeBytes(Ini, c.ini);
    Window& window = openAndRestore(c.resizable);
    // The window system may settle the borders and the final place only after the window is shown.
    // Waiting for exposure and then handling the queued events keeps the test from measuring too
    // early.
    ASSERT_TRUE(spinUntil([&] { return window.widget()->windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    const QRect frame = frameOnScreen(window);
    EXPECT_TRUE(availableArea().contains(frame)) << "frame at " << frame.x() << "," << frame.y()
                                                 << " " << frame.width() << "x" << frame.height();
    if (c.sizeKept) {
        // These are dialogue units, unlike the frame's pixels: 120x70 as saved, or the described
        // 100x60 for a fixed size.
        EXPECT_EQ(window.width(), c.resizable ? 120 : Described.width);
        EXPECT_EQ(window.height(), c.resizable ? 70 : Described.height);
    } else {
        // An oversized window is shrunk to fill the area. The containment check above sets the
        // upper bound, and this allows the frame to fall at most 4 pixels short of it.
        EXPECT_GE(frame.width(), availableArea().width() - 4);
        EXPECT_GE(frame.height(), availableArea().height() - 4);
    }
}

// The places run from one unit outside, at -1,-1, to 99999 units away. The fixed-size cases save
// no width or height, so they are moved without being resized.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfReachTest,
    ::testing::Values(
        OutOfReachCase{"left_of_the_screen",
                       "[Sample]\nXPosit=-500\nYPosit=40\nWidth=120\nHeight=70\n", true, true},
        OutOfReachCase{"above_the_screen",
                       "[Sample]\nXPosit=50\nYPosit=-300\nWidth=120\nHeight=70\n", true, true},
        OutOfReachCase{"far_past_the_corner",
                       "[Sample]\nXPosit=5000\nYPosit=5000\nWidth=120\nHeight=70\n", true, true},
        OutOfReachCase{"just_over_the_edge",
                       "[Sample]\nXPosit=-1\nYPosit=-1\nWidth=120\nHeight=70\n", true, true},
        OutOfReachCase{"at_the_limits",
                       "[Sample]\nXPosit=-99999\nYPosit=99999\nWidth=120\nHeight=70\n", true, true},
        OutOfReachCase{"larger_than_the_screen",
                       "[Sample]\nXPosit=50\nYPosit=40\nWidth=30000\nHeight=30000\n", true, false},
        OutOfReachCase{"fixed_size_far_left", "[Sample]\nXPosit=-99999\nYPosit=40\n", false, true},
        OutOfReachCase{"fixed_size_past_the_corner", "[Sample]\nXPosit=900\nYPosit=700\n", false,
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame with its document area, and a document window restored inside it.
class DocumentPlaces : public WindowPositionTest {
protected:
    void SetUp() override {
        runtime::WindowDescription d;
        d.kind = runtime::WindowKind::Frame;
        d.title = QStringLiteral("Frame");
        d.at = runtime::Rect{20, 20, 300, 180};
        d.resizable = true;
        d.maximizable = true;
        frame_ = std::make_unique<Window>(d, frameThread_);
        frame_->display();
        // The frame is on the screen before a document opens, so the document area is laid out by
        // the time a place is fitted into it.
        ASSERT_TRUE(spinUntil([&] { return frame_->widget()->windowHandle()->isExposed(); }));
    }
    // Without this, frame_ would be destroyed before window_, which belongs to the base class. The
    // document has to go before the frame that holds it.
    void TearDown() override {
        window_.reset();
        frame_.reset();
    }
    Window& openDocument() {
        runtime::WindowDescription d = sampleWindow(true);
        d.kind = runtime::WindowKind::Document;
        window_ = std::make_unique<Window>(d, thread_);
        RestoreWindowPosition(*window_, Section, Ini);
        window_->display();
        return *window_;
    }
    QRect documentArea() const {
        // The rectangle starts at 0,0 in the viewport's own coordinates, which suits comparison
        // with a child's geometry(), given relative to its parent.
        return frame_->widget()->findChild<QMdiArea*>()->viewport()->rect();
    }

    Thread frameThread_{2, core::DefaultThreadStack};
    std::unique_ptr<Window> frame_;
};

TEST_F(DocumentPlaces, ADocumentWindowComesBackInsideTheDocumentArea) {
    const struct {
        const char* name;
        QByteArray ini;
        bool sizeKept;
    } cases[] = {
        {"past_the_corner", "[Sample]\nXPosit=5000\nYPosit=5000\nWidth=60\nHeight=30\n", true},
        {"left_and_above", "[Sample]\nXPosit=-400\nYPosit=-400\nWidth=60\nHeight=30\n", true},
        {"larger_than_the_area", "[Sample]\nXPosit=10\nYPosit=10\nWidth=9000\nHeight=9000\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(Ini, c.ini);
        Window& window = openDocument();
        QCoreApplication::processEvents();
        const QRect placed = window.widget()->geometry();
        EXPECT_TRUE(documentArea().contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        if (c.sizeKept) {
            EXPECT_EQ(window.width(), 60);
            EXPECT_EQ(window.height(), 30);
        } else {
            // Together with the containment check, equal size means that the document covers the
            // area exactly, whatever place was saved.
            EXPECT_EQ(placed.size(), documentArea().size());
        }
        // Closed before the next round, so that each document opens into an empty area.
        window_.reset();
    }
}

TEST_F(DocumentPlaces, AWindowWithoutASavedPlaceOpensCentredOnTheFrame) {
    // Move the frame away from the middle of the screen first.
    frame_->setGeometry(10, 10, 200, 120);
    QCoreApplication::processEvents();
    runtime::WindowDescription d = sampleWindow(false);
    // With -1,-1 the description names no place, and with no saved one either the window is
    // centred on the frame.
    d.at = runtime::Rect{-1, -1, 100, 60};
    d.maximizable = false;
    window_ = std::make_unique<Window>(d, thread_);
    RestoreWindowPosition(*window_, Section, Ini); // no file: nothing saved
    window_->display();
    ASSERT_TRUE(spinUntil([&] { return window_->widget()->windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    const QPoint offset =
        window_->widget()->frameGeometry().center() - frame_->widget()->frameGeometry().center();
    // The sum of both distances counts, in pixels: 2 across and 2 down passes, 3 across and 2 down
    // does not.
    EXPECT_LE(offset.manhattanLength(), 4) << "centre off by " << offset.x() << "," << offset.y();
    EXPECT_FALSE(window_->widget()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
} // namespace vocalert::shell
