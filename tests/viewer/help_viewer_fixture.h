#pragma once
// The help viewer run as the program runs it: a frame to hold its document window, the
// viewer started on a thread of its own, readme.txt written into a scratch folder, and the
// boxes answered by script.

#include "core/thread.h"
#include "runtime/printer.h"
#include "runtime/window.h"
#include "shell/main_frame.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "viewer/help_windows.h"
#include "viewer/vocalert_help.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vocalert::viewer {

inline const QString ViewLabel = QStringLiteral("VOCALERTHELP$VIEWWINDOW");
inline const QString ProgressLabel = QStringLiteral("VOCALERTHELP$PROGRESSWINDOW");
inline const QString FindLabel = QStringLiteral("VOCALERTHELP$ASC1:SEARCHWINDOW");

inline std::vector<runtime::Window*> windowsLabelled(const QString& label) {
    std::vector<runtime::Window*> found;
    for (runtime::Window* w : runtime::openWindows()) {
        if (w->description().label == label) {
            found.push_back(w);
        }
    }
    return found;
}

inline runtime::Window* windowLabelled(const QString& label) {
    const auto found = windowsLabelled(label);
    return found.empty() ? nullptr : found.front();
}

// `count` numbered lines of `width` characters (at least 12), written with "\n".
inline QStringList numberedLines(int count, int width = 50) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("Line %1 ")
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .leftJustified(width, u'.');
    }
    return lines;
}

// Watches every progress window from the moment it is shown until it is hidden: what it
// showed first and each value its bar took.
class ProgressWatch : public QObject {
public:
    struct Seen {
        QWidget* widget = nullptr;
        QString title;
        QString userString;
        QString firstPctText;
        QPointer<QLabel> pctLabel;
        std::vector<int> barValues;
        bool hidden = false;
    };

    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !widget->isWindow()) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            for (runtime::Window* w :
                 windowsLabelled(QStringLiteral("VOCALERTHELP$PROGRESSWINDOW"))) {
                if (w->widget() == widget && !known(widget)) {
                    Seen s;
                    s.widget = widget;
                    s.title = w->title();
                    s.userString = w->control(FieldProgressUserString)->text();
                    s.firstPctText = w->control(FieldProgressPctText)->text();
                    s.pctLabel = qobject_cast<QLabel*>(w->control(FieldProgressPctText)->widget());
                    seen.push_back(s);
                    const std::size_t index = seen.size() - 1;
                    if (auto* bar = qobject_cast<QProgressBar*>(
                            w->progress(FieldProgressThermometer)->widget())) {
                        QObject::connect(
                            bar, &QProgressBar::valueChanged, this,
                            [this, index](int v) { seen[index].barValues.push_back(v); });
                    }
                }
            }
        } else if (event->type() == QEvent::Hide) {
            for (Seen& s : seen) {
                if (s.widget == widget) {
                    s.hidden = true;
                }
            }
        }
        return false;
    }

private:
    bool known(QWidget* widget) const {
        for (const Seen& s : seen) {
            if (s.widget == widget) {
                return true;
            }
        }
        return false;
    }
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As on a machine without a print system until Print Setup chooses otherwise.
        runtime::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        runtime::currentPrinter().setOutputFileName({});
        frame_ = std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread_);
        frame_->display();
    }

    void TearDown() override {
        testing::runTask(core::closeDownAll());
        EXPECT_EQ(core::runningThreads(), 0);
        frame_.reset();
    }

    void writeHelp(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines) {
            bytes += line.toLatin1() + '\n';
        }
        writeHelpBytes(bytes);
    }
    void writeHelpBytes(const QByteArray& bytes) {
        QFile file(HelpFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Starts a viewer as the frame's Help menu does and returns its view window.
    runtime::Window* startViewer() {
        const std::size_t before = windowsLabelled(ViewLabel).size();
        core::startThread(VocalertHelp);
        runtime::Window* view = nullptr;
        EXPECT_TRUE(testing::spinUntil([&] {
            const auto views = windowsLabelled(ViewLabel);
            if (views.size() > before) {
                view = views.back();
            }
            return view != nullptr;
        }));
        return view;
    }

    // Waits until a progress window is open.
    runtime::Window* progressWindow() {
        testing::spinUntil([] { return windowLabelled(ProgressLabel) != nullptr; });
        return windowLabelled(ProgressLabel);
    }

    // Waits until no progress window is open any more.
    bool loadEnded(int timeoutMs = 60000) {
        return testing::spinUntil([] { return windowsLabelled(ProgressLabel).empty(); }, timeoutMs);
    }

    static runtime::ListControl& box(runtime::Window* view) { return *view->list(FieldAsciiBox); }
    static QStringList shownLines(runtime::Window* view) {
        QStringList lines;
        for (int row = 1; row <= box(view).rowCount(); ++row) {
            lines << box(view).rowText(row);
        }
        return lines;
    }

    // Closes the viewer with its Close button and waits for its thread to end.
    void closeViewer(runtime::Window* view) {
        const int before = core::runningThreads();
        view->button(FieldClose)->click();
        ASSERT_TRUE(testing::spinUntil([&] { return core::runningThreads() < before; }));
    }

    testing::ScratchFolder folder_;
    testing::ScriptedBoxes boxes_;
    ProgressWatch progress_;
    core::Thread frameThread_{0, 0};
    std::unique_ptr<runtime::Window> frame_;
};

} // namespace vocalert::viewer
