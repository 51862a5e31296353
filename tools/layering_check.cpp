// Checks the code base's layering from its #include lines, and that every
// module holding game state has a reset that the game's one reset calls.
// Usage: layering_check <source root>; prints each broken rule and exits 1.
//
// The rules:
// - SDL and the other libraries that the platform layer wraps (fontconfig,
//   vorbisfile; in the game also iconv, ogg and vorbis) are included only under
//   src/platform/ (and in the benchmark that times them against the game's own
//   pixel loops).
// - src/formats/ and src/platform/ include nothing of src/shell/, src/world/ or
//   src/enemies/.
// - A behaviour routine of src/enemies/ is named only by src/enemies/ itself and
//   by the world's dispatch tables (src/world/ files named *dispatch*).
// - src/enemies/regular/ includes nothing of src/enemies/stage/.
// - A routine file of src/enemies/ includes the routines' services header, the
//   pool records, headers of src/enemies/ and the standard library, nothing else.
// - tools/ may read the game's data lists and readers but not run its loops
//   (shell/main_loop.h, world/game_frame.h) or its behaviour routines.
// - Every header of src/shell/ and src/world/ that declares a global declares a
//   Reset function, and src/shell/game_state.cpp calls one of them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string path;   // as written between the quotes or brackets
    bool system;        // <...>
    int line;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) {
            out.push_back({m[2].str(), m[1].str() == "<", number});
        }
    }
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsSourceFile(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".cc" || e == ".inc";
}

// Libraries that the platform layer alone may use. In tools and benchmarks the
// Ogg Vorbis encoder and iconv serve the demo data and are allowed.
bool IsPlatformLibrary(const std::string& header, bool inGame) {
    if (StartsWith(header, "SDL") || StartsWith(header, "SDL2/") || StartsWith(header, "fontconfig/") ||
        header == "vorbis/vorbisfile.h") {
        return true;
    }
    return inGame && (StartsWith(header, "ogg/") || StartsWith(header, "vorbis/") || header == "iconv.h");
}

// Benchmarks that time the platform's libraries themselves against the game's own
// loops, and so must call them directly.
bool MeasuresPlatformLibraries(const std::string& rel) {
    return rel == "bench/pixel_loops_bench.cpp";
}

// The folder of src/ that a quoted include names, by its first component.
std::string TopOf(const std::string& header) {
    const auto slash = header.find('/');
    return slash == std::string::npos ? std::string() : header.substr(0, slash);
}

int Problems = 0;

void Report(const std::string& file, int line, const std::string& what) {
    std::printf("%s:%d: %s\n", file.c_str(), line, what.c_str());
    ++Problems;
}

void CheckFile(const fs::path& root, const fs::path& file) {
    const std::string rel = fs::relative(file, root).generic_string();
    const bool inSrc = StartsWith(rel, "src/");
    const bool inPlatform = StartsWith(rel, "src/platform/");
    const bool inFormats = StartsWith(rel, "src/formats/");
    const bool inEnemies = StartsWith(rel, "src/enemies/");
    const bool inRegular = StartsWith(rel, "src/enemies/regular/");
    const bool inTools = StartsWith(rel, "tools/");
    const bool isDispatch = StartsWith(rel, "src/world/") && file.filename().string().find("dispatch") != std::string::npos;
    for (const Include& inc : IncludesOf(file)) {
        if (!inPlatform && !MeasuresPlatformLibraries(rel) && IsPlatformLibrary(inc.path, inSrc)) {
            Report(rel, inc.line, "includes the platform library header <" + inc.path + "> outside src/platform/");
            continue;
        }
        if (inc.system) continue;
        const std::string top = TopOf(inc.path);
        if ((inPlatform || inFormats) && (top == "shell" || top == "world" || top == "enemies")) {
            Report(rel, inc.line, "the " + std::string(inPlatform ? "platform" : "formats") + " layer includes \"" +
                                      inc.path + "\" of the game above it");
        }
        if (top == "enemies" && !inEnemies && !isDispatch) {
            Report(rel, inc.line, "names a behaviour routine (\"" + inc.path +
                                      "\") outside the world's dispatch tables");
        }
        if (inEnemies && top != "enemies" && inc.path != "world/routine_services.h" &&
            inc.path != "world/object_pools.h") {
            Report(rel, inc.line, "a behaviour routine includes \"" + inc.path +
                                      "\" instead of the routines' services header");
        }
        if (inRegular && StartsWith(inc.path, "enemies/stage/")) {
            Report(rel, inc.line, "a common or area routine includes the stage routine \"" + inc.path + "\"");
        }
        if (inTools && (inc.path == "shell/main_loop.h" || inc.path == "world/game_frame.h")) {
            Report(rel, inc.line, "a tool runs the game's loops through \"" + inc.path + "\"");
        }
    }
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void CheckResets(const fs::path& root) {
    const fs::path gameReset = root / "src/shell/game_state.cpp";
    const std::string resetBody = ReadAll(gameReset);
    if (resetBody.empty()) {
        Report("src/shell/game_state.cpp", 0, "the game's one reset is missing");
    }
    static const std::regex global(R"(^extern\s+(?!"C")[^;(]+;)", std::regex::multiline);
    static const std::regex reset(R"(\bvoid\s+(Reset\w*)\s*\(\s*\)\s*;)");
    for (const char* folder : {"src/shell", "src/world"}) {
        std::vector<fs::path> headers;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() == ".h") headers.push_back(entry.path());
        }
        std::sort(headers.begin(), headers.end());
        for (const fs::path& header : headers) {
            const std::string text = ReadAll(header);
            if (!std::regex_search(text, global)) continue;
            const std::string rel = fs::relative(header, root).generic_string();
            std::vector<std::string> names;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), reset); it != std::sregex_iterator(); ++it) {
                names.push_back((*it)[1].str());
            }
            if (names.empty()) {
                Report(rel, 0, "holds globals but declares no Reset function");
                continue;
            }
            const bool called = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                return std::regex_search(resetBody, std::regex("\\b" + name + "\\s*\\(\\s*\\)"));
            });
            if (!called) {
                Report(rel, 0, "its reset (" + names.front() + ") is not called by ResetGameState in src/shell/game_state.cpp");
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <source root>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    int files = 0;
    for (const char* folder : {"src", "tools", "bench"}) {
        if (!fs::is_directory(root / folder)) {
            std::fprintf(stderr, "%s: no folder %s\n", argv[0], folder);
            return 2;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path())) {
                CheckFile(root, entry.path());
                ++files;
            }
        }
    }
    CheckResets(root);
    std::printf("%d files read, %d problems\n", files, Problems);
    return Problems == 0 ? 0 : 1;
}
