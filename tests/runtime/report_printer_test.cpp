// Report printing through Qt's real printing to PDF files, read back with pdftotext: the
// bands land inside the print area, in order, and go on over as many pages as they need.
#include "core/error_state.h"
#include "runtime/report_printer.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scratch_folder.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace vocalert::runtime {
namespace {

// The text of a PDF file as pdftotext reads it, or of one page of it.
QString pdfText(const QString& file, const QStringList& options = {}) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

ReportDescription listing() {
    ReportDescription r;
    r.label = QStringLiteral("TEST$REPORT");
    r.font = FontDescription{.family = QStringLiteral("Fixedsys"), .pointSize = 9};
    r.area = ReportArea{.left = 1000, .top = 2500, .width = 6000, .height = 6000};
    r.detail.height = 167;
    r.detail.controls = {
        {.label = QStringLiteral("?LINE"), .picture = QStringLiteral("s255"), .x = 104}};
    return r;
}

class ReportPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "poppler-utils is needed (scripts/setup.sh)";
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(pdf_);
        printer_.setPageSize(QPageSize(QPageSize::Letter));
    }

    testing::ScratchFolder folder_;
    QString pdf_ = folder_.file(QStringLiteral("out.pdf"));
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(ReportPrinterTest, EveryBandInOrderOnAsManyPagesAsTheAreaNeeds) {
    Report report(listing(), &printer_);
    ASSERT_TRUE(report.open()) << core::currentError().driverText.toStdString();
    QStringList lines;
    // 6000 / 167: 35 bands fill the area of a page; the 36th starts the second.
    for (int i = 1; i <= 36; ++i) {
        lines << QStringLiteral("Line %1 <b>&amp;</b>").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(report.printDetail({lines.back()}));
    }
    EXPECT_EQ(report.pages(), 2);
    ASSERT_TRUE(report.close());
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_EQ(pdfPages(pdf_), 2);

    const QStringList read =
        pdfText(pdf_).split(QRegularExpression(QStringLiteral("[\\n\\f]+")), Qt::SkipEmptyParts);
    EXPECT_EQ(read, lines);
    const QString secondPage = pdfText(pdf_, {QStringLiteral("-f"), QStringLiteral("2"),
                                              QStringLiteral("-l"), QStringLiteral("2")});
    EXPECT_EQ(secondPage.trimmed(), lines.back());
}

TEST_F(ReportPrinterTest, BandsStartAtThePrintAreaAndTextIsCutAtItsRightEdge) {
    Report report(listing(), &printer_);
    ASSERT_TRUE(report.open());
    ASSERT_TRUE(report.printDetail({QStringLiteral("first")}));
    // 200 characters of a 9-point fixed-pitch face are far wider than the 6-inch area.
    ASSERT_TRUE(report.printDetail({QString(100, u'a') + QString(100, u'z')}));
    ASSERT_TRUE(report.close());

    // pdftotext -bbox gives every word's box in points (1/72 inch) from the paper's corner.
    const QString boxes = pdfText(pdf_, {QStringLiteral("-bbox")});
    const auto word = QRegularExpression(
                          QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                         "yMax=\"([\\d.]+)\">first<"))
                          .match(boxes);
    ASSERT_TRUE(word.hasMatch()) << boxes.toStdString();
    // 1.104 inch from the left, 2.5 inch from the top.
    EXPECT_NEAR(word.captured(1).toDouble(), 1.104 * 72, 2.0);
    EXPECT_NEAR(word.captured(2).toDouble(), 2.5 * 72, 4.0);
    EXPECT_LT(word.captured(4).toDouble(), (2.5 + 0.167) * 72 + 1);
    // The long line's visible part ends before 7 inches (left edge 1 + width 6).
    const QString shown = pdfText(pdf_);
    EXPECT_TRUE(shown.contains(QString(40, u'a')));
    EXPECT_FALSE(shown.contains(u'z')) << "text beyond the print area was drawn";
}

TEST_F(ReportPrinterTest, AReportWithoutBandsIsOneEmptyPage) {
    Report report(listing(), &printer_);
    ASSERT_TRUE(report.open());
    ASSERT_TRUE(report.close());
    EXPECT_EQ(report.bandsPrinted(), 0);
    EXPECT_EQ(pdfPages(pdf_), 1);
    EXPECT_TRUE(pdfText(pdf_).trimmed().isEmpty());
}

TEST_F(ReportPrinterTest, APrinterThatCannotBeUsedIsAnErrorNotSilence) {
    // What Qt gives on a machine without a print system: a PDF printer without a file name.
    QPrinter none;
    none.setOutputFormat(QPrinter::PdfFormat);
    none.setOutputFileName({});
    Report report(listing(), &none);
    EXPECT_FALSE(report.open());
    EXPECT_TRUE(core::errorIs(core::ErrorCode::DriverError));
    EXPECT_EQ(core::currentError().driverCode, QStringLiteral("PRINTER"));
    EXPECT_FALSE(report.printDetail({QStringLiteral("lost")}));
    EXPECT_FALSE(report.isOpen());
}

TEST_F(ReportPrinterTest, APrinterRefusedOnceCanBeGivenAFileAfterwards) {
    // Print, told that no printer can be used, then Print Setup and Print again.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName({});
    Report first(listing(), &printer);
    ASSERT_FALSE(first.open());
    printer.setOutputFileName(pdf_);
    EXPECT_EQ(printer.outputFileName(), pdf_);
    Report second(listing(), &printer);
    ASSERT_TRUE(second.open());
    ASSERT_TRUE(second.printDetail({QStringLiteral("after setup")}));
    ASSERT_TRUE(second.close());
    EXPECT_EQ(pdfText(pdf_).trimmed(), QStringLiteral("after setup"));
}

TEST_F(ReportPrinterTest, AFileThatCannotBeWrittenIsAnError) {
    printer_.setOutputFileName(folder_.file(QStringLiteral("no/such/folder/out.pdf")));
    Report report(listing(), &printer_);
    EXPECT_FALSE(report.open());
    EXPECT_TRUE(core::errorIs(core::ErrorCode::DriverError));
    // The printer is not stuck: with a file that can be written it prints.
    printer_.setOutputFileName(pdf_);
    Report again(listing(), &printer_);
    EXPECT_TRUE(again.open());
}

} // namespace
} // namespace vocalert::runtime
