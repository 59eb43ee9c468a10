// File > Export Calendar... chosen over the reminder list: the question whether to write the
// highlighted reminder only, each answer and what the file then holds; without a list the
// export writes every reminder unasked.
#include "tests/scheduler/browse_fixture.h"

#include "runtime/file_dialog.h"
#include "scheduler/calendar_windows.h"

#include <QFile>

namespace vocalert::scheduler {
namespace {

using vocalert::testing::spinUntil;

// The flag is set only once ExportCalendar has run to its end, so whoever waits for it can then
// look at the file and the boxes.
QCoro::Task<> exportAndMark(core::Thread& thread, bool& done) {
    co_await ExportCalendar(thread);
    done = true;
}

class ExportTest : public BrowseTest {
protected:
    // The responder holds this fixture's address, so the destructor puts an empty one in its place
    // before the fixture goes away.
    ExportTest() {
        runtime::setFileDialogResponder([this](runtime::FileDialogRequest request) {
            return answerDialog(std::move(request));
        });
    }
    ~ExportTest() override { runtime::setFileDialogResponder({}); }

    // Id, text, date and time all rise together, so whichever of them orders the rows, row 2 is
    // Bravo and row 3 is Charlie.
    void addThree() {
        add(1, QStringLiteral("Alpha"), 90000, 1 + 6000 * 450);
        add(2, QStringLiteral("Bravo"), 90001, 1 + 6000 * 570);
        add(3, QStringLiteral("Charlie"), 90002, 1 + 6000 * 690);
    }

    // Stands in for the user at the file dialog: it counts the request and always picks the same
    // path, so a count of 0 proves that no file name was asked for.
    QCoro::Task<QString> answerDialog(runtime::FileDialogRequest request) {
        EXPECT_TRUE(request.save);
        ++dialogs;
        QString answer = chosen;
        co_return answer;
    }
    // Chooses the menu item as the frame does (a thread of its own) and waits for its end.
    void exportNow() {
        bool done = false;
        // The lambda only returns the task of a free function. Were it a coroutine itself, its
        // captures would end with the lambda object while the task might still be running.
        core::startThread([&done](core::Thread& t) { return exportAndMark(t, done); });
        ASSERT_TRUE(spinUntil([&] { return done; })) << "the export did not end";
    }
    // The reminder texts the file holds, as its SUMMARY lines; empty when there is no file.
    QStringList exportedTexts() const {
        QFile file(chosen);
        QStringList texts;
        // No file and a file without reminders both give an empty list; a test that has to tell
        // them apart checks QFile::exists as well.
        if (!file.open(QIODevice::ReadOnly)) {
            return texts;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("SUMMARY:")) {
                // Cuts the 8 characters of "SUMMARY:" and the carriage return that splitting at
                // the line feed leaves: "SUMMARY:Bravo\r" gives "Bravo".
                texts << QString::fromUtf8(line.mid(8).trimmed());
            }
        }
        // Sorted, so the order of the reminders in the file does not matter, but expected lists
        // must be in alphabetical order.
        texts.sort();
        return texts;
    }
    // Picks the boxes by their Question icon, because the export also reports its result in a box.
    std::vector<runtime::MessageBoxRequest> questions() const {
        std::vector<runtime::MessageBoxRequest> asked;
        for (const auto& box : boxes.shown()) {
            if (box.icon == runtime::BoxIcon::Question) {
                asked.push_back(box);
            }
        }
        return asked;
    }

    QString chosen = folder.file(QStringLiteral("out.ics"));
    int dialogs = 0;
};

struct AnswerCase {
    const char* name;
    runtime::Button answer;
    QStringList written; // empty: no file
    int dialogs;
};

// GoogleTest finds this by argument lookup and names the case in its messages instead of dumping
// its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class ExportAnswerTest : public ExportTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ExportAnswerTest, TheAnswerDecidesWhatIsWritten) {
    const AnswerCase& c = GetParam();
    addThree();
    runtime::Window& list = openBrowse();
    activate(list);
    clickRow(list, 2);
    // The highlight must have reached Bravo before the export starts, or the question could name
    // another row.
    ASSERT_TRUE(spinUntil([&] { return highlightedText(list) == QStringLiteral("Bravo"); }));

    // Given beforehand, since exportNow does not return until the export, question included, is
    // over.
    boxes.answer(c.answer);
    exportNow();
    const auto asked = questions();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked.front().caption, QStringLiteral("Export Calendar"));
    EXPECT_TRUE(asked.front().text.contains(QStringLiteral("\"Bravo\"")))
        << qPrintable(asked.front().text);
    EXPECT_EQ(asked.front().buttons, runtime::ButtonsYesNoCancel);
    EXPECT_EQ(asked.front().defaultButton, runtime::Button::No) << "Enter exports every reminder";
    // Cancel expects 0: the question comes before the file dialog, so the export ends without
    // reaching it.
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(exportedTexts(), c.written);
    EXPECT_EQ(QFile::exists(chosen), !c.written.isEmpty());
}

// The names become part of the test names, so they must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExportAnswerTest,
    ::testing::Values(
        AnswerCase{"HighlightedOnly", runtime::Button::Yes, {QStringLiteral("Bravo")}, 1},
        AnswerCase{"All",
                   runtime::Button::No,
                   {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")},
                   1},
        AnswerCase{"CancelAsksForNoFile", runtime::Button::Cancel, {}, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The highlight moved before the menu item: the reminder highlighted then is the one written.
TEST_F(ExportTest, TheRowHighlightedWhenChosenIsWritten) {
    addThree();
    runtime::Window& list = openBrowse();
    activate(list);
    // Row 3 instead of row 2, so an export tied to one fixed row could not pass both tests.
    clickRow(list, 3);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(list) == QStringLiteral("Charlie"); }));
    boxes.answer(runtime::Button::Yes);
    exportNow();
    EXPECT_EQ(exportedTexts(), QStringList{QStringLiteral("Charlie")});
}

TEST_F(ExportTest, WithoutAListEveryReminderIsWrittenUnasked) {
    addThree();
    // No answer is set up, as no question is expected; the file dialog still comes once.
    exportNow();
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(exportedTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                            QStringLiteral("Charlie")}));
}

// An empty list highlights nothing: there is nothing to ask.
TEST_F(ExportTest, AnEmptyListAsksNothing) {
    runtime::Window& list = openBrowse();
    activate(list);
    // Makes sure the list really starts without rows, as otherwise a highlight could bring up the
    // question.
    ASSERT_EQ(listOf(list).rowCount(), 0);
    exportNow();
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(exportedTexts().isEmpty());
    // Guards the call of last() below; the count of 0 in that box shows that the export ran
    // through and was not cancelled.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("0 reminder(s) exported")))
        << qPrintable(boxes.last().text);
}

} // namespace
} // namespace vocalert::scheduler
