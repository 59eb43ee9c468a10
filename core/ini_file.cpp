#include "core/ini_file.h"

#include "core/ansi_text.h"
#include "core/folder_file.h"

#include <QFile>
#include <QLockFile>

#include <optional>
#include <utility>

namespace vocalert::core {

namespace {

// How long a save waits for another copy of the program that is saving the same file. A save
// takes milliseconds; a lock held longer belongs to a copy that hangs, and waiting for it
// would only lose this save too.
constexpr int LockWaitMs = 1000;
// A lock left by a copy that died on this machine is taken over at once (its process is
// gone); one left by a copy elsewhere on a shared folder is taken over after this time.
constexpr int StaleLockMs = 10000;

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, without the blanks around it
    QString value; // key value, without blanks and quotes around it
};

// The platform's reading of one line: "[name]" opens a section (anything after "]" is
// ignored), "name=value" is a key, a line without "=" is a key with an empty value, ";" starts
// a comment. Everything else, a "[" without "]" or a line that starts with "=", is skipped.
ParsedLine parseLine(const QByteArray& bytes) {
    const QString line = fromAnsi(bytes).trimmed();
    ParsedLine parsed;
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
        return parsed;
    }
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (close > 0) {
            parsed.kind = LineKind::Section;
            parsed.name = line.mid(1, close - 1).trimmed();
        }
        return parsed;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    parsed.name = (equals < 0 ? line : line.left(equals)).trimmed();
    if (parsed.name.isEmpty()) {
        return parsed;
    }
    parsed.kind = LineKind::Key;
    if (equals >= 0) {
        parsed.value = line.mid(equals + 1).trimmed();
        if (parsed.value.size() >= 2 &&
            (parsed.value.front() == QLatin1Char('"') ||
             parsed.value.front() == QLatin1Char('\'')) &&
            parsed.value.back() == parsed.value.front()) {
            parsed.value = parsed.value.mid(1, parsed.value.size() - 2);
        }
    }
    return parsed;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool isWritableName(const QString& name, QLatin1Char forbidden) {
    return !name.isEmpty() && name == name.trimmed() && !hasLineBreak(name) &&
           !name.contains(forbidden) && isAnsi(name);
}

std::optional<QByteArray> readFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {
    parse(readFile(fileName_).value_or(QByteArray()));
}

IniFile IniFile::fromBytes(const QByteArray& bytes, QString fileName) {
    IniFile file;
    file.fileName_ = std::move(fileName);
    file.parse(bytes);
    return file;
}

void IniFile::parse(const QByteArray& bytes) {
    lines_.clear();
    newLineEnd_ = "\n";
    bool lineEndKnown = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r') {
            continue;
        }
        const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n';
        Line line{bytes.mid(start, i - start), crlf ? QByteArray("\r\n") : QByteArray(1, c)};
        if (!lineEndKnown) {
            newLineEnd_ = line.end;
            lineEndKnown = true;
        }
        lines_.push_back(std::move(line));
        if (crlf) {
            ++i;
        }
        start = i + 1;
    }
    if (start < bytes.size()) {
        lines_.push_back(Line{bytes.mid(start), QByteArray()});
    }
}

QByteArray IniFile::toBytes() const {
    QByteArray bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = parseLine(lines_[i].text);
        if (parsed.kind == LineKind::Section) {
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const {
    const int at = findKey(section, key);
    return at < 0 ? QString() : parseLine(lines_[static_cast<std::size_t>(at)].text).value;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (!isWritableName(section, QLatin1Char(']')) || !isWritableName(key, QLatin1Char('=')) ||
        hasLineBreak(value) || !isAnsi(value)) {
        return false;
    }
    Change change{section, key, value};
    apply(change);
    changes_.push_back(std::move(change));
    return true;
}

void IniFile::removeKey(const QString& section, const QString& key) {
    Change change{section, key, std::nullopt};
    apply(change);
    changes_.push_back(std::move(change));
}

void IniFile::insertLine(std::size_t at, const QByteArray& text) {
    // The line before the new one may be a last line without a line end.
    if (at > 0 && lines_[at - 1].end.isEmpty()) {
        lines_[at - 1].end = newLineEnd_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{text, newLineEnd_});
}

void IniFile::apply(const Change& change) {
    if (!change.value) {
        for (int at = findKey(change.section, change.key); at >= 0;
             at = findKey(change.section, change.key)) {
            lines_.erase(lines_.begin() + at);
        }
        return;
    }
    const int existing = findKey(change.section, change.key);
    if (existing >= 0) {
        // The key keeps its place and the spelling it was written with.
        Line& line = lines_[static_cast<std::size_t>(existing)];
        line.text = toAnsi(parseLine(line.text).name + QLatin1Char('=') + *change.value);
        return;
    }
    const QByteArray keyLine = toAnsi(change.key + QLatin1Char('=') + *change.value);

    // A new key goes after the last key of the section (comments and blank lines after it
    // usually introduce what follows), or right under the section's header.
    std::optional<std::size_t> insertAt;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = parseLine(lines_[i].text);
        if (parsed.kind == LineKind::Section) {
            if (insertAt) {
                break;
            }
            inSection = sameName(parsed.name, change.section);
            if (inSection) {
                insertAt = i + 1;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            insertAt = i + 1;
        }
    }
    if (insertAt) {
        insertLine(*insertAt, keyLine);
        return;
    }

    // A new section at the end, set off from what stands before it by a blank line.
    if (!lines_.empty() && !fromAnsi(lines_.back().text).trimmed().isEmpty()) {
        insertLine(lines_.size(), QByteArray());
    }
    insertLine(lines_.size(), toAnsi(QLatin1Char('[') + change.section + QLatin1Char(']')));
    insertLine(lines_.size(), keyLine);
}

bool IniFile::save() {
    // Another copy of the program saving the same file at the same moment would otherwise
    // drop this copy's sections (or this copy its). Without the lock the save still goes
    // ahead: a position saved without it is better than none.
    QLockFile lock(fileName_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    lock.tryLock(LockWaitMs);

    // A file that exists but cannot be read is written from what was read before.
    std::optional<QByteArray> now =
        QFile::exists(fileName_) ? readFile(fileName_) : std::optional<QByteArray>(QByteArray());
    if (now) {
        parse(*now);
        for (const Change& change : changes_) {
            apply(change);
        }
    }

    // A new file beside the old one, renamed over it (never written in place, which would
    // bring back the truncated file that the rename avoids). A VOXNOTE.INI that is a
    // symbolic link is replaced in the folder, not followed to where it points.
    const bool saved = replaceFolderFile(fileName_, toBytes());
    if (saved) {
        changes_.clear();
    }
    return saved;
}

QString readIniString(const QString& fileName, const QString& section, const QString& key) {
    return IniFile(fileName).value(section, key);
}

bool writeIniString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value) {
    IniFile file(fileName);
    return file.setValue(section, key, value) && file.save();
}

} // namespace vocalert::core
