#pragma once
// The Qt side of a Window: the widgets it is made of, and the translation of what the user
// does to them into the window's events. Internal to the runtime.

#include "runtime/window_description.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <vector>

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace vocalert::runtime {

class Window;
class MinuteTimer;

class WindowHost : public QObject {
    Q_OBJECT
public:
    WindowHost(Window& window, const WindowDescription& description);
    ~WindowHost() override;

    // The outermost widget (main window, sub-window or dialog) and the one controls sit on.
    QWidget* top() const { return top_; }
    QWidget* content() const { return content_; }
    QMdiArea* desktop() const { return desktop_; }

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
    void setMenuChecked(int field, bool checked);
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
    void buildFrame(const WindowDescription& d);
    void buildMenu(QMenu* menu, const std::vector<MenuItemDescription>& items);
    void buildToolbar(const ToolbarDescription& d);
    void buildStatusBar(const WindowDescription& d);
    void runStandardAction(StdAction action);
    void clipboardAction(StdAction action);
    void fillWindowList(QMenu* menu);
    void trackRegions(QObject* watched, QEvent* event);
    void rememberNormalGeometry();
    QString frameRestingStatus() const;
    // What the window manager's frame adds around the client area: known once the window
    // is framed; before that, what it adds around another window of the program.
    QMargins frameMargins() const;
    // The frame rectangle moved (and shrunk, when larger) into reach.
    QRect frameWithinReach(const QRect& frame) const;
    // Once the window manager has framed the shown window: its real frame kept in reach.
    void keepFrameInReach();
    void placeUnplaced();
    // A document window given no place: cascaded from the one opened last, wholly inside
    // the document area; one given a place that another takes already is moved on.
    void cascadeInDesktop();

    Window& window_;
    QPointer<QWidget> top_;
    QPointer<QWidget> content_;
    QPointer<QMainWindow> frame_;
    QPointer<QMdiArea> desktop_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<QTimer> timer_;
    QPointer<MinuteTimer> minuteTimer_; // a timer of a minute follows the clock
    std::vector<QPointer<QLabel>> zones_;
    QString restingStatus_;
    QRect normal_;
    QSize reportedSize_;             // the size the window last told its procedure about
    QPointer<QWindow> exposeWatch_;  // the shown top-level window until it is first exposed
    bool unplaced_ = false;          // no place described: centred when it is shown
    bool placedFromOutside_ = false; // given a place by placeWithinReach (a saved one)
    bool normalKnown_ = false;
    std::vector<bool> insideRegion_;
};

// The application frame's desktop for document windows, or nullptr when no frame is open.
QMdiArea* frameDesktop();

} // namespace vocalert::runtime
