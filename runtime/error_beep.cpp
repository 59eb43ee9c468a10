/*
 * Calls the one listener, if set, and then beeps; setting another replaces it, and an empty one
 * removes it.
 */
#include "runtime/error_beep.h"

#include "runtime/message_box.h"

namespace vocalert::runtime {

namespace {
std::function<void()>& listener() {
    static std::function<void()> l;
    return l;
}
} // namespace

void errorBeep() {
    if (listener()) {
        listener()();
    }
    beep();
}

void setErrorBeepListener(std::function<void()> l) {
    listener() = std::move(l);
}

} // namespace vocalert::runtime
