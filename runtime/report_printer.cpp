#include "runtime/report_printer.h"

#include "core/error_state.h"
#include "core/pictures.h"
#include "runtime/fonts.h"
#include "runtime/printer.h"
#include "runtime/trailing_blanks.h"

#include <QPainter>
#include <QPrinter>

namespace vocalert::runtime {

namespace {

const QString PrinterDriver = QStringLiteral("PRINTER");

} // namespace

// An open print job: the painter on the printer and where the next band goes.
struct Report::Job {
    QPainter painter;
    double dotsPerThousandth = 0;
    QPointF paperOrigin; // the paper's top-left corner in the painter's coordinates
    int nextBandTop = 0; // thousandths of an inch from the paper's top

    QPointF toDevice(double xThousandths, double yThousandths) const {
        return paperOrigin + QPointF(xThousandths, yThousandths) * dotsPerThousandth;
    }
    double length(double thousandths) const { return thousandths * dotsPerThousandth; }
};

Report::Report(ReportDescription description, QPrinter* printer)
    : description_(std::move(description)), printer_(printer ? printer : &currentPrinter()) {}

Report::~Report() {
    close();
}

bool Report::isOpen() const {
    return job_ != nullptr;
}

bool Report::open() {
    if (job_) {
        core::clearError();
        return true;
    }
    pages_ = 0;
    bands_ = 0;
    if (!description_.jobName.isEmpty()) {
        printer_->setDocName(description_.jobName);
    }
    // Without a print system Qt's default printer is a PDF file without a name. Qt 6.4
    // refuses to begin on it and then leaves the printer marked active for good, so that
    // Print Setup could no longer give it a file: such a printer is refused beforehand.
    const bool pdfWithoutFile =
        printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty();
    auto job = std::make_unique<Job>();
    if (pdfWithoutFile || !job->painter.begin(printer_)) {
        core::setDriverError(PrinterDriver, QStringLiteral("no printer can be used"));
        return false;
    }
    job->dotsPerThousandth = printer_->resolution() / 1000.0;
    // Unless the printer paints on the whole paper, the painter's origin is the corner of
    // the printable area, inside the margins.
    if (!printer_->fullPage()) {
        job->paperOrigin = -printer_->pageRect(QPrinter::DevicePixel).topLeft();
    }
    QFont font = fontFor(description_.font);
    font.setStyleHint(QFont::TypeWriter);
    job->painter.setFont(QFont(font, job->painter.device()));
    job->nextBandTop = description_.area.top;
    job_ = std::move(job);
    pages_ = 1;
    core::clearError();
    return true;
}

bool Report::printDetail(const QStringList& values) {
    if (!job_) {
        core::setError(core::ErrorCode::FileNotOpen);
        return false;
    }
    const ReportArea& area = description_.area;
    const ReportBandDescription& band = description_.detail;
    const bool pageHasBands = job_->nextBandTop > area.top;
    if (pageHasBands && job_->nextBandTop + band.height > area.top + area.height) {
        if (!printer_->newPage()) {
            core::setDriverError(PrinterDriver, QStringLiteral("the printer refused a new page"));
            return false;
        }
        ++pages_;
        job_->nextBandTop = area.top;
    }
    QPainter& painter = job_->painter;
    const int bandTop = job_->nextBandTop;
    // Nothing of a band is drawn outside the print area.
    const QRectF areaRect(job_->toDevice(area.left, area.top),
                          QSizeF(job_->length(area.width), job_->length(area.height)));
    painter.save();
    painter.setClipRect(areaRect);
    for (std::size_t i = 0; i < band.controls.size(); ++i) {
        const ReportTextDescription& control = band.controls[i];
        const QString value = i < static_cast<std::size_t>(values.size())
                                  ? values[static_cast<qsizetype>(i)]
                                  : QString();
        const QString shown = withoutTrailingBlanks(core::formatText(control.picture, value));
        const QPointF topLeft = job_->toDevice(area.left + control.x, bandTop + control.y);
        const QRectF box(topLeft, QPointF(areaRect.right(),
                                          topLeft.y() + job_->length(band.height - control.y)));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    painter.restore();
    job_->nextBandTop += band.height;
    ++bands_;
    core::clearError();
    return true;
}

bool Report::close() {
    if (!job_) {
        return true;
    }
    const bool finished = job_->painter.end();
    job_.reset();
    if (!finished) {
        core::setDriverError(PrinterDriver, QStringLiteral("the print job could not be finished"));
        return false;
    }
    core::clearError();
    return true;
}

} // namespace vocalert::runtime
