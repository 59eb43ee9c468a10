/*
 * Installs a popup menu responder that records each text and answers at once, without waiting. It
 * points to this object, so the destructor takes it out again.
 */
#include "tests/support/scripted_popup_menus.h"

namespace vocalert::testing {

ScriptedPopupMenus::ScriptedPopupMenus() {
    runtime::setPopupMenuResponder([this](QString menuText) -> QCoro::Task<int> {
        shown_.push_back(menuText);
        int choice = 0;
        if (!choices_.empty()) {
            choice = choices_.front();
            choices_.pop_front();
        }
        co_return choice;
    });
}

ScriptedPopupMenus::~ScriptedPopupMenus() {
    runtime::setPopupMenuResponder({});
}

} // namespace vocalert::testing
