#pragma once
// A window opened from a description, and its controls. The procedure that opened it takes
// its events with `co_await window.accept()` and speaks to its controls by field number or
// label. Everything shown is plain text: texts that come from files are never read as markup.

#include "core/queued_resume.h"
#include "runtime/control.h"
#include "runtime/event.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vocalert::core {
class Thread;
}

namespace vocalert::runtime {

class WindowHost;

class Window : public QObject {
    Q_OBJECT
public:
    // Opens the window from its description for `thread`; it is shown by the first display().
    Window(const WindowDescription& description, core::Thread& thread);
    ~Window() override;

    const WindowDescription& description() const { return description_; }
    core::Thread& thread() const { return thread_; }

    // The next event; std::nullopt once the loop is over (after a CloseWindow or CloseDown
    // event was taken and the procedure did not keep the window open with cancelClose()).
    QCoro::Task<std::optional<Event>> accept();
    const Event& event() const { return current_; }
    void cancelClose();

    // Queues an event after those already waiting.
    void post(const Event& event);
    void post(EventKind kind, FieldId field = 0);

    // Typing meant for the next window (window_typing.cpp). A procedure that answers a key
    // by opening another window on its thread (the list's Insert opens the form) holds the
    // characters typed into this window from then on, those already waiting included:
    // they are not its own (type-ahead), they were typed for the window to come. The next
    // window shown on the thread takes them as typed into its focused control, once its
    // procedure has taken its OpenWindow event, and keeps those typed into it before then
    // (a window the window manager made active before its first control had the focus
    // would drop them); while the hold lasts, characters still reported here go there too.
    // releaseTyping() ends the hold; characters that no window took are queued here again
    // as they were reported.
    void holdTypingForNextWindow();
    void releaseTyping();

    // Shows the window on the first call; redisplays every control from its binding.
    void display();
    void display(FieldId field);
    bool isShown() const { return shown_; }
    void close();
    bool isClosed() const { return closed_; }

    QString title() const;
    void setTitle(const QString& title);
    // Status-bar zones are numbered from 1.
    void setStatusText(int zone, const QString& text);
    // Sets the check mark of the frame's checkable menu item `field`. Choosing such an item
    // toggles its mark at once; the procedure sets it again to what the choice achieved.
    void setMenuChecked(FieldId field, bool checked);
    // Greys or enables the frame's menu item `field`; `statusMessage` is what the status bar
    // and its tooltip say of it (why it is greyed, where it is).
    void setMenuEnabled(FieldId field, bool enabled, const QString& statusMessage);
    QString statusText(int zone) const;
    // Takes a shown top-level window off the screen, its document windows with it, and puts
    // it back where it was (activated). A document window goes and comes with its frame:
    // for one this does nothing. The window's procedure and timer go on meanwhile. Hidden
    // before its first display(), the window is put on the screen only by setHidden(false).
    void setHidden(bool hidden);
    bool isHidden() const;

    // Geometry in dialogue units, of the normal (not maximized) window.
    int x() const;
    int y() const;
    int width() const;
    int height() const;
    void setGeometry(int x, int y, int width, int height);
    void setPosition(int x, int y);
    // Places the window at its described x and y counted from the client area of `from`
    // (a window that opens over another one), kept within reach of the user.
    void placeFrom(const Window& from);
    bool isMaximized() const;
    void setMaximized(bool maximized);
    bool isMinimized() const;
    void setMinimized(bool minimized);
    bool isResizable() const { return description_.resizable; }
    // The frame's first size: grown (never shrunk) so that its document area holds each of
    // these document windows whole, within the screen.
    void holdDocuments(const std::vector<WindowDescription>& documents);

    // Dialogue units of this window's font, in pixels.
    int duToPixelsX(int du) const;
    int duToPixelsY(int du) const;
    int pixelsToDuX(int px) const;
    int pixelsToDuY(int px) const;

    Control* control(FieldId field) const;
    Control* control(const QString& label) const;
    // The control of a field as its kind, or nullptr when the field has none of that kind.
    template <class T> T* controlAs(FieldId field) const {
        return dynamic_cast<T*>(control(field));
    }
    ButtonControl* button(FieldId field) const { return controlAs<ButtonControl>(field); }
    EntryControl* entry(FieldId field) const { return controlAs<EntryControl>(field); }
    SpinControl* spin(FieldId field) const { return controlAs<SpinControl>(field); }
    CheckBoxControl* checkBox(FieldId field) const { return controlAs<CheckBoxControl>(field); }
    OptionGroupControl* optionGroup(FieldId field) const {
        return controlAs<OptionGroupControl>(field);
    }
    TabSheetControl* tabSheet(FieldId field) const { return controlAs<TabSheetControl>(field); }
    ProgressControl* progress(FieldId field) const { return controlAs<ProgressControl>(field); }
    ListControl* list(FieldId field) const { return controlAs<ListControl>(field); }

    // While on, Enter in an entry or spin moves the focus to the next control as Tab does
    // (after the entry's value is taken) instead of pressing the default button.
    void setEnterActsAsTab(bool on);
    bool enterActsAsTab() const { return enterActsAsTab_; }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // The controls in the order Tab visits them (the description's tabOrder).
    const std::vector<Control*>& focusOrder() const { return focusOrder_; }

    // Gives the focus to a control; during the accept-all pass a move of the focus ends it.
    void select(FieldId field);
    FieldId focusedField() const;

    // The accept-all pass: an Accepted event for each data control in window order, then
    // Completed; a handler that moves the focus (select()) ends it without Completed.
    void acceptAll();
    bool isAcceptingAll() const { return acceptingAll_; }

    // Used by the runtime's widgets: queue an event caused by the user.
    void userEvent(const Event& event);
    // Used by the controls: Enter pressed outside a button presses the window's default
    // button; returns false when the window has none that is enabled.
    bool pressDefaultButton();
    // Used by the controls: moves the focus on from `from` as Tab does.
    void focusNextControl(const Control& from);
    // Used by the controls: Escape presses the window's Cancel button, else its Close
    // button; returns false when it has neither enabled. A window described with
    // escapeKeepsOpen stays open and says why in zone 1 of the frame's status bar.
    bool pressCancelButton();

    // Takes what is typed in the focused control (Accepted or Rejected follow for it), as
    // leaving the control would: a step that reads the controls while the focus stays
    // where it was (a button pressed by its key) sees what the user typed last.
    void takeFocusedInput();
    // The common handling of a Rejected event: the control shows again what the user
    // typed, selected, and zone 1 of the frame's status bar says what fits.
    void showRejected(FieldId field);

    QWidget* widget() const;

    // Used by the host as the window's client area changes size. The described size is the
    // smallest: in a resizable window the lists and tab sheets grow with it, and the
    // controls below the first list move down with its bottom edge (and along with it as
    // the group they make was placed under it).
    void layOutControls();

private:
    struct QueueAwaiter;
    void wakeWaiter();

    void buildControls();
    void orderFocus();
    bool heldAsTyping(const Event& event);
    void takeTypingFromHolder();
    void typeIn(const QString& text);
    void deliverTyping();
    void continueAcceptAll();
    std::vector<int> dataFields() const;

    WindowDescription description_;
    core::Thread& thread_;
    std::unique_ptr<WindowHost> host_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> focusOrder_;
    std::vector<QRect> designed_; // each control's place as described, in pixels
    std::deque<Event> queue_;
    Event current_;
    bool closing_ = false;
    bool closeCancelled_ = false;
    bool ended_ = false;
    bool shown_ = false;
    bool closed_ = false;
    bool timerPending_ = false;
    bool acceptingAll_ = false;
    bool enterActsAsTab_ = false;
    bool holdingTyping_ = false;
    QString heldTyping_;            // held here, for the next window
    QPointer<Window> typingTarget_; // the window that took them
    QString typingIn_;              // taken from another window, to be typed in here
    bool openTaken_ = false;        // the procedure has taken its OpenWindow event
    std::size_t passIndex_ = 0;
    std::vector<int> passFields_;
    core::QueuedResume waiter_{this, &thread_}; // the procedure waiting in accept()
    friend class WindowHost;
};

// Every window currently open, in opening order.
std::vector<Window*> openWindows();

// The window `thread` opened last and has not yet closed; nullptr when none.
Window* lastWindowOf(core::Thread& thread);

} // namespace vocalert::runtime
