// Each layer of the program includes only itself and the layers below it:
//   core <- pq <- runtime <- store <- stations <- warnings <- shell <- viewer <- editor <-
//   scheduler <- app
// (tools/, bench/ and tests/ stand outside and may use any layer). A folder of the program
// that is not in the order fails the check until it is given its place. Inside the folders
// that keep floors (FolderFloors), the files themselves include only files below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// Inside a folder that keeps floors, the files stand in an order too: a header and the
// source of the same name are one part, and a part includes only parts below it, so that
// no include climbs back up to a part that (through others) includes it. A cycle is
// reported with the includes that close it.
const std::vector<std::string> FolderFloors = {"store"};

using Part = std::string; // "store/reminder_file" for reminder_file.h and .cpp
struct Include {
    Part to;
    std::string where; // file:line
};

std::map<Part, std::vector<Include>> partsOf(const fs::path& top, const std::string& folder) {
    const std::regex include("^\\s*#\\s*include\\s*\"(" + folder + "/[A-Za-z0-9_]+)\\.h\"");
    std::map<Part, std::vector<Include>> parts;
    for (const auto& entry : fs::directory_iterator(top / folder)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) {
            continue;
        }
        const Part part = folder + "/" + path.stem().string();
        std::vector<Include>& includes = parts[part];
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, include) && m[1].str() != part) {
                includes.push_back(
                    {m[1].str(), fs::relative(path, top).string() + ":" + std::to_string(number)});
            }
        }
    }
    return parts;
}

// The includes that close a cycle: for each part, those whose target reaches it back.
std::string climbsIn(const std::map<Part, std::vector<Include>>& parts) {
    const auto reaches = [&](const Part& from, const Part& to) {
        std::set<Part> seen;
        std::vector<Part> open = {from};
        while (!open.empty()) {
            const Part at = open.back();
            open.pop_back();
            if (at == to) {
                return true;
            }
            if (!seen.insert(at).second) {
                continue;
            }
            if (const auto found = parts.find(at); found != parts.end()) {
                for (const Include& next : found->second) {
                    open.push_back(next.to);
                }
            }
        }
        return false;
    };
    std::string report;
    for (const auto& [part, includes] : parts) {
        for (const Include& step : includes) {
            if (reaches(step.to, part)) {
                report += step.where + ": " + part + " includes " + step.to +
                          ", which includes it back\n";
            }
        }
    }
    return report;
}

TEST(LayerIncludes, InsideAFolderOfFloorsNoIncludeClimbsBack) {
    const fs::path top = VOCALERT_SOURCE_DIR;
    for (const std::string& folder : FolderFloors) {
        const std::map<Part, std::vector<Include>> parts = partsOf(top, folder);
        std::size_t includes = 0;
        for (const auto& [part, list] : parts) {
            includes += list.size();
        }
        EXPECT_GT(includes, 50U) << "too few includes found in " << folder << "/";
        const std::string report = climbsIn(parts);
        EXPECT_TRUE(report.empty()) << folder << "/'s parts stand on floors; these climb back:\n"
                                    << report;
    }
}

// The check itself finds a cycle of two parts and one of three, and passes a chain.
TEST(LayerIncludes, TheFloorCheckFindsACycle) {
    const std::map<Part, std::vector<Include>> chain = {
        {"a", {{"b", "a.cpp:1"}}}, {"b", {{"c", "b.h:1"}}}, {"c", {}}};
    EXPECT_EQ(climbsIn(chain), "");
    const std::map<Part, std::vector<Include>> two = {{"a", {{"b", "a.cpp:3"}}},
                                                      {"b", {{"a", "b.h:4"}}}};
    EXPECT_EQ(climbsIn(two), "a.cpp:3: a includes b, which includes it back\n"
                             "b.h:4: b includes a, which includes it back\n");
    const std::map<Part, std::vector<Include>> three = {
        {"a", {{"b", "a.h:1"}}}, {"b", {{"c", "b.h:1"}}}, {"c", {{"a", "c.cpp:9"}}}};
    EXPECT_NE(climbsIn(three).find("c.cpp:9: c includes a"), std::string::npos);
}

} // namespace
