// VocalertHelp driven through its real windows on the offscreen platform: the view window,
// the progress window that reads readme.txt on its timer, warnings 26, 27 and 28, and two
// viewers loading at once.
#include "help_viewer_fixture.h"

#include "core/ini_file.h"
#include "runtime/message_box.h"
#include "viewer/help_file_reader.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <QStyle>

#include <algorithm>
#include <set>

namespace vocalert::viewer {
namespace {

using runtime::EventKind;
using runtime::Window;
using testing::spinFor;
using testing::spinUntil;

// A window of another procedure that counts the button presses it has handled.
class OtherWindow {
public:
    // Opens the window and starts its event loop at once, so a test can press the button as soon
    // as the object exists.
    OtherWindow() {
        runtime::WindowDescription d;
        d.label = QStringLiteral("OTHER$WINDOW");
        d.title = QStringLiteral("Other");
        d.at = runtime::Rect{-1, -1, 80, 30};
        runtime::ControlDescription b;
        b.field = 1;
        b.label = QStringLiteral("?PRESS");
        b.kind = runtime::ControlKind::Button;
        b.text = QStringLiteral("Press");
        b.at = runtime::Rect{5, 5, 40, 14};
        d.controls = {b};
        window_ = std::make_unique<Window>(d, thread_);
        window_->display();
        // The lambda captures nothing and gets the window and the counter as parameters. The
        // closure is gone after this statement while the coroutine lives on, so captured values
        // would dangle; parameters are kept in the coroutine's own frame.
        loop_ = [](Window& w, int& handled) -> QCoro::Task<> {
            // The loop ends when accept() yields no event.
            while (auto event = co_await w.accept()) {
                if (event->kind == EventKind::Accepted) {
                    ++handled;
                }
            }
        }(*window_, handled);
    }
    // Closes the window in the destructor's body, while the loop, the window and the counter it
    // refers to all still exist.
    ~OtherWindow() { window_->close(); }
    void press() { window_->button(1)->click(); }
    int handled = 0;

private:
    // Declared before the window, which is built with it, so that it is destroyed after the
    // window. The loop comes last and goes first, since it holds a reference to the window.
    core::Thread thread_{99, 0};
    std::unique_ptr<Window> window_;
    QCoro::Task<> loop_;
};

TEST_F(HelpViewerTest, TheViewWindowIsADocumentOfTheFrameWithItsListAndButtons) {
    // The help text has to be on disk before the viewer starts, since the viewer begins to read on
    // its own.
    writeHelp({QStringLiteral("Hello")});
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(loadEnded());
    EXPECT_EQ(view->title(), QStringLiteral("Vocalert Help Box"));
    // The cast gives null when the widget is not an MDI subwindow, which tells a document window
    // from a free-standing one.
    auto* sub = qobject_cast<QMdiSubWindow*>(view->widget());
    ASSERT_NE(sub, nullptr) << "a document window inside the frame";
    // Being a subwindow is not enough; it must also sit in the area that belongs to this frame.
    EXPECT_EQ(sub->mdiArea(), frame_->widget()->findChild<QMdiArea*>());

    runtime::ListControl& list = box(view);
    EXPECT_TRUE(list.isEnabled());
    const QFont font = list.widget()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_EQ(view->button(FieldAsciiPrint)->text(), QStringLiteral("&Print"));
    EXPECT_EQ(view->button(FieldAsciiSearch)->text(), QStringLiteral("&Find..."));
    EXPECT_EQ(view->button(FieldAsciiRepeat)->text(), QStringLiteral("Find Next"));
    EXPECT_FALSE(view->button(FieldAsciiRepeat)->isEnabled()) << "nothing to repeat before a Find";
    EXPECT_EQ(view->button(FieldClose)->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(boxes_.shown().empty());

    // The viewer is closed before the file is opened, so the lookup sees what has been saved by
    // the end of the window's life.
    closeViewer(view);
    core::IniFile ini(QStringLiteral("VOXNOTE.INI"));
    EXPECT_FALSE(ini.value(QStringLiteral("VocalertHelp"), QStringLiteral("Width")).isEmpty())
        << "the position is saved under the procedure's name";
}

// The four lines are chosen for what could get lost on the way: an empty line, a leading tab,
// which is shown as eight blanks, and markup characters, which must appear as plain text.
TEST_F(HelpViewerTest, ASmallFileIsReadInTheFirstTickWithEveryLineShown) {
    const QStringList lines{QStringLiteral("Vocalert help"), QString(),
                            QStringLiteral("\tindented"), QStringLiteral("<b>not bold</b> & 100%")};
    writeHelp(lines);
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    // The check for an empty record comes first, because element 0 may not be touched before a
    // progress window has been seen. Waiting until it is hidden makes the recorded bar values
    // complete.
    ASSERT_TRUE(spinUntil([&] { return !progress_.seen.empty() && progress_.seen[0].hidden; }));

    const ProgressWatch::Seen& progress = progress_.seen[0];
    EXPECT_EQ(progress.title, QStringLiteral("Reading File"));
    EXPECT_EQ(progress.userString, QStringLiteral("Vocalert Help Box"));
    EXPECT_EQ(progress.firstPctText, QStringLiteral("0% Completed"));
    // One value only: the bar goes to 100 without any step between.
    EXPECT_EQ(progress.barValues, (std::vector<int>{100})) << "the first tick read the whole file";
    EXPECT_EQ(shownLines(view),
              (QStringList{"Vocalert help", "", "        indented", "<b>not bold</b> & 100%"}));
    EXPECT_TRUE(box(view).isEnabled());
    EXPECT_TRUE(boxes_.shown().empty());
}

// Presses a button in a second window again and again during the load and samples the list and the
// bar on each round. The samples show that reading is spread out, and the final list shows that no
// line was lost or doubled by it.
TEST_F(HelpViewerTest, ALargeFileIsReadOverManyTicksWhileOtherWindowsGoOnWorking) {
    const QStringList lines = numberedLines(60000); // 3 MB
    writeHelp(lines);
    OtherWindow other;
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(progressWindow(), nullptr);

    // Between two ticks the other window handles what its user does, and the percentage
    // text says what the bar shows.
    std::set<int> rowCounts;
    int pressesWhileLoading = 0;
    int textsChecked = 0;
    // The progress window is looked up anew on each round, because it can close while the body
    // waits for the press to be handled. The loop ends when no such window is left.
    while (Window* progress = windowLabelled(ProgressLabel)) {
        // A set keeps each row count once, so its size tells how many different stages of the load
        // were seen.
        rowCounts.insert(box(view).rowCount());
        const int value = progress->progress(FieldProgressThermometer)->value();
        // The text is compared only once the bar has left 0; the text shown at the start is
        // checked in the test of the small file.
        if (value > 0) {
            EXPECT_EQ(progress->control(FieldProgressPctText)->text(), percentCompletedText(value));
            ++textsChecked;
        }
        // Taken before the press, so that the wait below can tell this press from earlier ones.
        const int handled = other.handled;
        other.press();
        // A press counts only if it was handled and the progress window is still open afterwards.
        // One handled after the load has ended would prove nothing about the time during it.
        if (spinUntil([&] { return other.handled > handled; }, 20000) &&
            !windowsLabelled(ProgressLabel).empty()) {
            ++pressesWhileLoading;
        }
    }
    // These are lower limits, as the number of rounds depends on how fast the machine reads and
    // draws.
    EXPECT_GE(pressesWhileLoading, 3);
    EXPECT_GE(textsChecked, 1);
    EXPECT_GE(rowCounts.size(), 3u) << "the lines arrived over several ticks";
    EXPECT_EQ(shownLines(view), lines);

    // The bar moved up through whole percentages only, each once, and ended full.
    ASSERT_EQ(progress_.seen.size(), 1u);
    // Each value must be greater than the one before: 10, 11, 15 passes, while 10, 10 or 11, 10
    // fails. Gaps are allowed, because one tick may read more than one percent.
    const std::vector<int>& values = progress_.seen[0].barValues;
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 100);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_LT(values[i - 1], values[i]);
    }
}

// Cancel in the question refuses the request to stop, so the load has to resume and reach the last
// line.
TEST_F(HelpViewerTest, CancelThenCancelInTheQuestionGoesOnReading) {
    const QStringList lines = numberedLines(60000);
    writeHelp(lines);
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    Window* progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    // Some rows must have arrived first, so that the cancel falls in the middle of the reading and
    // not before it.
    ASSERT_TRUE(spinUntil([&] { return box(view).rowCount() > 0; }));

    // The answer and its delay are set before the click, since the click is what brings up the
    // question.
    boxes_.answer(runtime::Button::Cancel);
    boxes_.setDelayMs(300);
    progress->button(FieldProgressCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    // While the question waits, no more lines are read.
    const int rowsAtQuestion = box(view).rowCount();
    // The wait of 150 ms is shorter than the 300 ms for which the answer is held back, so the
    // question is still open when the rows are counted again.
    spinFor(150);
    EXPECT_EQ(box(view).rowCount(), rowsAtQuestion);
    ASSERT_TRUE(loadEnded());

    ASSERT_EQ(boxes_.shown().size(), 1u);
    const runtime::MessageBoxRequest& question = boxes_.last();
    EXPECT_EQ(question.caption, QStringLiteral("Cancel Request"));
    EXPECT_EQ(question.text,
              QStringLiteral("Are you certain you want to stop loading readme.txt?"));
    EXPECT_EQ(question.buttons, runtime::ButtonsOkCancel);
    EXPECT_EQ(question.defaultButton, runtime::Button::Cancel);
    // Comparing all lines shows that the pause neither dropped nor repeated any at the place where
    // reading resumed.
    EXPECT_EQ(shownLines(view), lines) << "reading went on to the end";
}

// The row count taken while the question is open is the yardstick: it must still hold once the
// load has ended, even with timer events waiting to be handled.
TEST_F(HelpViewerTest, CancelThenOkStopsWithTheLinesReadSoFar) {
    const QStringList lines = numberedLines(60000);
    writeHelp(lines);
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    Window* progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(spinUntil([&] { return box(view).rowCount() > 0; }));

    boxes_.answer(runtime::Button::Ok);
    // The question waits a while, so that timer events queue up behind it.
    boxes_.setDelayMs(300);
    progress->button(FieldProgressCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    // Taken while the answer is still held back, so it is the state at which the load should stop.
    const int rowsAtQuestion = box(view).rowCount();
    ASSERT_TRUE(loadEnded());
    const QStringList shown = shownLines(view);
    EXPECT_EQ(shown.size(), rowsAtQuestion) << "lines were read after OK";
    // Together with the next check this makes sure the load was really stopped midway; an empty or
    // a complete list would make the comparison of the beginnings say little.
    ASSERT_GT(shown.size(), 0);
    ASSERT_LT(shown.size(), lines.size()) << "the rest of the file was not read";
    // The lines shown must be an unbroken beginning of the file, with none skipped.
    EXPECT_EQ(shown, lines.mid(0, shown.size()));
    EXPECT_TRUE(box(view).isEnabled());

    // Coming back to the window does not read the file again.
    view->post(EventKind::GainFocus);
    spinFor(200);
    EXPECT_TRUE(windowsLabelled(ProgressLabel).empty());
    EXPECT_EQ(box(view).rowCount(), shown.size());
}

// No help file is written here, which is what makes the load fail.
TEST_F(HelpViewerTest, AMissingFileGivesWarning26AndAnEmptyDisabledListWhoseButtonsStillWork) {
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    const runtime::MessageBoxRequest& warning = boxes_.shown().front();
    EXPECT_EQ(warning.caption, QStringLiteral("File Load Error"));
    EXPECT_EQ(warning.text,
              QStringLiteral("readme.txt File Load Error.  Error: File Not Found (2)."));
    EXPECT_EQ(warning.icon, runtime::BoxIcon::Exclamation);
    EXPECT_TRUE(windowsLabelled(ProgressLabel).empty());
    // Gives the viewer time to act on the answered warning before its list is checked.
    spinFor(50);
    EXPECT_EQ(box(view).rowCount(), 0);
    EXPECT_FALSE(box(view).isEnabled());

    // Find opens its window, whose Cancel closes it again.
    view->button(FieldAsciiSearch)->click();
    // The click only sets things going; the Find window turns up later through the event loop, so
    // the test waits for it, and likewise for its closing.
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
    windowLabelled(FindLabel)->button(FieldCancelSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
    // A Find that was cancelled leaves no search to repeat.
    EXPECT_FALSE(view->button(FieldAsciiRepeat)->isEnabled());
    // Print reports that no printer can be used here (the printer setup chose none).
    boxes_.clear();
    // The load warning has been cleared from the record, so the wait below cannot be satisfied by
    // it and the next box must come from printing.
    view->button(FieldAsciiPrint)->click();
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    EXPECT_EQ(boxes_.last().caption, QStringLiteral("Print"));
    closeViewer(view);
}

// Uses a responder of its own in place of the scripted answers, because the test has to look at
// the open windows at the very moment the warning is shown.
TEST_F(HelpViewerTest, AnEmptyFileGivesWarning28WithoutAProgressWindow) {
    writeHelpBytes({});
    // Starts as true, so the check below can pass only if the responder has run and found no
    // progress window.
    bool progressOpenAtWarning = true;
    QString warningText;
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest request) -> QCoro::Task<runtime::Button> {
            warningText = request.text;
            progressOpenAtWarning = windowLabelled(ProgressLabel) != nullptr;
            co_return runtime::Button::Ok;
        });
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    // The text doubles as the signal that the warning came, since it is empty until the responder
    // fills it.
    ASSERT_TRUE(spinUntil([&] { return !warningText.isEmpty(); }));
    EXPECT_EQ(
        warningText,
        QStringLiteral("readme.txt File Load Error.  The file you've requested contains no text."));
    EXPECT_FALSE(progressOpenAtWarning);
    spinFor(50);
    EXPECT_EQ(box(view).rowCount(), 0);
    EXPECT_FALSE(box(view).isEnabled());
    closeViewer(view);
}

// Closes everything down in mid-load and checks that no thread and no window of the viewer is left
// over, and that the user was not asked anything on the way.
TEST_F(HelpViewerTest, TheProgramClosingDownWhileAViewerReadsEndsIt) {
    writeHelp(numberedLines(60000));
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    // An open progress window proves that the load is under way when the closing begins.
    ASSERT_NE(progressWindow(), nullptr);
    // Runs until the closing down has completed, so the checks after it need no waiting of their
    // own.
    testing::runTask(core::closeDownAll());
    EXPECT_EQ(core::runningThreads(), 0);
    EXPECT_TRUE(windowsLabelled(ViewLabel).empty());
    EXPECT_TRUE(windowsLabelled(ProgressLabel).empty());
    EXPECT_TRUE(boxes_.shown().empty());
}

// Both viewers read the same file in turns. If they shared a reading position or a list, the lines
// would be divided or mixed between them, and comparing each list with the whole file would show
// it.
TEST_F(HelpViewerTest, TwoViewersLoadingAtOnceEachShowEveryLine) {
    const QStringList lines = numberedLines(30000);
    writeHelp(lines);
    Window* first = startViewer();
    Window* second = startViewer();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A second start must open another window and not bring back the first.
    ASSERT_NE(first, second);
    EXPECT_TRUE(spinUntil([] { return windowsLabelled(ProgressLabel).size() == 2; }))
        << "both progress windows are open at the same time";
    ASSERT_TRUE(loadEnded());
    EXPECT_EQ(shownLines(first), lines);
    EXPECT_EQ(shownLines(second), lines);
}

// The program's own help text, as the build has it.
QStringList programHelpLines() {
    // The path starts from the directory of the test sources, which the build passes in as a
    // macro, so it does not depend on where the test is run.
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../resources/data/readme.txt"));
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // If the file cannot be opened, the result is a list with one empty line, which the caller's
    // check of the size turns down.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
}

// Measures the longest line in the list's own font and compares it with the space the list really
// has, so a change of font, first window size or help text that cuts off a line is noticed.
TEST_F(HelpViewerTest, TheFirstWidthShowsTheLongestLineOfTheHelpTextWhole) {
    const QStringList lines = programHelpLines();
    // This also guards the search for the longest line, whose result could not be dereferenced for
    // an empty list.
    ASSERT_GT(lines.size(), 100);
    // Length is counted in characters. In a fixed-width font the line with the most characters is
    // also the widest.
    const QString longest =
        *std::max_element(lines.begin(), lines.end(),
                          [](const QString& a, const QString& b) { return a.size() < b.size(); });
    EXPECT_LE(longest.size(), HelpLineColumns) << "readme.txt keeps to its line width";
    writeHelp(lines);
    // The frame at its first size, as the program opens it; no saved place for the viewer.
    frame_->holdDocuments({viewWindowDescription()});
    Window* view = startViewer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(loadEnded());
    ASSERT_TRUE(spinUntil([&] { return box(view).rowCount() == lines.size(); }));
    // The control's widget may be the item view itself or a wrapper around it, so its children are
    // searched only when the cast fails.
    auto* list = qobject_cast<QAbstractItemView*>(box(view).widget());
    if (list == nullptr) {
        list = box(view).widget()->findChild<QAbstractItemView*>();
    }
    ASSERT_NE(list, nullptr);
    const QFontMetrics metrics(list->font());
    // The text of a row begins after the view's own item margin (as wide as a focus frame).
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // The margin is counted on both sides: a focus frame margin of 2 gives 3 here and adds 6
    // pixels to the text. The viewport is used because it leaves out the view's border and any
    // scroll bar beside it.
    EXPECT_LE(metrics.horizontalAdvance(longest) + 2 * margin, list->viewport()->width())
        << "longest line (" << longest.size() << " characters): \"" << longest.toStdString()
        << "\"; viewport " << list->viewport()->width() << " px";
}

} // namespace
} // namespace vocalert::viewer
