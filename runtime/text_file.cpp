/*
 * Reads a text file line by line through a block buffer. After open(), each next() gathers bytes
 * up to a "\n", calling fill() whenever the buffer runs out, and textFileLine() turns them into
 * the line to show. The outcome is left in the runtime's error state, cleared on success, so the
 * end of the file (NoRecord) can be told from a failed read.
 */
#include "runtime/text_file.h"

#include "runtime/ansi_text.h"
#include "runtime/error_state.h"

#include <QFileInfo>

namespace vocalert::runtime {

namespace {

constexpr qint64 ReadAhead = 64 * 1024;

void setFileError(const QFile& file) {
    setDriverError(QString::number(static_cast<int>(file.error())), file.errorString());
}

} // namespace

QString textFileLine(const QByteArray& bytes) {
    const QString decoded = fromAnsi(bytes);
    QString line;
    line.reserve(std::min<qsizetype>(decoded.size(), TextFile::LineWidth));
    for (QChar c : decoded) {
        if (line.size() >= TextFile::LineWidth) {
            break;
        }
        if (c == u'\t') {
            // A tab adds at least one blank: with stops every 8, a tab after 3 characters goes to
            // (3 / 8 + 1) * 8 = 8 and adds 5. The stop is capped so that the line never outgrows
            // LineWidth.
            const qsizetype stop = (line.size() / TextFile::TabWidth + 1) * TextFile::TabWidth;
            line.append(
                QString(std::min<qsizetype>(stop, TextFile::LineWidth) - line.size(), u' '));
        } else {
            line.append(c);
        }
    }
    return line;
}

TextFile::~TextFile() {
    close();
}

bool TextFile::open(const QString& name) {
    close();
    file_.setFileName(name);
    if (!file_.open(QIODevice::ReadOnly)) {
        // The name is looked at only after opening failed, to choose which error to set.
        const QFileInfo info(name);
        if (!info.exists()) {
            setError(ErrorCode::FileNotFound);
        } else if (!info.isReadable()) {
            setError(ErrorCode::AccessDenied);
        } else {
            setFileError(file_);
        }
        return false;
    }
    size_ = file_.size();
    buffer_.clear();
    bufferPos_ = 0;
    atEnd_ = false;
    line_.clear();
    lineBytes_ = 0;
    clearError();
    return true;
}

void TextFile::close() {
    if (file_.isOpen()) {
        file_.close();
    }
    buffer_.clear();
    bufferPos_ = 0;
}

bool TextFile::rewind() {
    if (!file_.isOpen()) {
        setError(ErrorCode::FileNotOpen);
        return false;
    }
    if (!file_.seek(0)) {
        setFileError(file_);
        return false;
    }
    // The buffer still holds bytes from the old position, and a set atEnd_ would make fill()
    // report the end without reading.
    buffer_.clear();
    bufferPos_ = 0;
    atEnd_ = false;
    clearError();
    return true;
}

// Reads the next block of the file into the buffer (the error set when the system fails).
TextFile::Fill TextFile::fill() {
    if (atEnd_) {
        return Fill::End;
    }
    buffer_ = file_.read(ReadAhead);
    bufferPos_ = 0;
    if (buffer_.isEmpty()) {
        atEnd_ = true;
        if (file_.error() != QFileDevice::NoError) {
            setFileError(file_);
            return Fill::Failed;
        }
        return Fill::End;
    }
    return Fill::Filled;
}

bool TextFile::next() {
    if (!file_.isOpen()) {
        setError(ErrorCode::FileNotOpen);
        return false;
    }
    // At most one character per byte survives into the line, so keeping one byte more
    // than the line can show is enough to tell whether a "\r" ends the line.
    constexpr qsizetype Keep = LineWidth + 1;
    QByteArray kept;
    qint64 contentBytes = 0; // the line's bytes before its "\n"
    bool sawAny = false;
    bool sawNewline = false;
    while (!sawNewline) {
        if (bufferPos_ >= buffer_.size()) {
            const Fill filled = fill();
            if (filled == Fill::Failed) {
                return false;
            }
            if (filled == Fill::End) {
                break;
            }
        }
        // Set only once there are bytes: an empty line counts as a record, but a "\n" at the very
        // end of the file starts no further one.
        sawAny = true;
        const qsizetype end = buffer_.indexOf('\n', bufferPos_);
        const qsizetype stop = end < 0 ? buffer_.size() : end;
        const qsizetype room = Keep - kept.size();
        if (room > 0) {
            kept.append(buffer_.constData() + bufferPos_, std::min(room, stop - bufferPos_));
        }
        contentBytes += stop - bufferPos_;
        if (end >= 0) {
            sawNewline = true;
            bufferPos_ = end + 1;
        } else {
            bufferPos_ = buffer_.size();
        }
    }
    if (!sawAny) {
        setError(ErrorCode::NoRecord);
        return false;
    }
    // Equal counts mean nothing was dropped, so the last byte kept is the line's last. "abc\r\n"
    // has 4 content bytes, all kept: the "\r" goes from the text, yet lineBytes_ becomes 5, the
    // whole line ending included. In a longer line a "\r" at the cut is not its end.
    if (contentBytes == kept.size() && kept.endsWith('\r')) {
        kept.chop(1);
    }
    line_ = textFileLine(kept);
    lineBytes_ = contentBytes + (sawNewline ? 1 : 0);
    clearError();
    return true;
}

} // namespace vocalert::runtime
