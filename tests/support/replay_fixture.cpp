/*
 * Reads and writes the text form of a replay: one entry per line, its first word naming what
 * follows. A fixture holds its script twice, as parsed fields that drive a run and as raw lines
 * that WriteReplayFixture copies out, so changed fields reach the file only once SetRouteWalkLines
 * has rebuilt the lines.
 */
#include "support/replay_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "state/progress.h"
#include "world/weapons.h"

// Appends to out's lists, so it needs a fresh fixture.
bool ReadReplayFixture(const std::string& path, ReplayFixture* out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        // Comments, blank lines and unknown words are kept as they stand; old checksums are left
        // out because writing adds new ones.
        if (word != "checksum") out->lines.push_back(line);
        if (word == "stage") words >> out->stage;
        else if (word == "difficulty") words >> out->difficulty;
        else if (word == "frames") words >> out->frames;
        else if (word == "interval") words >> out->interval;
        else if (word == "grant") words >> out->grantFrame;
        else if (word == "event") {
            ScriptedKeyEvent e{};
            std::string state;
            words >> e.frame >> e.keyCode >> state;
            e.pressed = state == "down";
            out->events.push_back(e);
        } else if (word == "checksum") {
            int frame = 0;
            std::string value;
            // The frame is read only to step over it; a checksum's place in the list decides its
            // frame.
            words >> frame >> value;
            out->checksums.push_back(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
        }
    }
    // Difficulty may be 0, but interval may not, as checksum counts are found by dividing by it.
    return out->stage > 0 && out->difficulty >= 0 && out->frames > 0 && out->interval > 0;
}

bool WriteReplayFixture(const std::string& path, const ReplayFixture& fixture,
                        const std::vector<std::uint32_t>& checksums) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    for (const std::string& line : fixture.lines) out << line << "\n";
    for (size_t i = 0; i < checksums.size(); ++i) {
        char value[16];
        std::snprintf(value, sizeof value, "%08x", checksums[i]);
        // With interval 60 the third checksum, 0xabc, becomes "checksum 120 00000abc".
        out << "checksum " << i * fixture.interval << " " << value << "\n";
    }
    return static_cast<bool>(out);
}

void GrantReplayWeapons() {
    for (int w = 0; w < WeaponCount; ++w) {
        WeaponLevel[w] = 2;
        // A table entry of zero or less gives 0 energy.
        WeaponEnergy[w] = static_cast<short>(WeaponMaxEnergyTable[w] > 0 ? WeaponMaxEnergyTable[w] : 0);
    }
}

// Call it once the fields and events are final, before writing; it replaces all earlier lines.
void SetRouteWalkLines(ReplayFixture* fixture, const std::string& from, const std::string& testFile) {
    fixture->lines = {
        "# A walk of the route driver from " + from + " on NORMAL (" + testFile + "); regenerate",
        "# it with QUELVARIS_RECORD_REPLAY=1. Keys (default mapping): 30 left, 32 right, 17 up, 31 down,",
        "# 79 shoot, 80 jump, 81 jet pack, 16 previous weapon.",
        "stage " + std::to_string(fixture->stage),
        "difficulty " + std::to_string(fixture->difficulty),
        "frames " + std::to_string(fixture->frames),
        "interval " + std::to_string(fixture->interval),
    };
    for (const ScriptedKeyEvent& e : fixture->events) {
        fixture->lines.push_back("event " + std::to_string(e.frame) + " " + std::to_string(e.keyCode) +
                                 (e.pressed ? " down" : " up"));
    }
}
