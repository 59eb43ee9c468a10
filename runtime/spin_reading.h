#pragma once
// Internal to the runtime: how assistive tools read a spin. Qt reads a spin's value from a
// "value" property that our spins do not have (their values run past what QSpinBox holds,
// and stand for dates and times): the value read was always none, which the desktop's
// accessibility bus gives as 0, and a screen reader said "0.0" for an empty date or time.
// A spin is read by what it shows; only a spin of plain numbers also gives its number.

class QAbstractSpinBox;

namespace vocalert::runtime {

// `spin` is read by what it shows (and, when `number`, by the number it shows); call it
// before anything has read the spin through the accessibility interface. The spin's class
// must have a class name of its own (Q_OBJECT): Qt's own reading answers for
// QAbstractSpinBox before any other.
void readSpinAsShown(QAbstractSpinBox* spin, bool number);

} // namespace vocalert::runtime
