#pragma once
// How a value travels between client and server: as text (what psql shows) or in the
// type's binary form, which needs no quoting or parsing on either side.

namespace vocalert::pq {

// The values are libpq's format codes.
enum class Format : int { Text = 0, Binary = 1 };

} // namespace vocalert::pq
