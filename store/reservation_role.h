#pragma once
// A store's reservation role: the sign that an insert form still holds its reserved record
// (store/reservation_lock.h), where the store keeps one every station sees.

#include <cstdint>
#include <optional>

namespace vocalert::store {

class ReservationRole {
public:
    virtual ~ReservationRole() = default;

    // True when taken for identifier `id`, false when held (by another station or another
    // form of this one); nothing when the store keeps none (the file: its stations share the
    // folder and its lock files). A held sign lasts until released or the station's end.
    virtual std::optional<bool> tryHoldReservation(std::uint32_t id) = 0;
    virtual void releaseReservation(std::uint32_t id) = 0;

protected:
    ReservationRole() = default;
    ReservationRole(const ReservationRole&) = default;
    ReservationRole& operator=(const ReservationRole&) = default;
};

} // namespace vocalert::store
