// vocalert-bench: runs every registered figure set (or those named on the command line),
// each in a scratch folder of its own, and prints their figures; it ends with status 1 when a
// set failed to measure a figure.
#include "bench/claim_station.h"
#include "bench/figures.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace vocalert::bench {

std::vector<FigureSet>& figureSets() {
    static std::vector<FigureSet> sets;
    return sets;
}

void printFigure(const char* name, double value, const char* unit) {
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

namespace {
bool failures = false;
} // namespace

void figuresFailed(const char* set, const QString& what) {
    failures = true;
    std::fprintf(stderr, "%s: %s\n", set, qPrintable(what));
    std::fflush(stderr);
}

bool anyFiguresFailed() {
    return failures;
}

} // namespace vocalert::bench

int main(int argc, char** argv) {
    // Windows are measured offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList wanted = app.arguments().mid(1);
    // One of the stations that the station figures start.
    if (wanted == QStringList{QStringLiteral("station")}) {
        return vocalert::bench::runClaimStation();
    }
    for (const auto& set : vocalert::bench::figureSets()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromLatin1(set.name))) {
            continue;
        }
        QTemporaryDir folder;
        set.run(folder.path());
    }
    return vocalert::bench::anyFiguresFailed() ? 1 : 0;
}
