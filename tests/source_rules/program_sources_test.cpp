// The program's own sources keep to the co_await shapes that GCC 12 compiles correctly
// (see co_await_shape.h). A finding names the file, the line and what to do instead.
#include "co_await_shape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vocalert::source_rules {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error, so it adds no awaits to the count.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramSources, KeepToTheSafeCoAwaitShapes) {
    const fs::path top = VOCALERT_SOURCE_DIR;
    int files = 0;
    int awaits = 0;
    std::string report;
    // Every top-level folder of the tree, so that a new layer is checked from its first
    // source on; a build tree (its CMakeCache.txt) holds generated sources, none of ours.
    for (const auto& folder : fs::directory_iterator(top)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name.front() == '.' ||
            fs::exists(folder.path() / "CMakeCache.txt")) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() ||
                (path.extension() != ".cpp" && path.extension() != ".h")) {
                continue;
            }
            // The checker's own planted examples are unsafe on purpose.
            if (path.parent_path().filename() == "source_rules") {
                continue;
            }
            const std::string text = readAll(path);
            ++files;
            for (std::size_t at = text.find("co_await"); at != std::string::npos;
                 at = text.find("co_await", at + 1)) {
                ++awaits;
            }
            for (const ShapeFinding& f : findUnsafeCoAwaits(text)) {
                report += fs::relative(path, top).string() + ":" + std::to_string(f.line) + ": " +
                          f.reason + "\n";
            }
        }
    }
    EXPECT_GT(files, 50) << "the source folders were not found under " << top;
    EXPECT_GT(awaits, 100) << "too few co_await found: is the tokenizer reading the files?";
    EXPECT_TRUE(report.empty())
        << "co_await in a shape that GCC 12 miscompiles (a crash once the awaited coroutine "
           "suspends). Bind the awaited result to a local first, then test the local:\n"
           "    const Response response = co_await CallForm();\n"
           "    if (response == Response::Completed) { ... }\n"
        << report;
}

} // namespace
} // namespace vocalert::source_rules
