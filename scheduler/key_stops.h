#pragma once
// Key stops: 100 key values spread evenly between the first and the last key value of a
// sort order. The browse places its scroll thumb by comparing the highlighted reminder's
// key with them, and turns a dragged thumb back into a key value, so it never has to
// count records.
//
// Two generators share one pattern: a set-up call with the lowest and the highest key
// value, then 100 next-stop calls; stop 1 is the low value and stop 100 the high value.
// Calls past the 100th go on along the same line beyond the high value.
//
// Number stops are plain linear steps. Text stops reduce both limits to their common
// leading characters plus four more, read those four as a four-digit number in base N + 1
// (N = the number of characters of an alphabet built from character classes), step
// between the two numbers and write each step back as four characters.
//
// Texts are Windows-1252 bytes, as in the record.

#include <QByteArray>

#include <array>
#include <cstdint>

namespace vocalert::scheduler {

inline constexpr int StopCount = 100;

// Character classes of the text stops' alphabet; an argument adds the classes it wants.
enum class StopClass : std::int32_t {
    Letters = 1,       // upper-case letters (and lower-case ones with CaseSensitive)
    Symbols = 2,       // the 30 symbols listed in key_stops.cpp, blank included
    Digits = 4,        // 0 to 9
    CaseSensitive = 8, // lower-case letters too, and the segments keep their case
};

// A set of classes: StopClass::Letters | StopClass::CaseSensitive.
class StopClasses {
public:
    // A class alone is the set of that class; implicit so that either can be passed.
    constexpr StopClasses(StopClass only) : bits_(static_cast<std::int32_t>(only)) {}
    constexpr bool has(StopClass c) const { return (bits_ & static_cast<std::int32_t>(c)) != 0; }
    constexpr StopClasses with(StopClasses more) const {
        StopClasses both = *this;
        both.bits_ |= more.bits_;
        return both;
    }

private:
    std::int32_t bits_;
};

constexpr StopClasses operator|(StopClasses a, StopClasses b) {
    return a.with(b);
}
// Two classes alone (an operator of two enum values is looked for with enum parameters).
constexpr StopClasses operator|(StopClass a, StopClass b) {
    return StopClasses(a).with(b);
}

// Which character codes are letters of either case, and each code's upper-case partner
// (the code itself where the character set has none).
struct LetterCases {
    std::array<bool, 256> upper{};
    std::array<bool, 256> lower{};
    std::array<unsigned char, 256> toUpper{};
};

// The letters of Windows-1252 (A-Z, a-z and the accented letters above 127). This is what
// the program uses.
const LetterCases& windows1252Letters();
// Only A-Z and a-z: the alphabet the generator's arithmetic is easiest to check against.
const LetterCases& asciiLetters();

class NumberStopGenerator {
public:
    void setup(double low, double high);
    double next();

    double low() const { return low_; }
    double high() const { return high_; }
    double step() const { return step_; }
    std::int32_t counter() const { return counter_; }

private:
    double low_ = 0;
    double high_ = 0;
    double step_ = 0;
    std::int32_t counter_ = 0;
};

class TextStopGenerator {
public:
    // Texts are at most this long; limits and the alphabet are kept blank-padded to it.
    static constexpr int TextWidth = 255;
    static constexpr int SegmentWidth = 4;

    explicit TextStopGenerator(const LetterCases& letters = windows1252Letters())
        : letters_(&letters) {}

    void setup(const QByteArray& low, const QByteArray& high, std::int32_t keySize,
               StopClasses classes = StopClass::Letters);
    // The common prefix followed by four characters.
    QByteArray next();

    // The allowed characters in ascending order of their codes (without the padding).
    QByteArray alphabet() const { return alphabet_.left(alphabetSize_); }
    std::int32_t alphabetSize() const { return alphabetSize_; }
    QByteArray prefix() const { return prefix_; }
    QByteArray lowSegment() const { return lowSegment_; }
    QByteArray highSegment() const { return highSegment_; }
    std::int32_t lowCode() const { return lowCode_; }
    std::int32_t highCode() const { return highCode_; }
    std::int32_t step() const { return step_; }
    std::int32_t counter() const { return counter_; }

private:
    void buildAlphabet(StopClasses classes);
    std::int32_t readSegment(const QByteArray& segment) const;
    QByteArray writeSegment(std::int32_t value) const;

    const LetterCases* letters_;
    QByteArray alphabet_ = QByteArray(TextWidth, ' ');
    std::int32_t alphabetSize_ = 0;
    QByteArray prefix_;
    QByteArray lowSegment_ = QByteArray(SegmentWidth, ' ');
    QByteArray highSegment_ = QByteArray(SegmentWidth, ' ');
    std::int32_t lowCode_ = 0;
    std::int32_t highCode_ = 0;
    std::int32_t step_ = 0;
    std::int32_t counter_ = 0;
};

// The program-wide generators, one of each, shared by every browse window. A caller makes
// its set-up and its 100 next-stop calls without awaiting anything in between, so no other
// window can run in the middle.
NumberStopGenerator& sharedNumberStops();
TextStopGenerator& sharedTextStops();

void SetupNumberStops(double low, double high);
double NextNumberStop();
void SetupTextStops(const QByteArray& low, const QByteArray& high, std::int32_t keySize,
                    StopClasses classes = StopClass::Letters);
QByteArray NextTextStop();

} // namespace vocalert::scheduler
