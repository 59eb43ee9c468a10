#pragma once
// Internal to the runtime: the object a control's connections and event filters hang on.

#include <QObject>

namespace vocalert::runtime {

class Control;

class ControlWatch : public QObject {
public:
    explicit ControlWatch(Control& control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Control& control_;
};

} // namespace vocalert::runtime
