/*
 * Collects statement parameters in parallel arrays that libpq reads by index. Each public adder
 * chooses type and format and passes through add, which keeps the arrays equally long. The pointer
 * array is built separately, when values is called.
 */
#include "pq/params.h"

#include "pq/type_oids.h"

#include <QtEndian>

namespace vocalert::pq {

namespace {

// PostgreSQL's binary integers are big-endian: an int32 of 258 becomes the bytes 00 00 01 02.
template <class T> QByteArray bigEndian(T value) {
    QByteArray bytes(qsizetype(sizeof(T)), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

Params& Params::bytes(const QByteArray& value) {
    return add(value, oid::Bytea, Format::Binary, false);
}

Params& Params::text(const QByteArray& value) {
    return add(value, oid::Unknown, Format::Text, false);
}

Params& Params::int64(std::int64_t value) {
    return add(bigEndian(value), oid::Int8, Format::Binary, false);
}

Params& Params::int32(std::int32_t value) {
    return add(bigEndian(value), oid::Int4, Format::Binary, false);
}

Params& Params::null(Oid type) {
    return add(QByteArray(), type, Format::Text, true);
}

Params& Params::add(QByteArray value, Oid type, Format format, bool isNull) {
    lengths_.push_back(int(value.size()));
    values_.push_back(std::move(value));
    nulls_.push_back(isNull);
    types_.push_back(type);
    formats_.push_back(int(format));
    return *this;
}

const char* const* Params::values() const {
    pointers_.clear();
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // The null flag, not emptiness, decides: an empty bytea keeps a valid pointer with length
        // 0 and stays distinct from SQL NULL.
        pointers_.push_back(nulls_[i] ? nullptr : values_[i].constData());
    }
    return pointers_.data();
}

} // namespace vocalert::pq
