#include "viewer/vocalert_help.h"

#include "shell/procedure.h"
#include "viewer/find_window.h"
#include "viewer/help_load.h"
#include "viewer/help_windows.h"
#include "viewer/viewer_print.h"
#include "viewer/viewer_search.h"

namespace vocalert::viewer {

using runtime::EventKind;

namespace {

// The search's view of the viewer's list box.
class BoxSelection : public SearchableList {
public:
    explicit BoxSelection(runtime::ListControl& box) : box_(box) {}
    int selectedRow() const override { return box_.selectedRow(); }
    void selectRow(int row) override { box_.selectRow(row); }

private:
    runtime::ListControl& box_;
};

// One run of the viewer: its window, its lines and its search settings.
class HelpViewer {
public:
    explicit HelpViewer(core::Thread& thread) : proc_(thread, QStringLiteral("VocalertHelp")) {}

    QCoro::Task<> run();

private:
    QCoro::Task<> refresh();
    QCoro::Task<> find();
    QCoro::Task<> searchAgain();
    runtime::ListControl& box() { return *proc_.window().list(FieldAsciiBox); }

    shell::WindowProcedure proc_;
    QStringList viewerLines_;
    QString loadedName_;
    bool firstRefreshDone_ = false;
    SearchSettings settings_;
    FindOutcome findOutcome_ = FindOutcome::Cancel;
};

QCoro::Task<> HelpViewer::run() {
    runtime::Window& view = proc_.open(viewWindowDescription());
    proc_.takeRequest();
    proc_.restorePosition();
    // Find Next has nothing to repeat until a Find.
    view.button(FieldAsciiRepeat)->setEnabled(false);
    view.display();

    while (auto event = co_await view.accept()) {
        switch (event->kind) {
        case EventKind::OpenWindow:
            if (!firstRefreshDone_) {
                co_await refresh();
                firstRefreshDone_ = true;
            }
            proc_.opened = true;
            view.select(FieldAsciiBox);
            continue;
        case EventKind::GainFocus:
            co_await refresh();
            firstRefreshDone_ = true;
            continue;
        default:
            break;
        }
        if (proc_.handleCommon(*event)) {
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        switch (event->field.as<ViewWindowField>()) {
        case FieldAsciiPrint:
            co_await Print(viewerLines_, &view);
            break;
        case FieldAsciiSearch:
            co_await find();
            break;
        case FieldAsciiRepeat:
            co_await searchAgain();
            break;
        case FieldClose:
            view.post(EventKind::CloseWindow);
            break;
        default:
            break;
        }
    }
    proc_.end();
}

// The file is loaded the first time only: coming back to the window shows what was read.
QCoro::Task<> HelpViewer::refresh() {
    const QString requestedName = HelpFileName;
    if (requestedName != loadedName_) {
        co_await LoadHelpFile(proc_.thread(), requestedName, viewerLines_, box());
        // Also after a failed or stopped load, so the viewer never reads the file twice.
        loadedName_ = requestedName;
    }
    proc_.refresh();
}

QCoro::Task<> HelpViewer::find() {
    const FindWindowResult result =
        co_await askSearchSettings(proc_.thread(), settings_, findOutcome_, &proc_.window());
    findOutcome_ = result.outcome;
    if (result.closedDown) {
        co_return; // the viewer ends next; a search now could only ask a question nobody answers
    }
    runtime::Window& view = proc_.window();
    if (findOutcome_ == FindOutcome::Find) {
        co_await searchAgain();
        view.button(FieldAsciiRepeat)->setEnabled(true);
    } else {
        view.button(FieldAsciiRepeat)->setEnabled(false);
    }
}

QCoro::Task<> HelpViewer::searchAgain() {
    BoxSelection selection(box());
    co_await Search(viewerLines_, selection, settings_);
}

} // namespace

QCoro::Task<> VocalertHelp(core::Thread& thread) {
    HelpViewer viewer(thread);
    co_await viewer.run();
}

} // namespace vocalert::viewer
