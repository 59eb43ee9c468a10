// Help in the form starts the help viewer beside it: the form stays open and usable, and
// the viewer outlives it.
#include "tests/editor/form_fixture.h"

#include <QFile>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

class FormHelp : public FormTest {};

// Scans the open windows for the viewer's label and returns null when none is showing. A viewer
// that is open but not yet shown counts as absent, so waiting on this waits for a visible window.
runtime::Window* helpViewer() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == QLatin1String("VOCALERTHELP$VIEWWINDOW") &&
            window->isShown()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(FormHelp, StartsTheViewerBesideTheFormWhichStaysUsable) {
    // QFile::copy does not overwrite, so this also fails if the scratch folder already holds a
    // readme.txt.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOCALERT_DATA_DIR "/readme.txt"),
                            folder.file(QStringLiteral("readme.txt"))));
    startForm(Request::Insert);
    form();
    click(FieldHelp);
    ASSERT_TRUE(spinUntil([] { return helpViewer() != nullptr; })) << "no viewer opened";
    EXPECT_EQ(&helpViewer()->thread() == &thread, false)
        << "the viewer runs on a thread of its own";

    enterText(FieldWord, QStringLiteral("Saved beside the help"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Saved beside the help"));
    ASSERT_NE(helpViewer(), nullptr) << "the viewer closed with the form";

    // The form's end does not close the viewer, so the test closes it and waits until no thread
    // runs; otherwise the viewer's thread would run on into the teardown.
    helpViewer()->post(runtime::EventKind::CloseWindow);
    EXPECT_TRUE(spinUntil([] { return core::runningThreads() == 0; }));
}
