// Each layer of the program includes only itself and the layers below it:
//   core <- pq <- runtime <- store <- stations <- warnings <- shell <- viewer <- editor <-
//   scheduler <- app
// (tools/, bench/ and tests/ stand outside and may use any layer). A folder of the program
// that is not in the order fails the check until it is given its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Layers = {"core",     "pq",       "runtime",   "store",
                                         "stations", "warnings", "shell",     "viewer",
                                         "editor",   "calendar", "scheduler", "app"};
// Top-level folders that are not layers of the program.
const std::vector<std::string> Outside = {"tests",      "tools",     "bench",   "cmake",
                                          "packaging",  "resources", "scripts", "build",
                                          "build-asan", "run",       "Testing"};

int layerOf(const std::string& folder) {
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        if (Layers[i] == folder) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST(LayerIncludes, EveryLayerIncludesOnlyItselfAndLayersBelow) {
    const fs::path top = VOCALERT_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/)re");
    std::string report;
    int checked = 0;
    for (const auto& dir : fs::directory_iterator(top)) {
        const std::string folder = dir.path().filename().string();
        // A build tree (its CMakeCache.txt) holds generated sources of no layer.
        if (!dir.is_directory() || folder.front() == '.' || contains(Outside, folder) ||
            fs::exists(dir.path() / "CMakeCache.txt")) {
            continue;
        }
        const int layer = layerOf(folder);
        bool holdsSources = false;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() ||
                (path.extension() != ".cpp" && path.extension() != ".h")) {
                continue;
            }
            holdsSources = true;
            if (layer < 0) {
                continue;
            }
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) {
                    continue;
                }
                ++checked;
                const int target = layerOf(m[1].str());
                if (target > layer) {
                    report += fs::relative(path, top).string() + ":" + std::to_string(number) +
                              ": " + folder + " includes " + m[1].str() +
                              ", which stands above it\n";
                }
            }
        }
        if (holdsSources && layer < 0) {
            report += folder + "/ holds sources but has no place in the layer order\n";
        }
    }
    EXPECT_GT(checked, 100) << "too few includes found under " << top;
    EXPECT_TRUE(report.empty()) << "The layers run one way (core <- pq <- runtime <- store <- "
                                   "stations <- warnings <- shell <- viewer <- editor <- "
                                   "scheduler <- app):\n"
                                << report;
}

} // namespace
