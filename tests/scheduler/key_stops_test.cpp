// Key stops: the worked examples with the alphabet A to Z, the program's Windows-1252
// alphabet, and the order of the stops over random limits.
#include "scheduler/key_stops.h"

#include <QStringBuilder>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace vocalert::scheduler {
namespace {

QByteArray b(const char* text) {
    return QByteArray(text);
}

// All 100 stops (plus `extra` calls past the last) after one set-up.
std::vector<QByteArray> textStops(TextStopGenerator& g, int extra = 0) {
    std::vector<QByteArray> stops;
    for (int k = 1; k <= StopCount + extra; ++k) {
        stops.push_back(g.next());
    }
    return stops;
}

// ---- worked examples, alphabet A to Z (N = 26, base 27), key size 30

struct TextExample {
    const char* name;
    const char* low;
    const char* high;
    StopClasses classes;
    const char* prefix;
    const char* lowSegment;
    const char* highSegment;
    int lowCode;
    int highCode;
    int step;
    std::map<int, const char*> stops; // stop number -> text
};

class TextStopExamples : public ::testing::TestWithParam<TextExample> {};

TEST_P(TextStopExamples, GivesTheListedCodesAndStops) {
    const TextExample& ex = GetParam();
    TextStopGenerator g(asciiLetters());
    g.setup(b(ex.low), b(ex.high), 30, ex.classes);
    EXPECT_EQ(g.alphabetSize(), 26);
    EXPECT_EQ(g.prefix(), b(ex.prefix));
    EXPECT_EQ(g.lowSegment(), b(ex.lowSegment));
    EXPECT_EQ(g.highSegment(), b(ex.highSegment));
    EXPECT_EQ(g.lowCode(), ex.lowCode);
    EXPECT_EQ(g.highCode(), ex.highCode);
    EXPECT_EQ(g.step(), ex.step);
    const std::vector<QByteArray> stops = textStops(g, 1);
    for (const auto& [k, text] : ex.stops) {
        EXPECT_EQ(stops[k - 1], b(text)) << "stop " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AToZ, TextStopExamples,
    ::testing::Values(
        TextExample{"AppleZebra",
                    "APPLE",
                    "ZEBRA",
                    StopClass::Letters,
                    "",
                    "APPL",
                    "ZEBR",
                    31791,
                    515475,
                    4885,
                    {{1, "APPL"},
                     {2, "AWHJ"},
                     {50, "MTYV"},
                     {99, "YYHE"},
                     {100, "ZEBR"},
                     {101, "ZKSA"}}}, // past the last stop: the same line goes on
        TextExample{"CallBobCallMom",
                    "CALL BOB",
                    "CALL MOM",
                    StopClass::Letters,
                    "CALL ",
                    "BOB ",
                    "MOMZ", // the short high limit is filled up with Z
                    50355,
                    267191,
                    2190,
                    {{1, "CALL BOB "}, {2, "CALL BRBC"}, {99, "CALL MLLX"}, {100, "CALL MOMZ"}}},
        TextExample{"EqualLimits",
                    "CALL MOM",
                    "CALL MOM",
                    StopClass::Letters,
                    "CALL MOM",
                    "    ",
                    "ZZZZ",
                    0,
                    531440,
                    5368,
                    // stop 2 is 5368 = 0,7,9,22 in base 27: the digit 0 is written as a blank
                    {{1, "CALL MOM    "}, {2, "CALL MOM GIV"}, {100, "CALL MOMZZZZ"}}},
        TextExample{"LowerCaseLimits",
                    "call bob",
                    "call mom",
                    StopClass::Letters,
                    "call ", // the prefix keeps the case of the low limit
                    "BOB ",
                    "MOMZ",
                    50355,
                    267191,
                    2190,
                    {{1, "call BOB "}, {2, "call BRBC"}, {99, "call MLLX"}, {100, "call MOMZ"}}},
        TextExample{"LowerCaseWithoutPrefix",
                    "apple",
                    "zebra",
                    StopClass::Letters,
                    "",
                    "APPL",
                    "ZEBR",
                    31791,
                    515475,
                    4885,
                    {{2, "AWHJ"}, {99, "YYHE"}}},
        // A blank inside a segment is not allowed, so it is found after Z as digit 27 and
        // carries: "A B" reads like "B" + digit 0 + "B".
        TextExample{"BlankInsideSegment",
                    "A B",
                    "ZZZZ",
                    StopClass::Letters,
                    "",
                    "A B ",
                    "ZZZZ",
                    2 * 19683 + 2 * 27,
                    531440,
                    (531440 - 39420) / 99,
                    {{1, "A B "}}},
        // A character outside the alphabet counts 0.
        TextExample{"MissingCharacter",
                    "A1",
                    "B",
                    StopClass::Letters,
                    "",
                    "A1  ",
                    "BZZZ",
                    19683,
                    2 * 19683 + 26 * 729 + 26 * 27 + 26,
                    (59048 - 19683) / 99,
                    {{1, "A1  "}, {100, "BZZZ"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStops, CaseSensitiveClassesKeepTheCaseOfTheSegments) {
    TextStopGenerator g(asciiLetters());
    g.setup(b("call bob"), b("call mom"), 30, StopClass::Letters | StopClass::CaseSensitive);
    EXPECT_EQ(g.alphabetSize(), 52);
    EXPECT_EQ(g.lowSegment(), b("bob "));
    EXPECT_EQ(g.highSegment(), b("momz")); // z is now the highest character
    // a..z come after A..Z: b is 28, o is 41
    EXPECT_EQ(g.lowCode(), 28 * 53 * 53 * 53 + 41 * 53 * 53 + 28 * 53);
}

TEST(TextStops, KeySizeCutsTheLimitsBeforeTheyAreCompared) {
    TextStopGenerator g(asciiLetters());
    g.setup(b("ABCDEFG"), b("ABCDXYZ"), 4);
    // Both cut to "ABCD": equal limits of full key length are not filled up, so the prefix
    // is the whole key and both segments lie beyond it.
    EXPECT_EQ(g.prefix(), b("ABCD"));
    EXPECT_EQ(g.lowSegment(), b("    "));
    EXPECT_EQ(g.highSegment(), b("    "));
    EXPECT_EQ(g.next(), b("ABCD    "));
}

TEST(TextStops, SetupStartsTheCountAgain) {
    TextStopGenerator g(asciiLetters());
    g.setup(b("APPLE"), b("ZEBRA"), 30);
    g.next();
    g.next();
    g.setup(b("APPLE"), b("ZEBRA"), 30);
    EXPECT_EQ(g.counter(), 0);
    EXPECT_EQ(g.next(), b("APPL"));
}

// ---- number stops

TEST(NumberStops, SpreadEvenlyFromLowToHigh) {
    NumberStopGenerator g;
    g.setup(10, 208);
    EXPECT_DOUBLE_EQ(g.step(), 2.0);
    std::vector<double> stops;
    for (int k = 1; k <= 101; ++k) {
        stops.push_back(g.next());
    }
    EXPECT_EQ(stops[0], 10);
    EXPECT_EQ(stops[1], 12);
    EXPECT_EQ(stops[49], 108);
    EXPECT_EQ(stops[98], 206);
    EXPECT_EQ(stops[99], 208);
    EXPECT_EQ(stops[100], 210); // past the last stop the line goes on
}

TEST(NumberStops, EqualLimitsGiveTheLimitEveryTime) {
    NumberStopGenerator g;
    g.setup(730120, 730120);
    for (int k = 1; k <= StopCount; ++k) {
        EXPECT_EQ(g.next(), 730120) << "stop " << k;
    }
}

TEST(NumberStops, TheLastStopIsExactlyTheHighLimit) {
    NumberStopGenerator g;
    g.setup(1, 4294967295.0); // the largest identifier; the step is not a whole number
    for (int k = 1; k < StopCount; ++k) {
        g.next();
    }
    EXPECT_EQ(g.next(), 4294967295.0);
}

// ---- the program-wide generators with the Windows-1252 letters

QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray out;
    for (int c : codes) {
        out.append(static_cast<char>(c));
    }
    return out;
}

QByteArray codeRange(int from, int to) {
    QByteArray out;
    for (int c = from; c <= to; ++c) {
        out.append(static_cast<char>(c));
    }
    return out;
}

TEST(SharedTextStops, UpperCaseLettersOfWindows1252) {
    SetupTextStops(b("A"), b("B"), 30);
    const QByteArray expected = codeRange('A', 'Z') + bytes({0x8A, 0x8C, 0x8E, 0x9F}) +
                                codeRange(0xC0, 0xD6) + codeRange(0xD8, 0xDE);
    EXPECT_EQ(sharedTextStops().alphabet(), expected);
    EXPECT_EQ(sharedTextStops().alphabetSize(), 60);
}

TEST(SharedTextStops, LowerCaseLettersJoinWhenCaseSensitive) {
    SetupTextStops(b("A"), b("B"), 30, StopClass::Letters | StopClass::CaseSensitive);
    const QByteArray alphabet = sharedTextStops().alphabet();
    for (int code : {0x83, 0x9A, 0x9C, 0x9E, 0xB5, 0xDF, 0xE0, 0xF6, 0xF8, 0xFF, 0x61, 0x7A}) {
        EXPECT_TRUE(alphabet.contains(static_cast<char>(code))) << "code " << code;
    }
    for (int code : {0xD7, 0xF7, 0x80, 0x81, 0xAA, 0xBA}) { // x, divide, euro, unassigned
        EXPECT_FALSE(alphabet.contains(static_cast<char>(code))) << "code " << code;
    }
    EXPECT_TRUE(std::is_sorted(alphabet.begin(), alphabet.end(), [](char l, char r) {
        return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    }));
}

TEST(SharedTextStops, SymbolsAndDigits) {
    SetupTextStops(b("A"), b("B"), 30, StopClass::Symbols);
    EXPECT_EQ(sharedTextStops().alphabet(), b(" !\"#$%&'()*+,-./:;=?@[\\]^_`|~") + bytes({0xA3}));
    SetupTextStops(b("A"), b("B"), 30, StopClass::Digits);
    EXPECT_EQ(sharedTextStops().alphabet(), b("0123456789"));
    SetupTextStops(b("A"), b("B"), 30, StopClass::Letters | StopClass::Symbols | StopClass::Digits);
    EXPECT_EQ(sharedTextStops().alphabetSize(), 60 + 30 + 10);
    EXPECT_TRUE(sharedTextStops().alphabet().startsWith(b(" !\"#$%&'()*+,-./0123456789:;=?@AB")));
}

TEST(SharedTextStops, ShortHighLimitIsFilledWithTheHighestLetter) {
    SetupTextStops(b("CALL MOM"), b("CALL MOM"), 30);
    EXPECT_EQ(sharedTextStops().highSegment(), bytes({0xDE, 0xDE, 0xDE, 0xDE}));
    EXPECT_EQ(NextTextStop(), b("CALL MOM    "));
}

TEST(SharedTextStops, AccentedLettersAreUpperCasedInTheSegments) {
    SetupTextStops(b("CALL \xE0") + b("b"), b("CALL \xFF") + b("z"), 30);
    EXPECT_EQ(sharedTextStops().prefix(), b("CALL "));
    EXPECT_EQ(sharedTextStops().lowSegment(), bytes({0xC0, 'B', ' ', ' '}));
    EXPECT_EQ(sharedTextStops().highSegment(), bytes({0x9F, 'Z', 0xDE, 0xDE}));
}

TEST(SharedStops, TheTwoGeneratorsDoNotDisturbEachOther) {
    SetupTextStops(b("APPLE"), b("ZEBRA"), 30);
    const QByteArray first = NextTextStop();
    SetupNumberStops(10, 208);
    NextNumberStop();
    const QByteArray second = NextTextStop();
    SetupTextStops(b("APPLE"), b("ZEBRA"), 30);
    EXPECT_EQ(NextTextStop(), first);
    EXPECT_EQ(NextTextStop(), second);
    EXPECT_EQ(NextNumberStop(), 12);
}

// ---- order: over random limits of A to Z, stop k + 1 never sorts before stop k

QByteArray randomWord(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> few(0, 3);
    QByteArray word;
    const int n = length(rng);
    // Words often share a start, as reminder texts do, so prefixes get exercised too.
    for (int i = 0; i < n; ++i) {
        word.append(static_cast<char>(few(rng) == 0 ? 'A' + few(rng) : letter(rng)));
    }
    return word;
}

QByteArray stored(const QByteArray& stop) {
    QByteArray out = stop.left(30);
    out.append(30 - out.size(), ' ');
    return out;
}

void expectOrderedStops(TextStopGenerator& g, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int round = 0; round < 3000; ++round) {
        QByteArray low = randomWord(rng);
        QByteArray high = randomWord(rng);
        if (stored(high) < stored(low)) {
            std::swap(low, high);
        }
        g.setup(low, high, 30);
        QByteArray previous = stored(g.next());
        for (int k = 2; k <= StopCount; ++k) {
            const QByteArray stop = stored(g.next());
            ASSERT_GE(stop, previous) << "stop " << k << " of '" << low.constData() << "' .. '"
                                      << high.constData() << "'";
            previous = stop;
        }
    }
}

TEST(TextStopOrder, NeverFallsBackWithTheAToZAlphabet) {
    TextStopGenerator g(asciiLetters());
    expectOrderedStops(g, 20240601);
}

TEST(TextStopOrder, NeverFallsBackWithTheWindows1252Alphabet) {
    expectOrderedStops(sharedTextStops(), 7);
}

} // namespace
} // namespace vocalert::scheduler
