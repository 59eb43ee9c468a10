/*
 * Enters the temporary folder, and leaves it again before the member dir_ removes it.
 */
#include "tests/support/scratch_folder.h"

#include <QDir>

namespace vocalert::testing {

ScratchFolder::ScratchFolder() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

ScratchFolder::~ScratchFolder() {
    QDir::setCurrent(previous_);
}

} // namespace vocalert::testing
