#pragma once
// Report printing: a report described as data (a print area on the page, a font, a detail
// band with its text controls) printed band by band on a printer, by default the one chosen
// in the frame's printer setup (printer.h). Bands go down the print area one below the other;
// a band that no longer fits in the area starts a new page at the area's top. Every length is
// in thousandths of an inch, measured from the paper's top-left corner. Texts are drawn as
// plain text, cut at the print area's right edge.
//
// Every operation leaves the runtime's current error (error_state.h): 0 on success, the
// driver's own text (code 90, driver code "PRINTER") when the printer cannot be used.

#include "runtime/window_description.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPrinter;

namespace vocalert::runtime {

// left, top, width, height in thousandths of an inch.
struct ReportArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A text control of a band: its value shown through `picture` ("s255": up to 255
// characters), at x, y from the band's top-left corner.
struct ReportTextDescription {
    QString label;
    QString picture;
    int x = 0;
    int y = 0;
};

struct ReportBandDescription {
    int height = 0;
    std::vector<ReportTextDescription> controls;
};

struct ReportDescription {
    QString label;
    QString jobName; // the print job's name as the printer's queue shows it
    FontDescription font;
    ReportArea area;
    ReportBandDescription detail;
};

class Report {
public:
    // A report printed on `printer`; without one, on currentPrinter().
    explicit Report(ReportDescription description, QPrinter* printer = nullptr);
    // A report still open is closed: what was printed goes to the printer.
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const ReportDescription& description() const { return description_; }

    // Starts the print job. False when the printer cannot be used (none chosen, no print
    // system, a file that cannot be written).
    bool open();
    bool isOpen() const;

    // Prints the detail band with one value for each of its text controls, in order.
    bool printDetail(const QStringList& values);

    // Ends the print job, which sends it to the printer.
    bool close();

    // Pages begun and detail bands printed since open().
    int pages() const { return pages_; }
    int bandsPrinted() const { return bands_; }

private:
    struct Job;

    ReportDescription description_;
    QPrinter* printer_;
    std::unique_ptr<Job> job_;
    int pages_ = 0;
    int bands_ = 0;
};

} // namespace vocalert::runtime
