#pragma once
// Chooses in popup menus in tests: records every menu text shown and answers from a script
// of item numbers, or with 0 (closed without a choice) when the script is empty.

#include "runtime/popup_menu.h"

#include <QString>

#include <deque>
#include <vector>

namespace vocalert::testing {

class ScriptedPopupMenus {
public:
    ScriptedPopupMenus();  // installs itself as the responder
    ~ScriptedPopupMenus(); // removes it
    ScriptedPopupMenus(const ScriptedPopupMenus&) = delete;
    ScriptedPopupMenus& operator=(const ScriptedPopupMenus&) = delete;

    // The next menus are answered with these items (from 1; 0 closes without a choice).
    void choose(int item) { choices_.push_back(item); }

    const std::vector<QString>& shown() const { return shown_; }

private:
    std::deque<int> choices_;
    std::vector<QString> shown_;
};

} // namespace vocalert::testing
