#pragma once
// INI files as the platform's profile functions keep them: "[Section]" lines followed by
// "Key=Value" lines, section and key names compared without regard to case, values read as
// text (empty when the file, the section or the key is missing).
//
// Everything the program does not know is kept as it stands: other sections, other keys,
// comments, blank lines, line ends and even lines that make no sense are written back
// unchanged, and a changed key keeps its place. Reading never fails: a line that cannot be
// understood is skipped. Saving writes a complete new file beside the old one and renames it
// over the old one, so a crash or a full disk in the middle of a write leaves the previous
// file whole.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vocalert::core {

class IniFile {
public:
    // Reads `fileName` (a name without a directory is taken in the current directory). A
    // file that is missing or cannot be read gives an empty file.
    explicit IniFile(QString fileName);

    // The file as the bytes `bytes`, to be saved as `fileName`.
    static IniFile fromBytes(const QByteArray& bytes, QString fileName = {});
    // The bytes that save() writes.
    QByteArray toBytes() const;

    const QString& fileName() const { return fileName_; }

    // The value of `key` in `section`, without the blanks around it (and without a pair of
    // quotes around it); empty when missing. With a section or key given twice, the first wins.
    QString value(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;

    // Sets `key` of `section`: in place when the key exists, else at the end of the section,
    // else in a new section at the end of the file. Refuses (false, nothing changed) what
    // would change the file's structure or could not be written back as it was given: empty
    // names, line breaks anywhere, "]" in a section name, "=" in a key name, blanks around a
    // name, characters outside Windows-1252.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Takes `key` out of `section` (every line that holds it); the rest of the section, its
    // header included, stays. Nothing happens when the key is not there.
    void removeKey(const QString& section, const QString& key);

    // Writes the file anew and renames it over the old one. Another copy of the program may
    // have changed the file since it was read: the file is read again under a lock and the
    // values set here are applied to what it holds now. False when the file could not be
    // written; the file on disk is then as it was.
    bool save();

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\n", "\r\n", "\r", or empty for a last line without one
    };
    struct Change {
        QString section;
        QString key;
        std::optional<QString> value; // none: the key is taken out
    };

    IniFile() = default;
    void parse(const QByteArray& bytes);
    void apply(const Change& change);
    // Index of the line that holds `key` in `section`, or -1.
    int findKey(const QString& section, const QString& key) const;
    void insertLine(std::size_t at, const QByteArray& text);

    QString fileName_;
    std::vector<Line> lines_;
    QByteArray newLineEnd_ = "\n"; // the file's own line end, for the lines added to it
    std::vector<Change> changes_;  // set since the file was read
};

// One key read or written, as the platform's profile functions do it.
QString readIniString(const QString& fileName, const QString& section, const QString& key);
bool writeIniString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value);

} // namespace vocalert::core
