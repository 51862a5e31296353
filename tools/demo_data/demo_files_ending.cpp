// The staff roll of the ending stage and its two closing messages (0 with the
// cargo rescued from the escape, 1 without).
#include "demo_data/demo_files.h"

#include <string>
#include <vector>

namespace {

// A gap in the roll is an entry of one space, not an empty string; each entry goes to Lines as one
// line.
const char* const StaffLines[] = {
    "QUELVARIS",
    " ",
    "DESIGN AND PROGRAM",
    "THE QUELVARIS TEAM",
    " ",
    "THANK YOU FOR PLAYING",
};

}  // namespace

// Entries are pushed without the duplicate check that AddDemoFile makes, so a second call on the
// same list would add these paths again.
void AddEndingTexts(DemoFiles* files) {
    const std::string staff = Lines(std::vector<std::string>(std::begin(StaffLines), std::end(StaffLines)));
    const std::string alone = Lines({"THE BASE IS GONE. YOU FLY ON ALONE."});
    // The en and jp paths share one byte buffer, so a change to the text reaches both languages.
    const std::vector<unsigned char> alone8(alone.begin(), alone.end());
    files->push_back({"data/txt/staff.txt", std::vector<unsigned char>(staff.begin(), staff.end()), false});
    files->push_back({"data/txt/en/stage526/msg01.txt", alone8, false});
    files->push_back({"data/txt/jp/stage526/msg01.txt", alone8, false});
    const std::string rescued = Lines({"THE BASE IS GONE. THE CARGO IS SAFE ON BOARD."});
    const std::vector<unsigned char> rescued8(rescued.begin(), rescued.end());
    files->push_back({"data/txt/en/stage526/msg00.txt", rescued8, false});
    files->push_back({"data/txt/jp/stage526/msg00.txt", rescued8, false});
}
