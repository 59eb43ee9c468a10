#pragma once
// The reminder highlighted in the list window that is the frame's current document, for
// the frame's menu items that act on the list's selection (File > Export Calendar...).
// Each list window enters itself while its page is shown; the list keeps one highlighted
// row, so its selection is one reminder.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::scheduler {

struct HighlightedReminder {
    std::uint32_t id = 0; // REM:WORDID
    QString text;         // REM:WORD without its trailing blanks
};

// A list window's entry, for as long as the object lives. `answer` is asked on the window's
// own event loop thread (every procedure's), and answers none while the page is empty.
class ListSelectionEntry {
public:
    using Answer = std::function<std::optional<HighlightedReminder>()>;
    ListSelectionEntry(const runtime::Window& window, Answer answer);
    ~ListSelectionEntry();
    ListSelectionEntry(const ListSelectionEntry&) = delete;
    ListSelectionEntry& operator=(const ListSelectionEntry&) = delete;

private:
    const runtime::Window& window_;
};

// The reminder highlighted in the current document window when that is a list window;
// none when it is another window, when no document is current, or the list is empty.
std::optional<HighlightedReminder> highlightedInActiveList();

} // namespace vocalert::scheduler
