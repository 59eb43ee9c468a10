#pragma once
// The Qt side of a Window: the widgets it is made of, where they stand, and the translation
// of what the user does to them into the window's events. Internal to the runtime.
//
// The host puts together parts that each do one job: the widgets built from the
// description (window_widgets.h, frame_bars.h), the standard actions of the frame's menus
// (frame_actions.h), what the status bar shows (status_zones.h), the window's timer
// (window_timer.h), the mouse regions (mouse_regions.h) and where the window goes
// (window_placement.h, plain geometry). What stays here is the window's state of place
// and size and the event filter that turns the widgets' events into the window's.

#include "runtime/mouse_regions.h"
#include "runtime/window_description.h"
#include "runtime/window_widgets.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace vocalert::runtime {

class FrameActions;
class StatusZones;
class Window;
class WindowTimer;

class WindowHost : public QObject {
    Q_OBJECT
public:
    WindowHost(Window& window, const WindowDescription& description);
    ~WindowHost() override;

    // The outermost widget (main window, sub-window or dialog) and the one controls sit on.
    QWidget* top() const { return widgets_.top; }
    QWidget* content() const { return widgets_.content; }
    QMdiArea* desktop() const { return widgets_.desktop; }

    void show();
    void destroy();

    QRect normalGeometry() const;
    void setNormalGeometry(const QRect& pixels);
    // Gives the window a place and size that came from outside (a saved position), kept
    // within reach: a document window wholly inside the frame's document area, any other
    // window with its frame (title bar included) wholly inside the available area of a
    // screen that exists. Sizes stay as asked where they fit. Pixels as normalGeometry().
    void placeWithinReach(const QRect& pixels);
    bool isMaximized() const;
    void setMaximized(bool maximized);
    bool isMinimized() const;
    void setMinimized(bool minimized);

    void setStatusText(int zone, const QString& text);
    void setMenuChecked(FieldId field, bool checked);
    void setMenuEnabled(FieldId field, bool enabled, const QString& statusMessage);
    void setHidden(bool hidden);
    bool isHidden() const;
    QString statusText(int zone) const;

    // Widgets of the controls, so that mouse and focus tracking can be set up on them.
    void controlAdded(QWidget* widget);

    const QFont& font() const;

    // The frame: grows (never shrinks) so that its document area holds each of these
    // document windows whole, as they open from their descriptions, within the screen.
    void holdDocuments(const std::vector<WindowDescription>& documents);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrameBars(const WindowDescription& d);
    bool filterTopEvent(QEvent* event);
    void rememberNormalGeometry();
    // What the window manager's frame adds around the client area: known once the window
    // is framed; before that, what it adds around another window of the program.
    QMargins frameMargins() const;
    // Once the window manager has framed the shown window: its real frame kept in reach.
    void keepFrameInReach();
    // Maps the top-level window as the first show does (its state, its activation).
    void mapTop();
    void placeUnplaced();
    // A document window given no place: cascaded from the one opened last, wholly inside
    // the document area; one given a place that another takes already is moved on.
    void cascadeInDesktop();

    Window& window_;
    WindowWidgets widgets_;
    FrameActions* actions_ = nullptr; // the frame's; a child of this object
    WindowTimer* timer_ = nullptr;    // a child of this object
    std::unique_ptr<StatusZones> status_;
    MouseRegions regions_;
    QRect normal_;
    QSize reportedSize_;             // the size the window last told its procedure about
    QPointer<QWindow> exposeWatch_;  // the shown top-level window until it is first exposed
    std::optional<QPoint> hiddenAt_; // where a top-level window was as setHidden hid it
    bool hideAtShow_ = false;        // hidden before its first show: that show maps nothing
    bool shownOnce_ = false;
    bool placedFromOutside_ = false; // given a place by placeWithinReach (a saved one)
    bool normalKnown_ = false;
};

} // namespace vocalert::runtime
