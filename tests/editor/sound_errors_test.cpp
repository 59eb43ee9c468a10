// A machine without any sound device: every sound step of the form fails, each failure is
// reported in its own numbered box in its place, and the reminder is saved all the same.
#include "tests/editor/form_fixture.h"

#include <QFile>
#include <QRegularExpression>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

class NoSoundDevice : public FormTest {
protected:
    // The labels of the sound error boxes, each checked to carry an error number.
    QStringList labels() const {
        static const QRegularExpression caption(QStringLiteral("^Error #[1-9][0-9]*$"));
        QStringList out;
        for (const auto& box : boxes.shown()) {
            if (box.caption.startsWith(QLatin1String("Error #"))) {
                EXPECT_TRUE(caption.match(box.caption).hasMatch()) << box.caption.toStdString();
                EXPECT_EQ(box.buttons, runtime::Button::Ok);
                out << box.text;
            }
        }
        return out;
    }
    bool labelsReach(int count) {
        return spinUntil([&] { return labels().size() >= count; });
    }
};

} // namespace

TEST_F(NoSoundDevice, EveryStepIsReportedInItsPlaceAndTheReminderIsStillSaved) {
    startForm(Request::Insert);
    form();
    EXPECT_EQ(labels(), QStringList{QStringLiteral("0MCI Error")});

    enterText(FieldWord, QStringLiteral("A machine without sound"));
    click(FieldRecord);
    ASSERT_TRUE(labelsReach(3));
    EXPECT_EQ(labels().mid(1),
              (QStringList{QStringLiteral("1MCI Error"), QStringLiteral("2MCI Error")}));
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Stop")) << "the button turns all the same";

    click(FieldRecord);
    ASSERT_TRUE(labelsReach(8));
    EXPECT_EQ(labels().mid(3),
              (QStringList{QStringLiteral("3MCI Error"), QStringLiteral("4MCI Error"),
                           QStringLiteral("5MCI Error"), QStringLiteral("6MCI Error"),
                           QStringLiteral("7MCI Error")}));
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Record"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("REM00001.WAV"))))
        << "a recording that failed left a file";

    click(FieldPlay);
    ASSERT_TRUE(labelsReach(9));
    EXPECT_EQ(labels().last(), QStringLiteral("MCI Error"));

    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    ASSERT_TRUE(stored(1).has_value());
    EXPECT_EQ(word(*stored(1)), QStringLiteral("A machine without sound"));
    // Closing devices that never opened is no failure.
    EXPECT_EQ(labels().size(), 9) << labels().join(u',').toStdString();
    // Nothing was recorded, so Save spoke the text into the wave file: the reminder has a
    // sound all the same.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("REM00001.WAV"))));
}

struct ErrorSoundRow {
    const char* name;
    bool present;
};

class RecordInADelete : public NoSoundDevice,
                        public ::testing::WithParamInterface<ErrorSoundRow> {};

TEST_P(RecordInADelete, ReportsTheErrorSoundThenWarns) {
    if (GetParam().present) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VOCALERT_DATA_DIR "/wrong.wav"),
                                folder.file(QStringLiteral("wrong.wav"))));
    }
    addReminder({.id = 3, .text = QStringLiteral("To be deleted")});
    startForm(Request::Delete, 3);
    form();
    boxes.clear();
    click(FieldRecord);
    ASSERT_TRUE(spinUntil([&] { return boxes.shown().size() >= 2; }));
    EXPECT_EQ(labels(), QStringList{QStringLiteral("MCI Error")});
    EXPECT_EQ(boxes.lines().last(),
              QStringLiteral("Warning!|Cannot record a reminder that is being deleted."));
    EXPECT_EQ(boxes.shown().back().icon, runtime::BoxIcon::None);
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Record"));
}

INSTANTIATE_TEST_SUITE_P(ErrorSound, RecordInADelete,
                         ::testing::Values(ErrorSoundRow{"Present", true},
                                           ErrorSoundRow{"Missing", false}),
                         [](const auto& info) { return std::string(info.param.name); });
