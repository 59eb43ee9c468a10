/*
 * Maps each entered window to a callback that reports its highlighted reminder, and asks the
 * callback of the frame's current document. An entry lasts as long as its ListSelectionEntry
 * object.
 */
#include "scheduler/list_selection.h"

#include "runtime/active_document.h"

#include <map>

namespace vocalert::scheduler {

namespace {

// Built on the first call, so it exists before any entry goes in.
std::map<const runtime::Window*, ListSelectionEntry::Answer>& entries() {
    static std::map<const runtime::Window*, ListSelectionEntry::Answer> entered;
    return entered;
}

} // namespace

ListSelectionEntry::ListSelectionEntry(const runtime::Window& window, Answer answer)
    : window_(window) {
    entries()[&window_] = std::move(answer);
}

ListSelectionEntry::~ListSelectionEntry() {
    entries().erase(&window_);
}

std::optional<HighlightedReminder> highlightedInActiveList() {
    const runtime::Window* active = runtime::activeDocument();
    const auto entry = entries().find(active);
    if (active == nullptr || entry == entries().end()) {
        return std::nullopt;
    }
    return entry->second();
}

} // namespace vocalert::scheduler
