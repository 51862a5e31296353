// A file of the demo data set, and the text helpers that every file kind uses.
#pragma once

#include <string>
#include <vector>

struct DemoFile {
    std::string path;                  // relative to the output folder, "/"-separated
    std::vector<unsigned char> bytes;
    bool pack = true;                  // packed inside an archive (else stored)
};
using DemoFiles = std::vector<DemoFile>;

// Lines ended by CR LF, as the game's texts are.
std::string Lines(const std::vector<std::string>& lines);
// UTF-8 to Shift-JIS (code page 932); the text unchanged when it cannot be converted.
std::string ToShiftJis(const std::string& utf8);
