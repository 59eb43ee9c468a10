#pragma once
// The reading of the help file, one timer tick at a time, without any window: the progress
// window's procedure calls tick() on each of its timer events and shows what it reports.
// Each reader reads through its own handle of the file, so two viewers loading at once each
// get every line.
//
// The percentage counts bytes of the file: each line counts every byte it takes in the
// file, its line end included (core/text_file.h), so the lines of a whole file add up to
// its size and the last tick reports 100.

#include "core/text_file.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vocalert::viewer {

class HelpFileReader {
public:
    // A tick reads whole lines until it has taken at least this many bytes or the file ends.
    static constexpr qint64 BytesPerTick = 20000;

    enum class Opened {
        Reading, // open, with something to read
        Failed,  // could not be opened: the runtime's current error says why
        Empty,   // opened but holds no byte (and closed again)
    };
    Opened open(const QString& name);
    void close();

    // Positions the file at its start.
    void rewind();

    struct Tick {
        QStringList lines;           // the lines read in this tick, in file order
        bool complete = false;       // the end of the file (or a failing read) was reached
        bool percentChanged = false; // progressValue() changed: redraw the bar and its text
    };
    Tick tick();

    qint64 fileSize() const { return fileSize_; }
    qint64 bytesRead() const { return bytesRead_; }
    // 0 to 100: the whole percentage of the file's bytes read so far.
    int percentDone() const { return percentDone_; }
    // The value the progress bar shows; follows percentDone() after each tick.
    int progressValue() const { return progressValue_; }

private:
    core::TextFile file_;
    qint64 fileSize_ = 0;
    qint64 bytesRead_ = 0;
    int percentDone_ = 0;
    int progressValue_ = 0;
};

// The progress window's percentage text: the number right-aligned in three places.
QString percentCompletedText(int percent);

} // namespace vocalert::viewer
