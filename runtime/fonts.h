#pragma once
// The faces the window descriptions name, mapped to the metric stand-ins installed here.

#include "runtime/window_description.h"

#include <QFont>

namespace vocalert::runtime {

// "MS Sans Serif" and "Arial" become Liberation Sans; "Courier New" and "Fixedsys"
// Liberation Mono; any other family is asked for as named. An empty family or size takes
// `base`'s.
QFont fontFor(const FontDescription& spec, const QFont& base = QFont());

} // namespace vocalert::runtime
