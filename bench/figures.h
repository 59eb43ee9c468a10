#pragma once
// vocalert-bench prints one figure a line as "name: value unit". Each subsystem adds its
// figures in a file of its own with VOCALERT_FIGURES(name) { ... printFigure(...); }.

#include <QString>

#include <functional>
#include <vector>

namespace vocalert::bench {

struct FigureSet {
    const char* name;
    std::function<void(const QString& folder)> run; // folder: a scratch folder for its files
};

std::vector<FigureSet>& figureSets();

struct RegisterFigures {
    RegisterFigures(const char* name, std::function<void(const QString&)> run) {
        figureSets().push_back({name, std::move(run)});
    }
};

// Prints "name: value unit" and flushes, so that figures appear as they are measured.
void printFigure(const char* name, double value, const char* unit);

// Says on standard error what failed in figure set `set` ("set: what"); the bench then ends
// with status 1, so that a run that lost figures is not taken for a complete one.
void figuresFailed(const char* set, const QString& what);
bool anyFiguresFailed();

} // namespace vocalert::bench

#define VOCALERT_FIGURES(id)                                                                       \
    static void id##_figures(const QString& folder);                                               \
    static ::vocalert::bench::RegisterFigures id##_registration(#id, id##_figures);                \
    static void id##_figures(const QString& folder)
