// Finds co_await expressions written in a shape that GCC 12 miscompiles.
//
// GCC 12.2 lays out the awaiter of a co_await that stands in the condition of an if,
// while, for or switch outside the coroutine frame when the enclosing block declares no
// variable of its own: once the awaited coroutine has really suspended, resuming the
// caller jumps through a garbage handle (the list window's Change and Delete crashed that
// way). The program therefore keeps to a few shapes, each of which is known to work:
//
//     co_await x;                 T v = co_await x;        v = co_await x;
//     co_return co_await x;       while (auto event = co_await window.accept()) { ... }
//
// GCC 12 also destroys an awaiter built in place with braces (`co_await Awaiter{this}`)
// one time too many: whatever it holds (a shared_ptr) is released twice. Such an awaiter
// is given a name first: `Awaiter ready{this}; co_await ready;`.
//
// Anything else — a co_await in a condition, or one whose result is combined with
// something else (&&, ==, !, ?:, an argument) — is reported; bind the result to a local
// first and test the local.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vocalert::source_rules {

struct ShapeFinding {
    int line = 0;
    std::string reason;
};

// Every co_await in `source` (the text of one C++ file) that is not in an allowed shape.
std::vector<ShapeFinding> findUnsafeCoAwaits(std::string_view source);

} // namespace vocalert::source_rules
