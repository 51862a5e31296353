// The texts of the message window in the demo set: a sign message for every
// demo stage, a long message in the hub (stage 2) that scrolls, and the item texts, in
// English (ASCII) and Japanese (Shift-JIS).
#include <cstdio>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"

namespace {

// The stages of the demo maps.
const short DemoStageIds[] = {1, 2, 13, 20, 26, 30, 101, 102, 103, 201, 202, 331, 327, 401, 402, 501, 502};

// One item's text as four fixed slots per language. AddItemTexts writes every slot, so an entry's
// place in the table fixes its place in the file.
struct ItemText {
    // Unused slots hold "" and not null: each pointer is turned into a std::string, which a null
    // pointer must not reach.
    const char* english[4];
    const char* japanese[4];
};

// Entries by item message number. A Japanese entry ends early at a line that
// is exactly the ideographic space "　".
const ItemText ItemTexts[] = {
    {{"FUEL TANK", "The jet pack holds more fuel.", "", ""}, {"燃料タンク", "ジェットパックの燃料が増えた。", "　", ""}},
    {{"SPEED UP", "You run faster.", "", ""}, {"スピードアップ", "走る速さが上がった。", "　", ""}},
    {{"LIFE UP", "Your maximum hit points rose.", "", ""}, {"ライフアップ", "最大体力が増えた。", "　", ""}},
    {{"GLASSES", "Hidden passages show themselves.", "", ""}, {"メガネ", "隠された通路が見える。", "　", ""}},
    {{"DRILL", "Hold the shoot button to dig", "through blocks and enemies.", ""},
     {"ドリル", "ショットボタンを押し続けると", "ブロックや敵を削る。", "　"}},
    {{"MACHINE GUN", "Fast shots in a straight line.", "", ""}, {"マシンガン", "まっすぐ速く撃つ。", "　", ""}},
    {{"SHOTGUN", "A spread of pellets at short range.", "", ""}, {"ショットガン", "近くに散弾を広げる。", "　", ""}},
    {{"ROCKETS", "Slow rockets that burst on impact.", "", ""}, {"ロケット", "当たると爆発する。", "　", ""}},
    {{"HOMING MISSILES", "Missiles that turn toward enemies.", "", ""},
     {"ホーミングミサイル", "敵を追いかけるミサイル。", "　", ""}},
    {{"LIGHTNING", "A chain of lightning ahead.", "", ""}, {"ライトニング", "前方に電撃を放つ。", "　", ""}},
    {{"DISRUPTER", "A beam that leaves a burning trail.", "", ""}, {"ディスラプター", "焼ける軌跡を残す光線。", "　", ""}},
    {{"UPGRADE POINT", "Spend it on the status screen.", "", ""}, {"アップグレードポイント", "ステータス画面で使える。", "　", ""}},
    {{"KEY", "It opens one gate.", "", ""}, {"鍵", "扉をひとつ開けられる。", "　", ""}},
    {{"AREA MAP", "The map of this area is shown.", "", ""}, {"エリアマップ", "このエリアの地図が表示される。", "　", ""}},
    {{"GLASSES", "You already see more than this.", "", ""}, {"メガネ", "すでによく見えている。", "　", ""}},
    {{"", "", "", ""}, {"　", "", "", ""}},
    {{"ROLLING", "Press jump twice with a full tank", "to dash through enemies.", ""},
     {"ローリング", "燃料が満タンのときジャンプを二回で", "敵をすり抜けるダッシュ。", "　"}},
    {{"GLASSES II", "You see even more.", "", ""}, {"メガネ2", "さらによく見える。", "　", ""}},
    {{"UPGRADE POINTS x3", "Three points to spend.", "", ""}, {"アップグレードポイント×3", "ポイントが3つ。", "　", ""}},
    {{"UPGRADE POINTS x5", "Five points to spend.", "", ""}, {"アップグレードポイント×5", "ポイントが5つ。", "　", ""}},
    {{"KEYS", "You hold two keys now.", "", ""}, {"鍵", "鍵がふたつになった。", "　", ""}},
    {{"KEYS", "You hold three keys now.", "", ""}, {"鍵", "鍵がみっつになった。", "　", ""}},
};

// Language 0 is English and passes through unchanged; any other value takes the Japanese path
// through ToShiftJis.
std::string Encode(int language, const std::string& text) {
    return language == 0 ? text : ToShiftJis(text);
}

// Copies byte for byte with no terminating zero, so converted multi-byte text keeps its exact
// length.
std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The result ends in a slash because callers append the file or stage name directly.
std::string FolderOf(int language) {
    return language == 0 ? "data/txt/en/" : "data/txt/jp/";
}

void AddItemTexts(DemoFiles* files) {
    for (int language = 0; language < 2; ++language) {
        std::vector<std::string> lines = {Encode(language, language == 0 ? "ITEM TEXTS" : "アイテム説明")};
        for (const ItemText& item : ItemTexts) {
            // Empty slots are written too; skipping them would shift every later item.
            for (int k = 0; k < 4; ++k) {
                const char* line = language == 0 ? item.english[k] : item.japanese[k];
                lines.push_back(Encode(language, line));
            }
        }
        files->push_back({FolderOf(language) + "item.txt", Bytes(Lines(lines)), false});
    }
}

// A sign at the start of every demo stage, ended by an empty line.
std::vector<std::string> SignMessage(int language, short stageId) {
    // The hundreds give the area, counted from 1, and the remainder the stage: 13 becomes area 1,
    // stage 13, and 331 becomes area 4, stage 31.
    const int area = stageId / 100 + 1;
    const int stage = stageId % 100;
    char english[80];
    std::snprintf(english, sizeof english, "AREA %d, STAGE %d.", area, stage);
    char japanese[80];
    std::snprintf(japanese, sizeof japanese, "エリア%d、ステージ%d。", area, stage);
    if (language == 0) {
        return {english, "The doors lead on. Checkpoints keep your progress.", "Good luck, pilot.", ""};
    }
    // The number is formatted in before the conversion, so the finished line is converted as a
    // whole. The last "" is the closing empty line.
    return {Encode(1, japanese), Encode(1, "扉の先へ進め。チェックポイントで進み具合が記録される。"),
            Encode(1, "幸運を祈る、パイロット。"), ""};
}

// Twenty lines, more than the window shows at once.
std::vector<std::string> LongMessage(int language) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) {
        // Even at three bytes per Japanese character, the longest line needs 57 bytes with its
        // terminator; snprintf would cut a longer one short.
        char text[96];
        if (language == 0) {
            std::snprintf(text, sizeof text, "Log entry %d: the machine below the ice is still running.", i);
            lines.push_back(text);
        } else {
            std::snprintf(text, sizeof text, "記録%d：氷の下の機械はまだ動いている。", i);
            lines.push_back(Encode(1, text));
        }
    }
    return lines;
}

// The messages of the signs and terminals of the stages that have them, by number.
struct StageMessage {
    short stageId;
    // Becomes the two digits in msgNN.txt. AddStageMessages already writes 0 for the stages in
    // DemoStageIds and 1 for stage 2, so reusing those would add a second entry with the same
    // path.
    short number;
    const char* english[3];
    const char* japanese[3];
};
const StageMessage StageMessages[] = {
    {5, 1, {"A platform crosses the gap ahead.", "Wait at the edge and ride it over.", ""},
     {"この先の穴は足場が渡してくれる。", "端で待って乗れ。", ""}},
    {5, 2, {"The drill breaks the weak wall ahead.", "Hold the shoot button against it.", ""},
     {"ドリルで先のもろい壁を壊せる。", "壁に向けてショットボタンを押し続けろ。", ""}},
};

void AddSignMessages(DemoFiles* files, int language) {
    for (const StageMessage& m : StageMessages) {
        std::vector<std::string> lines;
        // Both arrays have the same type and length, so the conditional yields the array itself
        // and the loop can run over either.
        for (const char* line : language == 0 ? m.english : m.japanese) {
            // The first empty string ends the message, and any text after it is dropped. A message
            // using all three slots ends with the loop instead.
            if (*line == '\0') break;
            lines.push_back(Encode(language, line));
        }
        // Added after either ending, so the message closes with exactly one empty line.
        lines.push_back("");
        char path[64];
        std::snprintf(path, sizeof path, "%sstage%03d/msg%02d.txt", FolderOf(language).c_str(), m.stageId, m.number);
        files->push_back({path, Bytes(Lines(lines)), false});
    }
}

void AddStageMessages(DemoFiles* files) {
    for (int language = 0; language < 2; ++language) {
        for (short stageId : DemoStageIds) {
            char path[64];
            // Zero padding to three digits turns stage 1 into stage001; the literal stage002 below
            // has to follow the same pattern.
            std::snprintf(path, sizeof path, "%sstage%03d/msg00.txt", FolderOf(language).c_str(), stageId);
            files->push_back({path, Bytes(Lines(SignMessage(language, stageId))), false});
        }
        files->push_back({FolderOf(language) + "stage002/msg01.txt", Bytes(Lines(LongMessage(language))), false});
        AddSignMessages(files, language);
    }
}

}  // namespace

// Both calls only append to the list, so entries already in it stay.
void AddMessageTexts(DemoFiles* files) {
    AddItemTexts(files);
    AddStageMessages(files);
}
