/*
 * Reads a text file in portions of whole lines and turns the bytes taken into a whole percentage.
 * A successful open() sets the size that tick() divides by; the caller then repeats tick() until
 * it reports complete, and close() releases the file.
 */
#include "viewer/help_file_reader.h"

#include <algorithm>

namespace vocalert::viewer {

QString percentCompletedText(int percent) {
    return QStringLiteral("%1% Completed").arg(percent, 3);
}

HelpFileReader::Opened HelpFileReader::open(const QString& name) {
    fileSize_ = 0;
    bytesRead_ = 0;
    percentDone_ = 0;
    progressValue_ = 0;
    if (!file_.open(name)) {
        return Opened::Failed;
    }
    fileSize_ = file_.size();
    if (fileSize_ == 0) {
        file_.close();
        return Opened::Empty;
    }
    return Opened::Reading;
}

void HelpFileReader::close() {
    file_.close();
}

void HelpFileReader::rewind() {
    file_.rewind();
    bytesRead_ = 0;
}

HelpFileReader::Tick HelpFileReader::tick() {
    Tick tick;
    qint64 bytesThisTick = 0;
    while (bytesThisTick < BytesPerTick) {
        // The end of the file and a failing read both end the reading; what was read stays.
        if (!file_.next()) {
            tick.complete = true;
            break;
        }
        bytesThisTick += file_.lineBytes();
        bytesRead_ += file_.lineBytes();
        tick.lines.append(file_.line());
    }
    if (percentDone_ < 100 && fileSize_ > 0) {
        // Multiplying before dividing keeps the percentage whole: 20100 of 60000 bytes give
        // 2010000 / 60000 = 33. The cap keeps the value within the bar's range should the lines
        // add up to more than the size taken at opening.
        percentDone_ = static_cast<int>(std::min<qint64>(bytesRead_ * 100 / fileSize_, 100));
        if (percentDone_ != progressValue_) {
            progressValue_ = percentDone_;
            tick.percentChanged = true;
        }
    }
    return tick;
}

} // namespace vocalert::viewer
