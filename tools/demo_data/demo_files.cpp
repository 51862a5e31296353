/*
 * Builds the demo data set in memory and then writes it out. WriteDemoData runs the functions of
 * DemoFileKinds in order, and they append path-and-bytes entries to one shared list. After the
 * optional edit, the path alone decides where an entry goes: below a folder of PackedFolders it is
 * collected for that folder's archive, otherwise it is written loose. Archives follow once the
 * whole list is sorted, and the stage maps come last, written straight into the output folder.
 */
#include "demo_data/demo_files.h"
#include "demo_data/demo_media.h"
#include "demo_data/demo_screen_pictures.h"
#include "demo_data/demo_screens_menus.h"
#include "demo_maps.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "archive_writer.h"

namespace {

// Keeps byte values above 127, as in Shift-JIS text, even where char is signed. No terminating
// zero is added.
std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace

// A folder that cannot be created is not reported by itself: the open then fails, the write does
// nothing and the stream state gives false.
bool WriteLoose(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Binary mode keeps the CR LF of the texts as they are; text mode on Windows would turn each
    // into CR CR LF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

namespace {

// A help text file: blocks of a title line (not shown) and four shown lines.
std::string HelpBlocks(const std::vector<std::vector<std::string>>& entries) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lines.push_back("[" + std::to_string(i) + "]");
        for (std::size_t k = 0; k < 4; ++k) {
            lines.push_back(k < entries[i].size() ? entries[i][k] : "");
        }
    }
    return Lines(lines);
}

// The shortest packed folder that holds the path, or "" for none.
std::string PackedFolderOf(const std::string& path) {
    std::string best;
    for (const std::string& folder : PackedFolders) {
        // The size test comes first so that the separator lookup stays inside the path. The
        // separator is what keeps "data_noenc/x" out of "data", while "data/x" matches. With
        // nested packed folders, the outermost one takes the file.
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
    // The factors are the game's own, which it also keeps without the file: the
    // lower difficulties wait longer and fire slower bullets.
    static const int Factors[4][6] = {
        {2500, 2050, 1600, 550, 700, 850},
        {2000, 1700, 1400, 700, 800, 900},
        {1500, 1350, 1200, 850, 900, 950},
        {1000, 1000, 1000, 1000, 1000, 1000},
    };
    static const char* const Titles[6] = {
        "[0] regular enemies: frames and speeds",  "[1] stage objects: frames and speeds",
        "[2] stage enemies and bosses",            "[3] bullet speed, slow bullets",
        "[4] bullet speed, middle bullets",        "[5] bullet speed, fast bullets",
    };
    static const char* const Rows[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
    std::vector<std::string> lines;
    // The table is stored by difficulty but written by column, so the first block reads 2500 EASY,
    // 2000 NORMAL, 1500 HARD, 1000 INSANE. Six blocks of six lines make 36 lines.
    for (int column = 0; column < 6; ++column) {
        lines.push_back(Titles[column]);
        for (int row = 0; row < 4; ++row) {
            lines.push_back(std::to_string(Factors[row][column]) + " " + Rows[row]);
        }
        lines.push_back("--------");
    }
    files->push_back({"data/balance.txt", Bytes(Lines(lines)), true});
}

void AddAreaNames(DemoFiles* files) {
    // The third line follows the difficulty in the save list's AREA column,
    // which the life gauge ends after 25 characters: 18 at most.
    static const char* const Names[6][2] = {
        {"CRASH SITE", "Frozen landing"},   {"SUNKEN WORKS", "Flooded halls"},
        {"ROOT CAVERNS", "Forest tunnels"}, {"SKY SPIRE", "Above the clouds"},
        {"CORE FORGE", "Old furnaces"},     {"HEART OF QUELVARIS", "Where it began"},
    };
    // Areas count from 1 and the name rows from 0. The longest third line here, "Above the
    // clouds", has 16 characters, within the limit of 18.
    for (int area = 1; area <= 6; ++area) {
        char path[64];
        std::snprintf(path, sizeof path, "data/txt/area%02d.txt", area);
        const std::string text = Lines({"AREA " + std::to_string(area), Names[area - 1][0], Names[area - 1][1]});
        files->push_back({path, Bytes(text), false});
    }
}

void AddMenuHelpTexts(DemoFiles* files) {
    // Inventory rows 0-7 are the weapons, then map, upgrade, fuel, speed, life,
    // one to three keys, glasses, rolling, an unused row and the second glasses.
    static const char* const Inventory[20][2][2] = {
        {{"DRILL", "Digs through blocks and enemies at close range."}, {"ドリル", "近くのブロックや敵を削る。"}},
        {{"SUB WEAPON", "A light gun that never runs dry."}, {"サブウェポン", "弾切れのない軽い銃。"}},
        {{"MACHINE GUN", "Fast shots in a straight line."}, {"マシンガン", "まっすぐ速く撃つ。"}},
        {{"SHOTGUN", "A spread of pellets at short range."}, {"ショットガン", "近くに散弾を広げる。"}},
        {{"ROCKETS", "Slow rockets that burst on impact."}, {"ロケット", "当たると爆発する。"}},
        {{"HOMING MISSILES", "Missiles that turn toward enemies."}, {"ホーミングミサイル", "敵を追いかける。"}},
        {{"LIGHTNING", "A chain of lightning ahead."}, {"ライトニング", "前方に電撃を放つ。"}},
        {{"DISRUPTER", "A beam that leaves a burning trail."}, {"ディスラプター", "焼ける軌跡を残す光線。"}},
        {{"AREA MAP", "Shows the map of the area."}, {"エリアマップ", "エリアの地図を表示する。"}},
        {{"UPGRADE", "Spend points on weapons, speed and life."}, {"アップグレード", "ポイントで強化する。"}},
        {{"FUEL TANK", "More fuel for the jet pack."}, {"燃料タンク", "ジェットパックの燃料が増える。"}},
        {{"SPEED", "Run faster."}, {"スピード", "速く走れる。"}},
        {{"LIFE", "More hit points."}, {"ライフ", "体力が増える。"}},
        {{"KEY", "Opens one gate."}, {"鍵", "扉をひとつ開ける。"}},
        {{"KEYS", "Two keys."}, {"鍵", "鍵がふたつ。"}},
        {{"KEYS", "Three keys."}, {"鍵", "鍵がみっつ。"}},
        {{"GLASSES", "See what is hidden."}, {"メガネ", "隠れたものが見える。"}},
        {{"ROLLING", "Roll through narrow gaps."}, {"ローリング", "狭い隙間を転がって進む。"}},
        {{"", ""}, {"", ""}},
        {{"GLASSES II", "See even more."}, {"メガネ2", "さらによく見える。"}},
    };
    static const char* const Pause[2][2][2] = {
        {{"LOAD CHECKPOINT", "Load a saved game."}, {"ロード", "セーブしたゲームを読み込む。"}},
        {{"QUIT", "Back to the title screen."}, {"終了", "タイトル画面に戻る。"}},
    };
    for (int language = 0; language < 2; ++language) {
        const std::string folder = language == 0 ? "data/txt/en/" : "data/txt/jp/";
        // Encodes each string before HelpBlocks adds titles and line ends; those are ASCII, which
        // has the same bytes in both encodings.
        auto encode = [language](const char* text) { return language == 0 ? std::string(text) : ToShiftJis(text); };
        std::vector<std::vector<std::string>> inventory;
        // HelpBlocks numbers entries by position, so the empty row 18 must stay: without it,
        // GLASSES II would move from block 19 to 18.
        for (const auto& entry : Inventory) {
            inventory.push_back({encode(entry[language][0]), encode(entry[language][1])});
        }
        std::vector<std::vector<std::string>> pause;
        for (const auto& entry : Pause) {
            pause.push_back({encode(entry[language][0]), encode(entry[language][1])});
        }
        // Stored without packing, but still inside the archive, since the path lies below "data".
        files->push_back({folder + "inventory.txt", Bytes(HelpBlocks(inventory)), false});
        files->push_back({folder + "PauseMenu.txt", Bytes(HelpBlocks(pause)), false});
    }
}

// A new kind needs the DemoFileKind signature and a row here to be generated. The order also
// becomes the order of entries within an archive.
const std::vector<DemoFileKind> DemoFileKinds = {
    AddBalanceTable,
    AddAreaNames,
    AddMenuHelpTexts,
    AddTitlePictures,
    AddMessageTexts,
    AddSaveScreenPictures,
    AddScreenPictures,
    AddDemoMedia,
    AddEndingTexts,
};

// The names have no final "/": PackedFolderOf checks for the separator itself, and ".DXA" is
// appended directly.
const std::vector<std::string> PackedFolders = {"data"};

const std::vector<std::string> EmptyFolders = {"data_noenc", "Option", "Option/sav", "ScreenShots"};

int WriteDemoData(const std::string& outputFolder, void (*edit)(DemoFiles* files)) {
    namespace fs = std::filesystem;
    const fs::path out(outputFolder);
    std::error_code error;
    // Errors here are not checked; an unusable output folder shows up when the first file is
    // written.
    fs::create_directories(out, error);
    for (const std::string& folder : EmptyFolders) {
        fs::create_directories(out / folder, error);
    }

    DemoFiles files;
    for (DemoFileKind kind : DemoFileKinds) {
        kind(&files);
    }
    // Runs before the sorting below, so a changed path or pack flag still takes effect. The stage
    // maps are not in the list.
    if (edit != nullptr) {
        edit(&files);
    }

    // One list per packed folder, at the same index as in PackedFolders.
    std::vector<std::vector<ArchiveWriterFile>> archives(PackedFolders.size());
    for (const DemoFile& file : files) {
        const std::string folder = PackedFolderOf(file.path);
        if (folder.empty()) {
            if (!WriteLoose(out / file.path, file.bytes)) {
                std::fprintf(stderr, "make_demo_data: cannot write %s\n", file.path.c_str());
                // Stops at the first failure and leaves the files already written in place.
                return 1;
            }
            continue;
        }
        for (std::size_t i = 0; i < PackedFolders.size(); ++i) {
            if (PackedFolders[i] == folder) {
                ArchiveWriterFile entry;
                // Entry names are relative to the archive: "data/txt/en/inventory.txt" loses five
                // characters and becomes "txt/en/inventory.txt".
                entry.path = file.path.substr(folder.size() + 1);
                entry.bytes = file.bytes;
                entry.pack = file.pack;
                archives[i].push_back(entry);
            }
        }
    }
    for (std::size_t i = 0; i < PackedFolders.size(); ++i) {
        const fs::path archive = out / (PackedFolders[i] + ".DXA");
        // Needed for a packed folder with a "/" in its name, whose archive lies in a subfolder.
        fs::create_directories(archive.parent_path(), error);
        ArchiveWriterOptions options;
        // The pack flags need version 2 or later. Enciphering stays at its default, on with the
        // first key.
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
