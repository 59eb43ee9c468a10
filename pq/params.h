#pragma once
// The parameters of one statement ($1, $2, ... in order), each with its type and format
// as PQexecParams takes them. Values from the user or from another station go in here,
// never into the statement's text.
//
//   Params().bytes(record).int64(id).null()
//
// Binary values are sent with their type (bytea, int8, int4) and reach the server
// byte-exact; text values are sent untyped, so the server reads them as whatever type the
// statement gives that parameter, and end at their first NUL byte (libpq's rule for text).

#include "pq/format.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <cstdint>
#include <vector>

namespace vocalert::pq {

class Params {
public:
    Params& bytes(const QByteArray& value); // bytea, binary
    Params& text(const QByteArray& value);  // text, type left to the server
    Params& int64(std::int64_t value);      // int8, binary
    Params& int32(std::int32_t value);      // int4, binary
    Params& null(Oid type = 0);             // SQL NULL, of `type` or untyped

    int size() const { return int(values_.size()); }

    // The arrays that libpq reads: valid while this object lives unchanged.
    const Oid* types() const { return types_.data(); }
    const char* const* values() const;
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    Params& add(QByteArray value, Oid type, Format format, bool isNull);

    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    std::vector<Oid> types_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
    // Pointers into values_, made when libpq asks for them (the vector may have moved its
    // elements while parameters were being added).
    mutable std::vector<const char*> pointers_;
};

} // namespace vocalert::pq
