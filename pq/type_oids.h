#pragma once
// The object ids of the built-in types that parameters and results use. They are fixed
// for every server version; libpq's own headers do not carry them (the server's
// catalogue headers do).

#include <libpq-fe.h>

namespace vocalert::pq::oid {

inline constexpr Oid Unknown = 0; // let the server infer the type from the statement
inline constexpr Oid Bytea = 17;
inline constexpr Oid Int8 = 20;
inline constexpr Oid Int2 = 21;
inline constexpr Oid Int4 = 23;
inline constexpr Oid Text = 25;

} // namespace vocalert::pq::oid
