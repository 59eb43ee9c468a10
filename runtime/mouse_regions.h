#pragma once
// Internal to the runtime: the window's Region controls, which only watch the mouse. As the
// mouse moves over the window, enters it or leaves it, each region whose inside it entered
// or left gets a MouseIn or MouseOut event of its field.

#include <QPointer>

#include <vector>

class QEvent;
class QObject;
class QWidget;

namespace vocalert::runtime {

class Window;

class MouseRegions {
public:
    // `content` is the widget the window's controls sit on.
    MouseRegions(Window& window, QWidget* content);

    // Looks at an event that `watched` (the content or one of its controls) got.
    void look(const QObject* watched, const QEvent* event);
    // A control was added to the window.
    void controlAdded();

private:
    Window& window_;
    QPointer<QWidget> content_;
    std::vector<bool> inside_; // by control, in the window's order
};

} // namespace vocalert::runtime
