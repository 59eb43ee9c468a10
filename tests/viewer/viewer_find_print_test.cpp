// Find, Find Next and Print through the viewer's real windows: the Find window's settings,
// Find Next enabled and disabled, and printing to a PDF file as Print Setup would choose it.
#include "help_viewer_fixture.h"

#include "runtime/message_box.h"
#include "runtime/printer.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace vocalert::viewer {
namespace {

using runtime::Window;
using testing::spinFor;
using testing::spinUntil;

QString pdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ViewerFindPrintTest : public HelpViewerTest {
protected:
    Window* loadedViewer(const QStringList& lines) {
        writeHelp(lines);
        Window* view = startViewer();
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(spinUntil([&] { return view && box(view).rowCount() == lines.size(); }));
        EXPECT_TRUE(loadEnded());
        return view;
    }

    // Opens Find, lets `fill` set the Find window's controls, and closes it with `closeWith`.
    template <class Fill>
    void find(Window* view, Fill fill, runtime::FieldId closeWith = FieldSearch) {
        view->button(FieldAsciiSearch)->click();
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
        Window* findWindow = windowLabelled(FindLabel);
        // The window-opened event empties the text, then gives the entry the focus.
        ASSERT_TRUE(spinUntil([&] { return findWindow->focusedField() == FieldSearchString; }));
        fill(*findWindow);
        findWindow->button(closeWith)->click();
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
        spinFor(30);
    }

    static auto searchFor(const QString& text) {
        return [text](Window& w) { w.entry(FieldSearchString)->enter(text); };
    }
};

const QStringList Help{"Vocalert keeps spoken reminders.", "To record a message, press Record.",
                       "Play it back with Play.", "Recorded messages are wave files.",
                       "You may record again at any time."};

TEST_F(ViewerFindPrintTest, TheFindWindowShowsItsControlsWithTheSettingsOfThisViewer) {
    Window* view = loadedViewer(Help);
    view->button(FieldAsciiSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
    Window* w = windowLabelled(FindLabel);
    EXPECT_EQ(w->title(), QStringLiteral("Searching Text..."));
    EXPECT_EQ(w->control(FieldTextPrompt)->text(), QStringLiteral("Find What:"));
    EXPECT_EQ(w->checkBox(FieldWholeWord)->text(), QStringLiteral("Match &Whole Word Only"));
    EXPECT_EQ(w->checkBox(FieldMatchCase)->text(), QStringLiteral("Match &Case"));
    EXPECT_FALSE(w->checkBox(FieldWholeWord)->isChecked());
    EXPECT_FALSE(w->checkBox(FieldMatchCase)->isChecked());
    EXPECT_EQ(w->optionGroup(FieldDirection)->value(), QStringLiteral("Down"));
    EXPECT_EQ(w->button(FieldSearch)->text(), QStringLiteral("Find"));
    EXPECT_EQ(w->button(FieldCancelSearch)->text(), QStringLiteral("Cancel"));
    w->button(FieldCancelSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
}

// Right after the viewer opens no line is highlighted, so Find starts before line 1 and
// finds it there. On a real display the list has a current row (row 1, not highlighted) as
// soon as it takes the focus: that row is not the selected one.
TEST_F(ViewerFindPrintTest, FindRightAfterTheViewerOpensFindsLineOne) {
    Window* view = loadedViewer(Help);
    // The list has the keyboard focus, as it has when the user opens the viewer.
    QWidget* list = box(view).widget();
    ASSERT_TRUE(spinUntil([&] {
        if (!QApplication::activeWindow()) {
            frame_->widget()->activateWindow();
        }
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == list || list->isAncestorOf(focus));
    })) << "the list never had the focus";
    EXPECT_EQ(box(view).selectedRow(), 0);
    find(view, searchFor(QStringLiteral("Vocalert")));
    EXPECT_EQ(box(view).selectedRow(), 1);
    EXPECT_TRUE(boxes_.shown().empty()) << "the search ran past line 1";
}

// Alt+F in the active viewer is its "&Find...", not the frame's "&File" menu, every time.
TEST_F(ViewerFindPrintTest, AltFInTheViewerIsItsFindButtonNotTheFileMenu) {
    Window* view = loadedViewer(Help);
    QWidget* list = box(view).widget();
    ASSERT_TRUE(spinUntil([&] {
        if (!QApplication::activeWindow()) {
            frame_->widget()->activateWindow();
        }
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == list || list->isAncestorOf(focus));
    })) << "the list never had the focus";
    for (int round = 0; round < 3; ++round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }))
            << "round " << round << ": no Find window";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        windowLabelled(FindLabel)->button(FieldCancelSearch)->click();
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
        ASSERT_TRUE(spinUntil([&] {
            if (!QApplication::activeWindow()) {
                frame_->widget()->activateWindow();
            }
            QWidget* focus = QApplication::focusWidget();
            if (focus && !view->widget()->isAncestorOf(focus)) {
                list->setFocus(); // the user clicks into the viewer again
            }
            return focus && view->widget()->isAncestorOf(focus);
        }));
    }
    // Where the viewer has no button with the letter, the frame's menu title takes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(spinUntil([] { return QApplication::activePopupWidget() != nullptr; }))
        << "Alt+E did not open the Edit menu";
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
    }
}

// The Find window's place counts from the viewer, not from the corner of the screen (where
// it lay over the frame's title and menus).
TEST_F(ViewerFindPrintTest, TheFindWindowOpensOverTheViewer) {
    frame_->widget()->move(300, 200);
    Window* view = loadedViewer(Help);
    view->button(FieldAsciiSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
    Window* findWindow = windowLabelled(FindLabel);
    ASSERT_TRUE(spinUntil([&] { return findWindow->widget()->isVisible(); }));
    const QPoint viewOrigin = box(view).widget()->parentWidget()->mapToGlobal(QPoint(0, 0));
    const QPoint placed = findWindow->widget()->geometry().topLeft();
    EXPECT_EQ(placed, viewOrigin + QPoint(findWindow->duToPixelsX(43), findWindow->duToPixelsY(25)))
        << "view at " << viewOrigin.x() << "," << viewOrigin.y();
    findWindow->button(FieldCancelSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
}

TEST_F(ViewerFindPrintTest, FindSelectsTheLineAndFindNextGoesOnFromIt) {
    Window* view = loadedViewer(Help);
    find(view, searchFor(QStringLiteral("record")));
    EXPECT_EQ(box(view).selectedRow(), 2);
    EXPECT_TRUE(view->button(FieldAsciiRepeat)->isEnabled());

    view->button(FieldAsciiRepeat)->click();
    ASSERT_TRUE(spinUntil([&] { return box(view).selectedRow() == 4; }));
    view->button(FieldAsciiRepeat)->click();
    ASSERT_TRUE(spinUntil([&] { return box(view).selectedRow() == 5; }));
    // Past the end: the question, and Yes goes on from the first line.
    boxes_.answer(runtime::Button::Yes);
    view->button(FieldAsciiRepeat)->click();
    ASSERT_TRUE(spinUntil([&] { return box(view).selectedRow() == 2; }));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().caption, QStringLiteral("End of File Error"));
}

TEST_F(ViewerFindPrintTest, SettingsStayFromOneFindToTheNextButTheTextIsEmptied) {
    Window* view = loadedViewer(Help);
    boxes_.answer(runtime::Button::No);
    find(view, [](Window& w) {
        w.entry(FieldSearchString)->enter(QStringLiteral("Record"));
        w.checkBox(FieldMatchCase)->click();
        w.checkBox(FieldWholeWord)->click();
    });
    // Line 2's "Record." is followed by a full stop and line 4's "Recorded" goes on: with
    // both options no line matches, and the search asked at the end.
    EXPECT_EQ(box(view).selectedRow(), 0);
    ASSERT_EQ(boxes_.shown().size(), 1u);

    boxes_.answer(runtime::Button::Yes);
    find(view, [](Window& w) {
        EXPECT_TRUE(w.entry(FieldSearchString)->text().isEmpty());
        EXPECT_TRUE(w.checkBox(FieldMatchCase)->isChecked());
        EXPECT_TRUE(w.checkBox(FieldWholeWord)->isChecked());
        w.checkBox(FieldWholeWord)->click();
        w.optionGroup(FieldDirection)->choose(QStringLiteral("Up"));
        w.entry(FieldSearchString)->enter(QStringLiteral("Record"));
    });
    // Upwards from no selection: the question at once, then from the last line up, where
    // line 5's "record" differs in case and line 4's "Recorded" matches.
    EXPECT_EQ(box(view).selectedRow(), 4);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.last().caption, QStringLiteral("Beginning of File Error"));
}

TEST_F(ViewerFindPrintTest, FindClosedWithCancelDisablesFindNext) {
    Window* view = loadedViewer(Help);
    find(view, searchFor(QStringLiteral("record")));
    ASSERT_TRUE(view->button(FieldAsciiRepeat)->isEnabled());
    find(view, searchFor(QStringLiteral("play")), FieldCancelSearch);
    EXPECT_FALSE(view->button(FieldAsciiRepeat)->isEnabled());
    EXPECT_EQ(box(view).selectedRow(), 2) << "Cancel searches nothing";
}

TEST_F(ViewerFindPrintTest, FindWithoutAMatchStillEnablesFindNext) {
    Window* view = loadedViewer(Help);
    boxes_.answer(runtime::Button::No);
    find(view, searchFor(QStringLiteral("kiwi")));
    EXPECT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(view->button(FieldAsciiRepeat)->isEnabled());
}

TEST_F(ViewerFindPrintTest, AFindWindowClosedByItsCloseBoxKeepsThePreviousOutcome) {
    Window* view = loadedViewer(Help);
    find(view, searchFor(QStringLiteral("record")));
    ASSERT_TRUE(view->button(FieldAsciiRepeat)->isEnabled());

    // The earlier Find stands, so the search runs again, for the text the window emptied:
    // that matches nothing, and No at the end stops it.
    boxes_.answer(runtime::Button::No);
    view->button(FieldAsciiSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
    spinFor(30);
    windowLabelled(FindLabel)->widget()->close();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    spinFor(30);
    EXPECT_TRUE(view->button(FieldAsciiRepeat)->isEnabled());
    EXPECT_EQ(box(view).selectedRow(), 2);
}

class ViewerPrintTest : public ViewerFindPrintTest {
protected:
    // Chooses printing to a PDF file, as Print Setup's "Print to File" does.
    void choosePdfFile() {
        runtime::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        runtime::currentPrinter().setOutputFileName(pdf_);
    }
    // Presses Print and waits until the viewer has handled it (it handles events in order,
    // so the Find window it opens next means the print is done).
    void printAndWait(Window* view) {
        view->button(FieldAsciiPrint)->click();
        view->button(FieldAsciiSearch)->click();
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }, 60000));
        windowLabelled(FindLabel)->button(FieldCancelSearch)->click();
        ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }));
    }

    // File > Print Setup from the frame's menu; the dialogue it opens.
    QPrintDialog* openPrintSetup() {
        frame_->widget()->findChild<QAction*>(QStringLiteral("?PRINTSETUP"))->trigger();
        QPrintDialog* dialog = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            dialog = frame_->widget()->findChild<QPrintDialog*>(QStringLiteral("printSetup"));
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }
    static QStringList buttonTexts(QPrintDialog* dialog) {
        QStringList texts;
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->isVisible()) {
                    texts << button->text();
                }
            }
        }
        texts.sort();
        return texts;
    }
    // Chooses "Print to File (PDF)" and `file` in the dialogue's own controls.
    static void choosePdfIn(QPrintDialog* dialog, const QString& file) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
        ASSERT_GE(pdf, 0);
        printers->setCurrentIndex(pdf);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
    }
    static void press(QPrintDialog* dialog, QDialogButtonBox::StandardButton which) {
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
            if (QPushButton* button = box->button(which)) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no such button";
    }

    QString pdf_ = folder_.file(QStringLiteral("help.pdf"));
};

// Print Setup chooses where the next Print goes, with OK and Cancel, and prints nothing.
TEST_F(ViewerPrintTest, PrintSetupChoosesThePrinterAndPrintsNothingThenPrintUsesIt) {
    Window* view = loadedViewer(Help);
    const QString cancelled = folder_.file(QStringLiteral("cancelled.pdf"));
    QPrintDialog* dialog = openPrintSetup();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Setup"));
    const QStringList buttons = buttonTexts(dialog);
    EXPECT_TRUE(buttons.contains(QStringLiteral("OK")) &&
                buttons.contains(QStringLiteral("Cancel")))
        << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.filter(QStringLiteral("Print")).isEmpty())
        << buttons.join(u',').toStdString();
    choosePdfIn(dialog, cancelled);
    press(dialog, QDialogButtonBox::Cancel);
    ASSERT_TRUE(spinUntil([&] { return !frame_->widget()->findChild<QPrintDialog*>(); }));
    EXPECT_TRUE(runtime::currentPrinter().outputFileName().isEmpty()) << "Cancel kept a choice";

    dialog = openPrintSetup();
    ASSERT_NE(dialog, nullptr);
    choosePdfIn(dialog, pdf_);
    press(dialog, QDialogButtonBox::Ok);
    ASSERT_TRUE(spinUntil([&] { return !frame_->widget()->findChild<QPrintDialog*>(); }));
    EXPECT_EQ(runtime::currentPrinter().outputFileName(), pdf_);
    spinFor(100);
    EXPECT_FALSE(QFile::exists(pdf_)) << "Print Setup printed";

    printAndWait(view);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(QFile::exists(cancelled));
    const QStringList printed =
        pdfText(pdf_).split(QRegularExpression(QStringLiteral("[\\n\\f]+")), Qt::SkipEmptyParts);
    EXPECT_EQ(printed, Help);
}

TEST_F(ViewerPrintTest, PrintsEveryLineInOrderToThePdfFileChosenInPrintSetup) {
    const QStringList lines = numberedLines(50, 40); // two pages: 35 lines fill one
    Window* view = loadedViewer(lines);
    choosePdfFile();
    printAndWait(view);
    EXPECT_TRUE(boxes_.shown().empty());
    const QStringList printed =
        pdfText(pdf_).split(QRegularExpression(QStringLiteral("[\\n\\f]+")), Qt::SkipEmptyParts);
    EXPECT_EQ(printed, lines);
}

TEST_F(ViewerPrintTest, AnEmptyListPrintsNoLines) {
    Window* view = startViewer(); // no readme.txt: warning 26, an empty list
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !boxes_.shown().empty(); }));
    choosePdfFile();
    printAndWait(view);
    ASSERT_TRUE(QFile::exists(pdf_)) << "the report was opened and closed";
    EXPECT_TRUE(pdfText(pdf_).trimmed().isEmpty());
    EXPECT_EQ(boxes_.shown().size(), 1u) << "only warning 26";
}

TEST_F(ViewerPrintTest, WithoutAPrinterPrintSaysSoAndPointsToPrintSetup) {
    Window* view = loadedViewer(Help);
    printAndWait(view);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const runtime::MessageBoxRequest& box = boxes_.last();
    EXPECT_EQ(box.caption, QStringLiteral("Print"));
    EXPECT_EQ(box.icon, runtime::BoxIcon::Exclamation);
    EXPECT_TRUE(box.text.contains(QStringLiteral("no printer can be used")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("File > Print Setup ...")))
        << box.text.toStdString();
}

// The Find window belongs to the frame: it stays above it when the frame is clicked, and
// Escape in it is its Cancel.
TEST_F(ViewerFindPrintTest, TheFindWindowIsOwnedByTheFrameAndEscapeCancelsIt) {
    Window* view = loadedViewer(Help);
    view->button(FieldAsciiSearch)->click();
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) != nullptr; }));
    Window* w = windowLabelled(FindLabel);
    ASSERT_TRUE(spinUntil([&] { return w->focusedField() == FieldSearchString; }));
    QWidget* top = w->widget();
    QWidget* frame = view->widget()->window();
    EXPECT_NE(frame, top);
    EXPECT_EQ(top->parentWidget(), frame);
    EXPECT_TRUE(top->isWindow());
    ASSERT_NE(top->windowHandle(), nullptr);
    EXPECT_EQ(top->windowHandle()->transientParent(), frame->windowHandle());

    QTest::keyClick(w->control(FieldSearchString)->widget(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([] { return windowLabelled(FindLabel) == nullptr; }))
        << "Escape did not close the Find window";
    EXPECT_FALSE(view->button(FieldAsciiRepeat)->isEnabled()) << "Escape is Cancel";
}

} // namespace
} // namespace vocalert::viewer
