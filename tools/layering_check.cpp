// Checks the code base's layering from its #include lines, that every module
// holding game state has a reset that the game's one reset calls, and that every
// hook is installed. Usage: layering_check <source root>; prints each broken rule
// and exits 1.
//
// The folders of src/ form a stack, bottom to top:
//   system, formats, platform, state, world, enemies, saves, screens, shell,
// and a file directly in src/ (main.cpp) sits on top of them all.
//
// The rules:
// - SDL and the other libraries that the platform layer wraps (fontconfig,
//   vorbisfile; in the game also iconv, ogg and vorbis) are included only under
//   src/platform/ (and in the benchmark that times them against the game's own
//   pixel loops).
// - A file of src/ includes only headers of its own folder or of folders below
//   it; the folder of a quoted include is its first path component (generated
//   headers such as "formats/archive_key_config.h" count as their folder), or the
//   folder of the file beside the includer that it names. An include naming a
//   folder outside the stack, and a file of src/ in a folder outside the stack,
//   are reported too, so that a new folder must be given its place.
//   tests/, tools/ and bench/ are not bound by the stack.
// - Within src/, only src/enemies/ includes headers of enemies/: a behaviour
//   routine is named nowhere else, and the world reaches the routines through
//   the dispatch functions of world/behaviour_dispatch.h, which
//   src/enemies/dispatch_tables.cpp defines.
// - A file of src/enemies/ includes the routines' services header
//   (world/routine_services.h), the pool records (world/object_pools.h),
//   headers of enemies/ and the standard library, nothing else; a file whose
//   name contains "dispatch" may also include world/behaviour_dispatch.h.
// - src/enemies/regular/ includes nothing of enemies/stage/.
// - tools/ may read the game's data lists and readers but not run its loops
//   (shell/main_loop.h, world/game_frame.h).
// - Every header under src/state/, src/world/, src/enemies/, src/saves/,
//   src/screens/ and src/shell/ that declares a global declares a Reset
//   function, and ResetGameState in src/shell/game_state.cpp calls one of them.
//   A global whose name ends in "Hook" is wiring, not state: InstallGameHooks in
//   src/shell/game_hooks.cpp must assign it, and a header holding only hooks
//   needs no reset.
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

// The folders of src/, bottom to top.
const std::vector<std::string> LayerOrder = {"system", "formats", "platform", "state", "world",
                                             "enemies", "saves", "screens", "shell"};

// The height of a folder of src/ in the stack, or -1 if it has no place there.
int HeightOf(const std::string& folder) {
    const auto it = std::find(LayerOrder.begin(), LayerOrder.end(), folder);
    return it == LayerOrder.end() ? -1 : static_cast<int>(it - LayerOrder.begin());
}

// The first path component of a path relative to src/, or "" for a file that
// lies directly in src/.
std::string TopOf(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A quoted include of a file of src/, as a path relative to src/: the file beside
// the includer if one of that name exists there, otherwise the path as written
// (the include path of the game is src/ and the generated headers' folder).
std::string ResolveInSrc(const fs::path& src, const fs::path& file, const std::string& header) {
    const fs::path beside = (file.parent_path() / header).lexically_normal();
    if (fs::is_regular_file(beside)) {
        const std::string rel = beside.lexically_relative(src).generic_string();
        if (!rel.empty() && !StartsWith(rel, "..")) return rel;
    }
    return fs::path(header).lexically_normal().generic_string();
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
    const bool inEnemies = StartsWith(rel, "src/enemies/");
    const bool inRegular = StartsWith(rel, "src/enemies/regular/");
    const bool inTools = StartsWith(rel, "tools/");
    const bool isDispatch = inEnemies && file.filename().string().find("dispatch") != std::string::npos;

    // The includer's folder in the stack; a file directly in src/ is the top.
    const std::string folder = inSrc ? TopOf(rel.substr(4)) : std::string();
    const bool atTop = inSrc && folder.empty();
    const int height = atTop ? static_cast<int>(LayerOrder.size()) : HeightOf(folder);
    if (inSrc && height < 0) {
        Report(rel, 0, "lies in the folder src/" + folder + "/, which has no place in the layer order");
    }

    for (const Include& inc : IncludesOf(file)) {
        if (!inPlatform && !MeasuresPlatformLibraries(rel) && IsPlatformLibrary(inc.path, inSrc)) {
            Report(rel, inc.line, "includes the platform library header <" + inc.path + "> outside src/platform/");
            continue;
        }
        if (inc.system) continue;
        if (inTools && (inc.path == "shell/main_loop.h" || inc.path == "world/game_frame.h")) {
            Report(rel, inc.line, "a tool runs the game's loops through \"" + inc.path + "\"");
        }
        if (!inSrc) continue;

        const std::string target = ResolveInSrc(root / "src", file, inc.path);
        const std::string top = TopOf(target);
        // A file lying directly in src/ is of the top, like main.cpp.
        const bool targetAtTop = top.empty() && fs::is_regular_file(root / "src" / target);
        const int targetHeight = targetAtTop ? static_cast<int>(LayerOrder.size()) : HeightOf(top);
        if (targetHeight < 0) {
            Report(rel, inc.line, "includes \"" + inc.path +
                                      "\", which names neither a folder of the layer order nor a file beside it");
        } else if (height >= 0 && targetHeight > height) {
            Report(rel, inc.line, "the " + folder + " layer includes \"" + inc.path + "\" of the " +
                                      (targetAtTop ? std::string("top") : top) + " layer above it");
        }
        if (top == "enemies" && !inEnemies) {
            Report(rel, inc.line, "names a behaviour routine (\"" + inc.path +
                                      "\") outside src/enemies/; the world reaches routines through "
                                      "world/behaviour_dispatch.h");
        }
        if (inEnemies && top != "enemies" && target != "world/routine_services.h" &&
            target != "world/object_pools.h" && !(isDispatch && target == "world/behaviour_dispatch.h")) {
            Report(rel, inc.line, "a behaviour routine includes \"" + inc.path +
                                      "\" instead of the routines' services header");
        }
        if (inRegular && StartsWith(target, "enemies/stage/")) {
            Report(rel, inc.line, "a common or area routine includes the stage routine \"" + inc.path + "\"");
        }
    }
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The body, braces included, of the function `void name()` defined in text, or
// "" if text defines no such function.
std::string BodyOf(const std::string& text, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("\\bvoid\\s+" + name + "\\s*\\(\\s*\\)\\s*\\{"))) return {};
    const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0)) - 1;
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(open, i + 1 - open);
    }
    return text.substr(open);
}

void CheckResets(const fs::path& root) {
    const std::string gameState = "src/shell/game_state.cpp";
    const std::string gameStateText = ReadAll(root / gameState);
    const std::string resetBody = BodyOf(gameStateText, "ResetGameState");
    const std::string gameHooks = "src/shell/game_hooks.cpp";
    const std::string installBody = BodyOf(ReadAll(root / gameHooks), "InstallGameHooks");
    if (gameStateText.empty()) {
        Report(gameState, 0, "the game's one reset is missing");
    } else if (resetBody.empty()) {
        Report(gameState, 0, "defines no ResetGameState, the game's one reset");
    }
    static const std::regex global(R"(^extern\s+(?!"C")[^;(]+;)", std::regex::multiline);
    static const std::regex plainHook(R"(\b(\w*Hook)\s*;$)");
    // A hook: `extern SomeType NameHook;` or `extern void (*NameHook)(args);`.
    static const std::regex hook(
        R"(^extern\s+(?!"C")(?:[^;(]*\b(\w*Hook)|[^;(]*\(\s*\*\s*(\w*Hook)\s*\)\s*\([^;]*\))\s*;)",
        std::regex::multiline);
    static const std::regex reset(R"(\bvoid\s+(Reset\w*)\s*\(\s*\)\s*;)");
    for (const char* folder : {"src/state", "src/world", "src/enemies", "src/saves", "src/screens", "src/shell"}) {
        if (!fs::is_directory(root / folder)) continue;
        std::vector<fs::path> headers;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry.path());
        }
        std::sort(headers.begin(), headers.end());
        for (const fs::path& header : headers) {
            const std::string text = ReadAll(header);
            const std::string rel = fs::relative(header, root).generic_string();

            for (auto it = std::sregex_iterator(text.begin(), text.end(), hook); it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                if (!std::regex_search(installBody, std::regex("\\b" + name + "\\s*=[^=]"))) {
                    const auto before = text.begin() + it->position(0);
                    const int line = 1 + static_cast<int>(std::count(text.begin(), before, '\n'));
                    Report(rel, line, "the hook " + name + " is not installed by InstallGameHooks in " + gameHooks);
                }
            }

            const bool holdsState = std::any_of(
                std::sregex_iterator(text.begin(), text.end(), global), std::sregex_iterator(),
                [](const std::smatch& m) { return !std::regex_search(m.str(), plainHook); });
            if (!holdsState) continue;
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
                Report(rel, 0, "its reset (" + names.front() + ") is not called by ResetGameState in " + gameState);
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
        std::vector<fs::path> sources;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path())) sources.push_back(entry.path());
        }
        std::sort(sources.begin(), sources.end());
        for (const fs::path& source : sources) {
            CheckFile(root, source);
            ++files;
        }
    }
    CheckResets(root);
    std::printf("%d files read, %d problems\n", files, Problems);
    return Problems == 0 ? 0 : 1;
}
