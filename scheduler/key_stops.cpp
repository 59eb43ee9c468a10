#include "scheduler/key_stops.h"

#include "core/ansi_text.h"
#include "runtime/trailing_blanks.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace vocalert::scheduler {

namespace {

using runtime::lengthWithoutTrailingBlanks;

// The symbols class, by code: blank ! " # $ % & ' ( ) * + , - . / : ; = ? @ [ \ ] ^ _ ` | ~
// and the pound sign.
constexpr std::array<unsigned char, 30> kSymbols = {
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E,
    0x2F, 0x3A, 0x3B, 0x3D, 0x3F, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7C, 0x7E, 0xA3};

bool isSymbol(int code) {
    return std::find(kSymbols.begin(), kSymbols.end(), code) != kSymbols.end();
}

bool isDigit(int code) {
    return code >= '0' && code <= '9';
}

char byteAt(const QByteArray& text, qsizetype index) {
    return index < text.size() ? text[index] : ' ';
}

// `text` cut or blank-padded to `width` bytes.
QByteArray fitted(const QByteArray& text, qsizetype width) {
    QByteArray out = text.left(width);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

LetterCases makeWindows1252Letters() {
    LetterCases cases;
    for (int code = 0; code < 256; ++code) {
        cases.toUpper[code] = static_cast<unsigned char>(code);
        if (code == 0) {
            continue;
        }
        const QString ch = core::fromAnsi(QByteArray(1, static_cast<char>(code)));
        cases.upper[code] = ch.at(0).isUpper();
        cases.lower[code] = ch.at(0).isLower();
        // Simple one-to-one case mapping; a partner outside the code page (the capital of
        // mu, say) leaves the character as it is.
        QByteArray upper;
        if (core::toAnsi(QString(ch.at(0).toUpper()), upper) && upper.size() == 1) {
            cases.toUpper[code] = static_cast<unsigned char>(upper[0]);
        }
    }
    return cases;
}

LetterCases makeAsciiLetters() {
    LetterCases cases;
    for (int code = 0; code < 256; ++code) {
        cases.upper[code] = code >= 'A' && code <= 'Z';
        cases.lower[code] = code >= 'a' && code <= 'z';
        cases.toUpper[code] =
            static_cast<unsigned char>(cases.lower[code] ? code - 'a' + 'A' : code);
    }
    return cases;
}

} // namespace

const LetterCases& windows1252Letters() {
    static const LetterCases cases = makeWindows1252Letters();
    return cases;
}

const LetterCases& asciiLetters() {
    static const LetterCases cases = makeAsciiLetters();
    return cases;
}

// ---- number stops

void NumberStopGenerator::setup(double low, double high) {
    low_ = low;
    high_ = high;
    step_ = (high - low) / (StopCount - 1);
    counter_ = 0;
}

double NumberStopGenerator::next() {
    const std::int32_t k = ++counter_;
    if (k == 1) {
        return low_;
    }
    if (k == StopCount) {
        return high_; // exact, whatever rounding the steps collected
    }
    return low_ + step_ * (k - 1);
}

// ---- text stops

void TextStopGenerator::buildAlphabet(StopClasses classes) {
    alphabet_ = QByteArray(TextWidth, ' ');
    alphabetSize_ = 0;
    for (int code = 1; code <= 255; ++code) {
        bool take = false;
        if (isDigit(code)) {
            take = classes.has(StopClass::Digits);
        } else if (isSymbol(code)) {
            take = classes.has(StopClass::Symbols);
        } else if (classes.has(StopClass::Letters)) {
            take = letters_->upper[code] ||
                   (letters_->lower[code] && classes.has(StopClass::CaseSensitive));
        }
        if (take) {
            alphabet_[alphabetSize_++] = static_cast<char>(code);
        }
    }
}

void TextStopGenerator::setup(const QByteArray& low, const QByteArray& high, std::int32_t keySize,
                              StopClasses classes) {
    buildAlphabet(classes);
    keySize = std::clamp<std::int32_t>(keySize, 0, TextWidth);

    QByteArray lowLimit = fitted(low.left(keySize), TextWidth);
    QByteArray highLimit = fitted(high.left(keySize), TextWidth);

    // A high limit shorter than the key stands for everything that starts with it, so it
    // is filled up with the highest character of the alphabet.
    const qsizetype highLength = lengthWithoutTrailingBlanks(highLimit);
    if (highLength < keySize) {
        const char last = alphabetSize_ > 0 ? alphabet_[alphabetSize_ - 1] : ' ';
        QByteArray extended = highLimit.left(highLength);
        extended.append(keySize + 1 - highLength, last);
        highLimit = fitted(extended, TextWidth);
    }

    qsizetype i = 0; // 0-based: the first position where the limits differ
    while (i < keySize && lowLimit[i] == highLimit[i]) {
        ++i;
    }
    prefix_ = lowLimit.left(i);

    lowSegment_.resize(SegmentWidth);
    highSegment_.resize(SegmentWidth);
    for (int j = 0; j < SegmentWidth; ++j) {
        lowSegment_[j] = byteAt(lowLimit, i + j);
        highSegment_[j] = byteAt(highLimit, i + j);
    }
    if (classes.has(StopClass::Letters) && !classes.has(StopClass::CaseSensitive)) {
        for (int j = 0; j < SegmentWidth; ++j) {
            lowSegment_[j] =
                static_cast<char>(letters_->toUpper[static_cast<unsigned char>(lowSegment_[j])]);
            highSegment_[j] =
                static_cast<char>(letters_->toUpper[static_cast<unsigned char>(highSegment_[j])]);
        }
    }

    lowCode_ = readSegment(lowSegment_);
    highCode_ = readSegment(highSegment_);
    step_ = (highCode_ - lowCode_) / (StopCount - 1); // truncates: the integer part
    counter_ = 0;
}

// Digit j is the character's position (1..N) in the alphabet, 0 past the segment's last
// non-blank character. The search runs over the whole blank-padded alphabet, so a blank
// inside the segment that is not itself allowed is found just after the N allowed
// characters and becomes N + 1, carrying into the next digit; a character not found at
// all counts 0.
std::int32_t TextStopGenerator::readSegment(const QByteArray& segment) const {
    const std::int32_t base = alphabetSize_ + 1;
    const qsizetype used = lengthWithoutTrailingBlanks(segment);
    std::int32_t code = 0;
    for (int j = 0; j < SegmentWidth; ++j) {
        code *= base;
        if (used > j) {
            const qsizetype at = alphabet_.indexOf(segment[j]);
            code += at < 0 ? 0 : static_cast<std::int32_t>(at + 1);
        }
    }
    return code;
}

// Digit 0 is written as a blank: it sorts below every allowed character, as 0 sorts below
// 1..N, so the stops keep the order of their numbers.
QByteArray TextStopGenerator::writeSegment(std::int32_t value) const {
    const std::int64_t base = alphabetSize_ + 1;
    std::int64_t v = value;
    QByteArray segment(SegmentWidth, ' ');
    for (int j = SegmentWidth - 1; j >= 0; --j) {
        // A value below zero (only past the 100th stop of a reversed range) still gives
        // digits of the alphabet.
        const std::int64_t r = ((v % base) + base) % base;
        v = (v - r) / base;
        segment[j] = r == 0 ? ' ' : alphabet_[static_cast<qsizetype>(r - 1)];
    }
    return segment;
}

QByteArray TextStopGenerator::next() {
    const std::int32_t k = ++counter_;
    QByteArray segment;
    if (k == 1) {
        segment = lowSegment_;
    } else if (k == StopCount) {
        segment = highSegment_;
    } else {
        // 32-bit arithmetic, wrapping rather than overflowing far past the 100th stop.
        const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(k - 1) *
                                                     static_cast<std::uint32_t>(step_) +
                                                 static_cast<std::uint32_t>(lowCode_));
        segment = writeSegment(v);
    }
    return prefix_ + segment;
}

// ---- the program-wide generators

NumberStopGenerator& sharedNumberStops() {
    static NumberStopGenerator generator;
    return generator;
}

TextStopGenerator& sharedTextStops() {
    static TextStopGenerator generator(windows1252Letters());
    return generator;
}

void SetupNumberStops(double low, double high) {
    sharedNumberStops().setup(low, high);
}

double NextNumberStop() {
    return sharedNumberStops().next();
}

void SetupTextStops(const QByteArray& low, const QByteArray& high, std::int32_t keySize,
                    StopClasses classes) {
    sharedTextStops().setup(low, high, keySize, classes);
}

QByteArray NextTextStop() {
    return sharedTextStops().next();
}

} // namespace vocalert::scheduler
