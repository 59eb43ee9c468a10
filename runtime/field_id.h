#pragma once
// A field number: a control's or menu item's place in its window's order, by which the
// window's procedure tells its controls apart. Each window names its fields with an enum
// class of its own (editor::ReminderFormField, shell::MainField...); a FieldId takes a value
// of any of them, or a bare number where the runtime counts fields itself, so that the
// calls into the runtime need no cast, and gives the window's own enum back with as<E>()
// (`switch (event->field.as<MainField>())`). Nothing turns one of those enums into an int
// unseen: only a FieldId does, as the number it carries.

#include <type_traits>

namespace vocalert::runtime {

// An enum class (not a plain enum, which converts to int by itself).
template <class E>
concept FieldEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

class FieldId {
public:
    // Implicit on purpose, all three: a bare number and every window's fields are field
    // numbers, and the runtime counts and keys its controls by number.
    constexpr FieldId() = default;
    constexpr FieldId(int number) : number_(number) {}
    template <FieldEnum E> constexpr FieldId(E field) : number_(static_cast<int>(field)) {}
    constexpr operator int() const { return number_; }
    constexpr int number() const { return number_; }
    template <FieldEnum E> constexpr E as() const { return static_cast<E>(number_); }

    template <FieldEnum E> friend constexpr bool operator==(FieldId id, E field) {
        return id.number_ == static_cast<int>(field);
    }

private:
    int number_ = 0;
};

} // namespace vocalert::runtime
