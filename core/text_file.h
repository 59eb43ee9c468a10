#pragma once
// The text-file driver: a plain text file read line by line, as the help viewer reads its
// help text. Each object is one read-only handle of its own, so two readers of the same
// file never take lines from each other. The file stays open for as long as the object
// lives or until close().
//
// What a read delivers as the line:
//   - the line's bytes decoded as UTF-8 when the whole file is valid UTF-8 (a plain ASCII
//     file is), else as Windows-1252 (every byte stands for its character); no byte is
//     read as markup or as an escape. Which of the two is decided once, when the file is
//     opened, so that every line of a file is read the same way;
//   - without its line end ("\n", "\r\n" or a lone "\r" before "\n" or end of file);
//   - tab characters expanded to blanks up to the next column that is a multiple of
//     TabWidth;
//   - cut to LineWidth characters (after the tabs are expanded); the rest of a longer line
//     is skipped, it does not come as a line of its own.
// What lineBytes() counts: every byte the line takes in the file, its line end included,
// so the bytes of all lines of a file add up to its size.
//
// Every operation leaves the runtime's current error (error_state.h): 0 on success;
// FileNotFound or AccessDenied when the file cannot be opened for those reasons, the
// driver's own text (code 90) for any other failure of the system; NoRecord when a read
// finds the end of the file.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace vocalert::core {

enum class TextEncoding { Windows1252, Utf8 };

class TextFile {
public:
    static constexpr int LineWidth = 255;
    static constexpr int TabWidth = 8;

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens `name` (without a directory: in the current directory) for reading. Other
    // readers may open it at the same time. Returns false when it cannot be opened.
    bool open(const QString& name);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    // The file's size in bytes, taken when it was opened.
    qint64 size() const { return size_; }
    // How the lines of the open file are decoded.
    TextEncoding encoding() const { return encoding_; }

    // Positions the file at its start: the next read delivers the first line.
    bool rewind();

    // Reads the next line. Returns false at the end of the file (error NoRecord) or when
    // the system fails to read (error 90); line() then keeps the previous line.
    bool next();

    // The line just read, and the bytes it took in the file.
    const QString& line() const { return line_; }
    qint64 lineBytes() const { return lineBytes_; }

private:
    enum class Fill { Filled, End, Failed };
    Fill fill();

    QFile file_;
    qint64 size_ = 0;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    QByteArray buffer_; // bytes read ahead from the file, from bufferPos_ on not yet taken
    qsizetype bufferPos_ = 0;
    bool atEnd_ = false;
    QString line_;
    qint64 lineBytes_ = 0;
};

// A line's bytes (without its line end) as the driver shows them: decoded, tabs expanded,
// cut to TextFile::LineWidth characters.
QString textFileLine(const QByteArray& bytes, TextEncoding encoding = TextEncoding::Windows1252);

// Whether `bytes` are valid UTF-8 throughout (no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut off at the end).
bool isValidUtf8(QByteArrayView bytes);

} // namespace vocalert::core
