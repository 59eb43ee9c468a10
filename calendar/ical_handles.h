#pragma once
// Ownership of libical's components and strings: a component tree is freed from its root,
// a string libical hands over from its buffer.

#include <libical/ical.h>

#include <memory>

namespace vocalert::calendar {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct BufferFree {
    void operator()(char* text) const { icalmemory_free_buffer(text); }
};
using IcalText = std::unique_ptr<char, BufferFree>;

} // namespace vocalert::calendar
