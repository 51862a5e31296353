#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "demo_data/demo_media.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "archive_writer.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Persistent texts of the game end their lines with CR LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

bool WriteLoose(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The shortest packed folder that holds the path, or "" for none.
std::string PackedFolderOf(const std::string& path) {
    std::string best;
    for (const std::string& folder : PackedFolders) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && (best.empty() || folder.size() < best.size())) {
            best = folder;
        }
    }
    return best;
}

}  // namespace

void AddBalanceTable(DemoFiles* files) {
    // Six blocks (one per column): a title, the EASY to INSANE factors, a separator.
    // Every factor is 1000 until the demo set is tuned.
    static const char* const Titles[6] = {
        "[0] regular enemies: frames and speeds",  "[1] stage objects: frames and speeds",
        "[2] stage enemies and bosses",            "[3] bullet speed, slow bullets",
        "[4] bullet speed, middle bullets",        "[5] bullet speed, fast bullets",
    };
    static const char* const Rows[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
    std::vector<std::string> lines;
    for (const char* title : Titles) {
        lines.push_back(title);
        for (const char* row : Rows) {
            lines.push_back(std::string("1000 ") + row);
        }
        lines.push_back("--------");
    }
    files->push_back({"data/balance.txt", Bytes(Lines(lines)), true});
}

void AddAreaNames(DemoFiles* files) {
    static const char* const Names[6][2] = {
        {"CRASH SITE", "The frozen landing zone"},   {"SUNKEN WORKS", "Flooded factory halls"},
        {"ROOT CAVERNS", "Tunnels under the forest"}, {"SKY SPIRE", "The tower above the clouds"},
        {"CORE FORGE", "Furnaces of the old machine"}, {"HEART OF QUELVARIS", "Where it all began"},
    };
    for (int area = 1; area <= 6; ++area) {
        char path[64];
        std::snprintf(path, sizeof path, "data/txt/area%02d.txt", area);
        const std::string text = Lines({"AREA " + std::to_string(area), Names[area - 1][0], Names[area - 1][1]});
        files->push_back({path, Bytes(text), false});
    }
}

const std::vector<DemoFileKind> DemoFileKinds = {
    AddBalanceTable,
    AddAreaNames,
    AddDemoMedia,
};

const std::vector<std::string> PackedFolders = {"data"};

const std::vector<std::string> EmptyFolders = {"data_noenc", "Option", "Option/sav", "ScreenShots"};

int WriteDemoData(const std::string& outputFolder) {
    namespace fs = std::filesystem;
    const fs::path out(outputFolder);
    std::error_code error;
    fs::create_directories(out, error);
    for (const std::string& folder : EmptyFolders) {
        fs::create_directories(out / folder, error);
    }

    DemoFiles files;
    for (DemoFileKind kind : DemoFileKinds) {
        kind(&files);
    }

    std::vector<std::vector<ArchiveWriterFile>> archives(PackedFolders.size());
    for (const DemoFile& file : files) {
        const std::string folder = PackedFolderOf(file.path);
        if (folder.empty()) {
            if (!WriteLoose(out / file.path, file.bytes)) {
                std::fprintf(stderr, "make_demo_data: cannot write %s\n", file.path.c_str());
                return 1;
            }
            continue;
        }
        for (std::size_t i = 0; i < PackedFolders.size(); ++i) {
            if (PackedFolders[i] == folder) {
                ArchiveWriterFile entry;
                entry.path = file.path.substr(folder.size() + 1);
                entry.bytes = file.bytes;
                entry.pack = file.pack;
                archives[i].push_back(entry);
            }
        }
    }
    for (std::size_t i = 0; i < PackedFolders.size(); ++i) {
        const fs::path archive = out / (PackedFolders[i] + ".DXA");
        fs::create_directories(archive.parent_path(), error);
        ArchiveWriterOptions options;
        options.version = 6;
        if (!WriteArchiveFile(archive.string(), archives[i], options)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", archive.string().c_str());
            return 1;
        }
    }
    if (WriteDemoMaps(out.string().c_str()) != 0) {
        std::fprintf(stderr, "make_demo_data: cannot write the stage maps\n");
        return 1;
    }
    return 0;
}
