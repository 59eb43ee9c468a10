#include "viewer/help_load.h"

#include "core/error_state.h"
#include "runtime/window.h"
#include "viewer/help_file_reader.h"
#include "viewer/help_windows.h"
#include "warnings/show_warning.h"

namespace vocalert::viewer {

using runtime::EventKind;

namespace {

// The progress window's part of the load: reads the open file with `reader` on its timer.
QCoro::Task<> readWithProgress(core::Thread& thread, const QString& name, HelpFileReader& reader,
                               QStringList& lines, runtime::ListControl& box) {
    runtime::Window progress(progressWindowDescription(), thread);
    progress.setTitle(QStringLiteral("Reading File"));
    runtime::ProgressControl* thermometer = progress.progress(FieldProgressThermometer);
    runtime::Control* pctText = progress.control(FieldProgressPctText);
    thermometer->setValue(reader.progressValue());
    pctText->setText(QStringLiteral("0% Completed"));
    progress.control(FieldProgressUserString)->setText(QStringLiteral("Vocalert Help Box"));
    progress.display();

    // Set once the user has agreed to stop: the timer events that queued up while the
    // question was shown read nothing more before the window closes.
    bool stopping = false;
    while (auto event = co_await progress.accept()) {
        switch (event->kind) {
        case EventKind::OpenWindow:
            if (reader.bytesRead() == 0) {
                reader.rewind();
            }
            break;
        case EventKind::Timer: {
            if (stopping) {
                break;
            }
            HelpFileReader::Tick tick = reader.tick();
            if (!tick.lines.isEmpty()) {
                lines += tick.lines;
                box.appendLines(tick.lines);
            }
            // Only a change of the whole percentage is drawn: a large file would otherwise
            // spend its ticks repainting the same bar.
            if (tick.percentChanged) {
                thermometer->setValue(reader.progressValue());
                pctText->setText(percentCompletedText(reader.progressValue()));
            }
            if (tick.complete) {
                progress.post(EventKind::CloseWindow);
            }
            break;
        }
        case EventKind::Accepted:
            if (event->field == FieldProgressCancel) {
                const runtime::Button answer =
                    co_await warnings::showWarning(warnings::Warning::CancelLoading, {}, name);
                if (answer == runtime::Button::Ok) {
                    stopping = true;
                    progress.post(EventKind::CloseWindow);
                }
            }
            break;
        default:
            break;
        }
    }
    progress.close();
}

} // namespace

QCoro::Task<> LoadHelpFile(core::Thread& thread, QString name, QStringList& lines,
                           runtime::ListControl& box) {
    lines.clear();
    box.setLines({});
    if (name.trimmed().isEmpty()) {
        box.setEnabled(false);
        co_return;
    }
    box.setEnabled(true);
    HelpFileReader reader;
    switch (reader.open(name)) {
    case HelpFileReader::Opened::Failed:
        box.setEnabled(false);
        co_await warnings::showWarning(warnings::Warning::FileLoadError, core::currentError(),
                                       name);
        co_return;
    case HelpFileReader::Opened::Empty:
        box.setEnabled(false);
        co_await warnings::showWarning(warnings::Warning::FileHasNoText, {}, name);
        co_return;
    case HelpFileReader::Opened::Reading:
        break;
    }
    co_await readWithProgress(thread, name, reader, lines, box);
    reader.close();
}

} // namespace vocalert::viewer
