// A spin is read as it shows: an empty date or time is read as empty (the accessibility bus
// gave a spin with no value as 0, which a screen reader said as "0.0"), a date or time
// by its text and never as a number, a count by its text and its number. Read through Qt's
// accessibility interface on the form's real spins, bound as the form binds them.
#include "core/date_time.h"
#include "core/pictures.h"
#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "runtime/window.h"
#include "tests/accessibility/accessibility_fixture.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

struct SpinCase {
    const char* name;
    runtime::FieldId field;
    qint64 value;      // the bound value
    const char* shown; // as the spin shows it
    bool number;       // read as a number as well
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinReadingTest : public ::testing::TestWithParam<SpinCase> {
protected:
    core::Thread thread_{1, core::DefaultThreadStack};
};

TEST_P(SpinReadingTest, IsReadAsItShows) {
    runtime::Window form(editor::reminderUpdateFormDescription(), thread_);
    qint64 bound = GetParam().value;
    form.control(GetParam().field)->bindNumber([&] { return bound; }, [&](qint64 v) { bound = v; });
    form.display();
    QAccessibleInterface* spin = accessibleOf(form.control(GetParam().field)->widget());
    ASSERT_NE(spin, nullptr);
    const QString shown = QString::fromUtf8(GetParam().shown);
    EXPECT_EQ(spin->role(), QAccessible::SpinBox);
    EXPECT_EQ(spin->text(QAccessible::Value), shown);
    QAccessibleTextInterface* text = spin->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    QAccessibleValueInterface* value = spin->valueInterface();
    if (GetParam().number) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue(), QVariant(qlonglong(GetParam().value)));
    } else {
        EXPECT_EQ(value, nullptr) << "a date or time is no number to read";
    }
    // The typing line is the spin itself to a screen reader: no unnamed child of its own.
    EXPECT_EQ(unnamedControls(form.control(GetParam().field)->widget()), QStringList());
}

// 1 January 2027, 5:30PM.
const qint64 Day = core::dayNumber(QDate(2027, 1, 1));
const qint64 Time = core::timeValue(QTime(17, 30));

INSTANTIATE_TEST_SUITE_P(
    Form, SpinReadingTest,
    ::testing::Values(SpinCase{"EmptyDate", editor::FieldDate, 0, "", false},
                      SpinCase{"EmptyTime", editor::FieldTime, 0, "", false},
                      SpinCase{"Date", editor::FieldDate, Day, "01/01/27", false},
                      SpinCase{"Time", editor::FieldTime, Time, "5:30PM", false},
                      SpinCase{"Repeats", editor::FieldRepeatNum, 3, "3", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vocalert::testing
