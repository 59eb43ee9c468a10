#include "core/text_file.h"

#include "core/ansi_text.h"
#include "core/error_state.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace vocalert::core {

namespace {

constexpr qint64 ReadAhead = 64 * 1024;

void setFileError(const QFile& file) {
    setDriverError(QString::number(static_cast<int>(file.error())), file.errorString());
}

// Checks UTF-8 a block at a time: a sequence may run across the end of a block.
class Utf8Check {
public:
    // False once anything invalid has been seen.
    bool feed(QByteArrayView bytes) {
        for (const char byte : bytes) {
            if (!valid_) {
                return false;
            }
            take(static_cast<unsigned char>(byte));
        }
        return valid_;
    }
    bool finish() const { return valid_ && pending_ == 0; }

private:
    void take(unsigned char b) {
        if (pending_ > 0) {
            if (b < low_ || b > high_) {
                valid_ = false;
                return;
            }
            low_ = 0x80;
            high_ = 0xBF;
            --pending_;
            return;
        }
        if (b < 0x80) {
            return;
        }
        // The first byte fixes the length and the range of the second byte, which rules
        // out overlong forms, surrogates and code points above U+10FFFF.
        low_ = 0x80;
        high_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            if (b == 0xE0) {
                low_ = 0xA0;
            } else if (b == 0xED) {
                high_ = 0x9F;
            }
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            if (b == 0xF0) {
                low_ = 0x90;
            } else if (b == 0xF4) {
                high_ = 0x8F;
            }
        } else {
            valid_ = false;
        }
    }

    bool valid_ = true;
    int pending_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
};

QString decodeLine(const QByteArray& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8(bytes);
    }
    return fromAnsi(bytes);
}

} // namespace

bool isValidUtf8(QByteArrayView bytes) {
    Utf8Check check;
    check.feed(bytes);
    return check.finish();
}

QString textFileLine(const QByteArray& bytes, TextEncoding encoding) {
    const QString decoded = decodeLine(bytes, encoding);
    QString line;
    line.reserve(std::min<qsizetype>(decoded.size(), TextFile::LineWidth));
    for (QChar c : decoded) {
        if (line.size() >= TextFile::LineWidth) {
            break;
        }
        if (c == u'\t') {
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
    // A help file written in UTF-8 would otherwise show "cafÃ©"; one byte that is not
    // UTF-8 anywhere keeps the whole file in Windows-1252, as such files always were.
    Utf8Check check;
    bool valid = true;
    while (valid && !file_.atEnd()) {
        const QByteArray block = file_.read(ReadAhead);
        if (block.isEmpty()) {
            break;
        }
        valid = check.feed(block);
    }
    encoding_ = valid && check.finish() && file_.error() == QFileDevice::NoError
                    ? TextEncoding::Utf8
                    : TextEncoding::Windows1252;
    if (!file_.seek(0)) {
        setFileError(file_);
        file_.close();
        return false;
    }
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
    // A character takes at most one byte (four in UTF-8), so keeping one character more
    // than the line can show is enough to tell whether a "\r" ends the line.
    const qsizetype Keep = (LineWidth + 1) * (encoding_ == TextEncoding::Utf8 ? 4 : 1);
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
    if (contentBytes == kept.size() && kept.endsWith('\r')) {
        kept.chop(1);
    }
    line_ = textFileLine(kept, encoding_);
    lineBytes_ = contentBytes + (sawNewline ? 1 : 0);
    clearError();
    return true;
}

} // namespace vocalert::core
