/*
 * Turns the text of one MCI command into a typed command or an error code; nothing here touches a
 * device. parseMciCommand puts a Words cursor on the text, takes the verb from it and hands the
 * same cursor to that verb's parser, which consumes the arguments from left to right. Each such
 * parser returns its command or a Failure, and toParsed brings both into the one result type.
 * Parsing ends at the first problem met, so a text with several mistakes reports just that one.
 */
#include "runtime/sound/mci_command.h"

#include "core/plain_file.h"

#include <limits>

namespace vocalert::runtime {

namespace {

// Reads a command word by word; rest() hands over what is left as one text, for the
// file names at the end of "play" and "save".
class Words {
public:
    explicit Words(const QString& text) : text_(text) { skipBlanks(); }

    // Exact because at_ rests on the first character of a word or at the end: the constructor and
    // next() both skip blanks. So "stop rec  " has nothing left after "rec".
    bool atEnd() const { return at_ >= text_.size(); }

    // Gives an empty string at the end of the text, so callers that need a word ask atEnd() first.
    // Quotes have no meaning here: a blank splits a word even between them.
    QString next() {
        const qsizetype start = at_;
        while (!atEnd() && !text_.at(at_).isSpace()) {
            ++at_;
        }
        QString word = text_.mid(start, at_ - start);
        skipBlanks();
        return word;
    }

    // The next word in lower case, for keywords.
    QString nextKeyword() { return next().toLower(); }

    // Keeps the blanks inside the text and drops those at its end, then leaves the cursor at the
    // end, so it has to be the last read of a command.
    QString rest() {
        QString remaining = text_.mid(at_).trimmed();
        at_ = text_.size();
        return remaining;
    }

private:
    void skipBlanks() {
        while (!atEnd() && text_.at(at_).isSpace()) {
            ++at_;
        }
    }

    // A reference, not a copy: the text must outlive the cursor.
    const QString& text_;
    qsizetype at_ = 0;
};

// A type of its own, so that the variants below tell an error from a value by type alone.
struct Failure {
    MciError error;
};

// Parsers of the single commands throw nothing; they return the command or a Failure.
template <class T> using Result = std::variant<Failure, T>;

// Takes plain digits 0 to 9: a sign, a decimal point or an empty word gives nullopt, while leading
// zeros pass ("007" is 7).
std::optional<quint32> number(const QString& word) {
    if (word.isEmpty()) {
        return std::nullopt;
    }
    quint64 value = 0;
    for (QChar c : word) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
        // Tested after every digit: value is at most 4294967295 before the next multiplication, so
        // the 64-bit sum cannot wrap however long the word is. "4294967296" is refused at its last
        // digit.
        if (value > std::numeric_limits<quint32>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<quint32>(value);
}

// A keyword's number argument: missing, not a number, or the number.
std::variant<Failure, quint32> numberArgument(Words& words) {
    if (words.atEnd()) {
        return Failure{MciError::MissingParameter};
    }
    if (auto value = number(words.next())) {
        return *value;
    }
    return Failure{MciError::BadNumber};
}

std::variant<Failure, QString> aliasArgument(Words& words) {
    if (words.atEnd()) {
        return Failure{MciError::MissingParameter};
    }
    return words.next();
}

// Takes everything left as the name, so blanks may be part of it. A missing name is not caught as
// MissingParameter; it goes to isBareFileName as an empty string.
std::variant<Failure, QString> fileNameArgument(Words& words) {
    QString name = words.rest();
    if (!core::isBareFileName(name)) {
        return Failure{MciError::InvalidFileName};
    }
    return name;
}

// After "new" the options may come in any order, and a repeated one overrides the earlier. An
// option takes the next word whatever it is: "open new alias type waveaudio" makes the alias
// "type" and then fails on "waveaudio" as an unknown keyword.
Result<MciOpen> parseOpen(Words& words) {
    if (words.atEnd()) {
        return Failure{MciError::MissingParameter};
    }
    if (words.nextKeyword() != u"new") {
        return Failure{MciError::UnsupportedDevice};
    }
    MciOpen open;
    bool typed = false;
    while (!words.atEnd()) {
        const QString keyword = words.nextKeyword();
        if (keyword == u"type") {
            if (words.atEnd()) {
                return Failure{MciError::MissingParameter};
            }
            if (words.nextKeyword() != u"waveaudio") {
                return Failure{MciError::UnsupportedDevice};
            }
            typed = true;
        } else if (keyword == u"alias") {
            auto alias = aliasArgument(words);
            if (auto* failure = std::get_if<Failure>(&alias)) {
                return *failure;
            }
            open.alias = std::get<QString>(alias);
            // "all" names every device in "close all"; it cannot name one of them.
            if (open.alias.compare(u"all", Qt::CaseInsensitive) == 0) {
                return Failure{MciError::UnrecognizedKeyword};
            }
        } else if (keyword == u"buffer") {
            auto seconds = numberArgument(words);
            if (auto* failure = std::get_if<Failure>(&seconds)) {
                return *failure;
            }
            open.bufferSeconds = std::get<quint32>(seconds);
            if (open.bufferSeconds == 0) {
                return Failure{MciError::UnsupportedSetting};
            }
        } else {
            return Failure{MciError::UnrecognizedKeyword};
        }
    }
    // Can be judged only here, since type and alias may stand anywhere among the options.
    if (!typed || open.alias.isEmpty()) {
        return Failure{MciError::MissingParameter};
    }
    return open;
}

// A setting's value within the range the recording device offers.
std::variant<Failure, int> settingArgument(Words& words, quint32 low, quint32 high) {
    auto value = numberArgument(words);
    if (auto* failure = std::get_if<Failure>(&value)) {
        return *failure;
    }
    const quint32 n = std::get<quint32>(value);
    if (n < low || n > high) {
        return Failure{MciError::UnsupportedSetting};
    }
    // Fits an int: the callers' highest bound is 48000.
    return static_cast<int>(n);
}

// Needs at least one setting. Each branch picks the field and the value, and the shared end of the
// loop stores it once it is known not to be a Failure.
Result<MciSet> parseSet(Words& words) {
    auto alias = aliasArgument(words);
    if (auto* failure = std::get_if<Failure>(&alias)) {
        return *failure;
    }
    MciSet set;
    set.alias = std::get<QString>(alias);
    if (words.atEnd()) {
        return Failure{MciError::MissingParameter};
    }
    while (!words.atEnd()) {
        const QString keyword = words.nextKeyword();
        std::optional<int>* target = nullptr;
        std::variant<Failure, int> value = 0;
        if (keyword == u"time") {
            // A word other than "format" after "time" also counts as a missing parameter.
            if (words.atEnd() || words.nextKeyword() != u"format" || words.atEnd()) {
                return Failure{MciError::MissingParameter};
            }
            const QString format = words.nextKeyword();
            if (format != u"ms" && format != u"milliseconds") {
                return Failure{MciError::UnsupportedSetting};
            }
            // The time format is checked but not recorded, so "set rec time format ms" yields a
            // command with the alias alone. There is no target here, and going on would write
            // through a null pointer.
            continue;
        } else if (keyword == u"bitspersample") {
            target = &set.bitsPerSample;
            value = settingArgument(words, 8, 16);
            // The range alone would let 12 through. A Failure in value makes get_if return null
            // and is handled below the branches.
            if (auto* n = std::get_if<int>(&value); n && *n != 8 && *n != 16) {
                return Failure{MciError::UnsupportedSetting};
            }
        } else if (keyword == u"channels") {
            target = &set.channels;
            value = settingArgument(words, 1, 2);
        } else if (keyword == u"samplespersec") {
            target = &set.samplesPerSecond;
            value = settingArgument(words, 8000, 48000);
        } else {
            return Failure{MciError::UnrecognizedKeyword};
        }
        if (auto* failure = std::get_if<Failure>(&value)) {
            return *failure;
        }
        *target = std::get<int>(value);
    }
    return set;
}

Result<MciRecord> parseRecord(Words& words) {
    auto alias = aliasArgument(words);
    if (auto* failure = std::get_if<Failure>(&alias)) {
        return *failure;
    }
    MciRecord record;
    record.alias = std::get<QString>(alias);
    // "to" is optional: "record rec" leaves toMs as it was initialised, "record rec to 5000" sets
    // it to 5000.
    while (!words.atEnd()) {
        if (words.nextKeyword() != u"to") {
            return Failure{MciError::UnrecognizedKeyword};
        }
        auto to = numberArgument(words);
        if (auto* failure = std::get_if<Failure>(&to)) {
            return *failure;
        }
        record.toMs = std::get<quint32>(to);
    }
    return record;
}

// Commands that take an alias and nothing else.
template <class T> Result<T> parseAliasOnly(Words& words) {
    auto alias = aliasArgument(words);
    if (auto* failure = std::get_if<Failure>(&alias)) {
        return *failure;
    }
    if (!words.atEnd()) {
        return Failure{MciError::UnrecognizedKeyword};
    }
    return T{std::get<QString>(alias)};
}

// "all" in any case becomes its own command. This cannot hide a device, because parseOpen refuses
// that alias.
Result<MciCommand> parseClose(Words& words) {
    auto close = parseAliasOnly<MciClose>(words);
    if (auto* failure = std::get_if<Failure>(&close)) {
        return *failure;
    }
    if (std::get<MciClose>(close).alias.compare(u"all", Qt::CaseInsensitive) == 0) {
        return MciCloseAll{};
    }
    return std::get<MciClose>(close);
}

// The alias must be read first, as the file name takes the rest: "save rec my note.wav" gives
// "rec" and "my note.wav".
Result<MciSave> parseSave(Words& words) {
    auto alias = aliasArgument(words);
    if (auto* failure = std::get_if<Failure>(&alias)) {
        return *failure;
    }
    auto name = fileNameArgument(words);
    if (auto* failure = std::get_if<Failure>(&name)) {
        return *failure;
    }
    return MciSave{std::get<QString>(alias), std::get<QString>(name)};
}

// No option can follow the name: "play a.wav wait" asks for a file called "a.wav wait".
Result<MciPlay> parsePlay(Words& words) {
    auto name = fileNameArgument(words);
    if (auto* failure = std::get_if<Failure>(&name)) {
        return *failure;
    }
    return MciPlay{std::get<QString>(name)};
}

Result<MciStatus> parseStatus(Words& words) {
    auto alias = aliasArgument(words);
    if (auto* failure = std::get_if<Failure>(&alias)) {
        return *failure;
    }
    if (words.atEnd()) {
        return Failure{MciError::MissingParameter};
    }
    MciStatus status;
    status.alias = std::get<QString>(alias);
    const QString item = words.nextKeyword();
    if (item == u"mode") {
        status.item = MciStatus::Item::Mode;
    } else if (item == u"length") {
        status.item = MciStatus::Item::Length;
    } else {
        return Failure{MciError::UnrecognizedKeyword};
    }
    if (!words.atEnd()) {
        return Failure{MciError::UnrecognizedKeyword};
    }
    return status;
}

// The MciCloseAll beside an error only fills the field, so a caller must look at the error before
// it uses the command.
template <class T> ParsedMciCommand toParsed(Result<T> result) {
    if (auto* failure = std::get_if<Failure>(&result)) {
        return {failure->error, MciCloseAll{}};
    }
    return {MciError::None, MciCommand(std::get<T>(std::move(result)))};
}

} // namespace

ParsedMciCommand parseMciCommand(const QString& text) {
    Words words(text);
    if (words.atEnd()) {
        return {MciError::EmptyCommand, MciCloseAll{}};
    }
    // Verbs and keywords match in any case, while aliases and file names keep the case they were
    // typed in.
    const QString verb = words.nextKeyword();
    if (verb == u"open") {
        return toParsed(parseOpen(words));
    }
    if (verb == u"set") {
        return toParsed(parseSet(words));
    }
    if (verb == u"record") {
        return toParsed(parseRecord(words));
    }
    if (verb == u"stop") {
        return toParsed(parseAliasOnly<MciStop>(words));
    }
    if (verb == u"save") {
        return toParsed(parseSave(words));
    }
    if (verb == u"close") {
        return toParsed(parseClose(words));
    }
    if (verb == u"play") {
        return toParsed(parsePlay(words));
    }
    if (verb == u"status") {
        return toParsed(parseStatus(words));
    }
    return {MciError::UnknownCommand, MciCloseAll{}};
}

} // namespace vocalert::runtime
