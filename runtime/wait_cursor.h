#pragma once
// The wait cursor for as long as an object of this class lives: shown over every window of
// the program while a long step runs, the normal cursor back when it ends (also on an
// early return). Nests.

namespace vocalert::runtime {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace vocalert::runtime
