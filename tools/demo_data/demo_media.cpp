/*
 * Builds the demo pictures, sounds and music in memory, either appended to a caller's list or
 * written out as loose files. The sprite lists are first merged into one plan per picture file,
 * and both drawing and the size queries read those plans, so the two agree. Sounds and music are
 * computed from list indices and a hash of the path, which makes them repeatable. A set of seen
 * paths runs through all the steps: the first file to claim a path keeps it, so the order of the
 * steps matters.
 */
#include "demo_data/demo_media.h"

#include "demo_data/demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "demo_data/demo_pictures.h"
#include "ogg_encoder.h"
#include "state/sound_lists.h"
#include "state/sprite_sheet_lists.h"

namespace {

using Bytes = std::vector<unsigned char>;

using namespace demo_pictures;

// A plain shape in the cell: a box, a disc or a diamond, filled and outlined,
// and the cell number over it.
void DrawCell(Canvas& canvas, int x0, int y0, int w, int h, int cell, int hue) {
    // Margin between the shape and the cell border: 1/16 of the shorter side, at least one pixel.
    const int inset = std::max(1, std::min(w, h) / 16);
    const int outline = std::min(w, h) >= 64 ? 2 : 1;
    const std::uint8_t fill = Shade(hue + cell * 5, 4 + cell % 4);
    const double cx = x0 + w / 2.0;
    const double cy = y0 + h / 2.0;
    const double rx = w / 2.0 - inset;
    const double ry = h / 2.0 - inset;
    const int shape = cell % 3;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const double dx = std::fabs(x + 0.5 - cx);
            const double dy = std::fabs(y + 0.5 - cy);
            // Distance from the centre as a fraction of the radius, so the three shapes share the
            // fill and outline tests below. The larger axis gives a box, the root of the squares a
            // disc, the plain sum a diamond.
            double d;   // 1 on the shape's edge
            if (shape == 0) {
                d = std::max(dx / rx, dy / ry);
            } else if (shape == 1) {
                d = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
            } else {
                d = dx / rx + dy / ry;
            }
            // Turns the outline from pixels into the same fraction. A 64 x 64 cell has inset 4 and
            // radius 28, so its outline of 2 is about 0.07 and the fill ends near d = 0.93. Pixels
            // beyond 1 keep the background.
            const double edge = outline / std::max(1.0, std::min(rx, ry));
            if (d <= 1.0 - edge) {
                canvas.Put(x, y, fill);
            } else if (d <= 1.0) {
                canvas.Put(x, y, Black);
            }
        }
    }
    const std::string number = std::to_string(cell);
    // Big enough to read, small enough to leave the shape visible around it.
    int scale = std::max(1, std::min(w / (6 * static_cast<int>(number.size()) + 2), h / 9) * 2 / 3);
    // For cell 12 in a 64 x 64 cell, the smaller of 64 / 14 = 4 and 64 / 9 = 7 is 4, and two
    // thirds of that gives scale 2. The cap of 4 holds the number down in large cells.
    scale = std::min(scale, 4);
    DrawTextCentered(canvas, x0 + w / 2, y0 + h / 2, number, scale, White);
}

// ---- The sheet catalogue ---------------------------------------------------------

// Sizes of the single pictures that are no cell grid (the rest are 64 x 64).
struct PictureSize {
    const char* file;
    int width;
    int height;
};
// Consulted only for files whose every use has a cell count of 0; a file that some list uses as a
// grid gets its size from that grid.
constexpr PictureSize PictureSizes[] = {
    {"data/weapon/laser.bmp", 64, 16},
    {"data/weapon/smarteff.bmp", 32, 32},
    {"data/effect/boss_death.png", 256, 256},
    {"data/titleback.bmp", 896, 504},
    {"data/titleback_3.bmp", 896, 504},
    {"data/enemy/stage526/black.bmp", 896, 504},
    {"data/map/area01/sky.bmp", 512, 256},
    {"data/map/area01/mt.bmp", 512, 256},
    {"data/map/area01/rainbow.bmp", 512, 256},
    {"data/enemy/area01/bossgate.bmp", 64, 192},
    {"data/bullet/standard1/laser1.bmp", 256, 32},
    {"data/bullet/standard1/laser2.bmp", 256, 32},
    {"data/bullet/standard1/laser3.bmp", 256, 32},
};

// Merges one use of a file into its plan. Several lists may name the same file with different
// grids, so the canvas grows to the largest extent while the cells come from the use with the most
// of them. Uses of 8 cells at 32 x 32, four per row, and 3 cells at 64 x 64 in one row give a 192
// x 64 canvas with the 8 small cells.
void AddUse(std::map<std::string, SheetPlan>& plans, const SpriteSheet& sheet) {
    SheetPlan& plan = plans[sheet.file];
    // SpriteTable::Count marks a plan that no use has claimed yet. The first use sets table, row,
    // sheet and first cell, and later ones leave them alone.
    if (plan.table == SpriteTable::Count) {
        plan.table = sheet.table;
        plan.row = sheet.row;
        plan.sheet = sheet.sheet;
        plan.firstCell = sheet.firstCell;
    }
    if (sheet.count == 0) {
        return;   // a single picture takes whatever size the file has
    }
    plan.width = std::max(plan.width, sheet.perRow * sheet.cellWidth);
    plan.height = std::max(plan.height, sheet.rows * sheet.cellHeight);
    // On equal counts the earlier use keeps its grid.
    if (sheet.count > plan.count) {
        plan.count = sheet.count;
        plan.perRow = sheet.perRow;
        plan.cellWidth = sheet.cellWidth;
        plan.cellHeight = sheet.cellHeight;
    }
}

void AddList(std::map<std::string, SheetPlan>& plans, const SpriteSheet* sheets, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        AddUse(plans, sheets[i]);
    }
}

// Compares whole paths; a match sends the sheet to DrawFontSheet before the other drawing routines
// are tried.
bool IsFontSheet(const std::string& file) {
    return file == "data/font.png" || file == "data/font2.png" || file == "data/font_small.png" ||
           file == "data/font_small2.png" || file == "data/font_mini.bmp";
}

// Built once, on the first call, and shared from then on; the reference stays valid for the rest
// of the run. The order of the lists decides which use claims a file first.
const std::map<std::string, SheetPlan>& SheetPlans() {
    static const std::map<std::string, SheetPlan> plans = [] {
        std::map<std::string, SheetPlan> p;
        AddList(p, PlayerSheets, std::size(PlayerSheets));
        for (const SpriteSheetList& list : CommonSheetLists) AddList(p, list.sheets, list.count);
        AddList(p, StandardEnemySheets, std::size(StandardEnemySheets));
        for (const SpriteSheetList& list : AreaSheetLists) AddList(p, list.sheets, list.count);
        for (const StageSheetList& list : StageSheetLists) AddList(p, list.sheets, list.count);
        // Runs after all lists are merged, since a later list could still have given a file its
        // grid. A count of 0 here means that every use was a single picture.
        for (auto& [file, plan] : p) {
            if (plan.count == 0) {
                plan.width = 64;
                plan.height = 64;
                for (const PictureSize& size : PictureSizes) {
                    if (file == size.file) {
                        plan.width = size.width;
                        plan.height = size.height;
                    }
                }
                // One cell as large as the picture lets the grid drawing handle it without a
                // special case.
                plan.count = 1;
                plan.perRow = 1;
                plan.cellWidth = plan.width;
                plan.cellHeight = plan.height;
            }
        }
        return p;
    }();
    return plans;
}

// Takes the base hue from the path, so a sheet looks the same on every run. Cells run row by row:
// with 4 per row, cell 6 lands in column 2 of row 1.
Canvas DrawSheet(const std::string& file, const SheetPlan& plan) {
    Canvas canvas(plan.width, plan.height, Magenta);
    const int hue = static_cast<int>(HashOf(file) % RampCount);
    for (int cell = 0; cell < plan.count; ++cell) {
        DrawCell(canvas, (cell % plan.perRow) * plan.cellWidth, (cell / plan.perRow) * plan.cellHeight,
                 plan.cellWidth, plan.cellHeight, cell, hue);
    }
    return canvas;
}

void AddSheets(DemoFiles* files, std::set<std::string>* seen) {
    for (const auto& [file, plan] : SheetPlans()) {
        // AddDemoFile would drop a duplicate anyway; testing here saves drawing and encoding it.
        if (seen->count(file) != 0) continue;
        Canvas canvas(plan.width, plan.height, Magenta);
        if (IsFontSheet(file)) {
            canvas = DrawFontSheet(file, plan);
        } else if (!DrawRoleSheet(file, plan, &canvas)) {
            canvas = DrawSheet(file, plan);
        }
        AddDemoFile(files, seen, file, EncodePicture(file, canvas));
    }
}

// ---- Sounds ------------------------------------------------------------------------

constexpr int SoundRate = 22050;

Bytes EncodeWav(const std::vector<std::int16_t>& samples) {
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 bytes: 36 bytes of remaining header plus the data. Two
    // samples give 40, in a file of 48 bytes.
    PutLe32(out, static_cast<std::uint32_t>(36 + samples.size() * 2));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Format block of 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per sample
    // frame, bits per sample. The 2s follow from mono 16-bit samples and must change along with
    // the sample format.
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, 1);
    PutLe32(out, SoundRate);
    PutLe32(out, SoundRate * 2);
    PutLe16(out, 2);
    PutLe16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe32(out, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) PutLe16(out, static_cast<std::uint16_t>(s));
    return out;
}

// A tone that slides from one pitch to another, or a noise burst, with a decaying envelope.
std::vector<std::int16_t> Synthesize(double seconds, double startHz, double endHz, bool noise, std::uint32_t seed) {
    const int count = static_cast<int>(seconds * SoundRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    double phase = 0.0;
    std::uint32_t state = seed | 1u;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        // Rises over the first 200 samples, about 9 ms, to avoid a click, and falls as the square
        // of the remaining time: a quarter of the level is left halfway.
        const double envelope = std::min(1.0, i / 200.0) * (1.0 - t) * (1.0 - t);
        double value;
        if (noise) {
            state = state * 1664525u + 1013904223u;
            // Uses the upper 24 bits, as the low bits of such a generator repeat quickly; the
            // result lies from -1 up to just below 1.
            value = (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
        } else {
            // Adding up the phase step by step keeps the wave continuous while the pitch slides.
            phase += 2.0 * 3.14159265358979 * (startHz + (endHz - startHz) * t) / SoundRate;
            value = std::sin(phase) >= 0.0 ? 0.6 : -0.6;   // square wave: clearly audible
        }
        // Peaks are 7200 for tones and 12000 for noise, well inside 16 bits.
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value * envelope * 12000.0);
    }
    return samples;
}

Bytes EffectSound(int index, const std::string& file) {
    // Explosions, deaths, walls breaking, rain and the like are noise; the rest tones, one pitch per index.
    static const char* const NoiseWords[] = {"baku", "death", "houkai", "bokan", "don", "volcano", "fall", "rain", "saw"};
    bool noise = false;
    // The words are looked for in the whole path, so a folder name counts as well.
    for (const char* word : NoiseWords) noise = noise || file.find(word) != std::string::npos;
    // Semitones above 220 Hz, repeating after two octaves: index 12 gives 440 Hz and index 24 is
    // back at 220. Even indices slide up to 1.5 times the pitch, odd ones down to 0.75.
    const double base = 220.0 * std::pow(2.0, (index % 24) / 12.0);
    const double length = 0.12 + 0.02 * (index % 5);
    return EncodeWav(Synthesize(length, base, base * (index % 2 == 0 ? 1.5 : 0.75), noise, HashOf(file)));
}

// Common sounds use their position as the index, the area and stage lists carry their own. A file
// named in several lists keeps the sound of its first mention.
void AddSounds(DemoFiles* files, std::set<std::string>* seen) {
    for (int i = 0; i < CommonSoundCount; ++i) {
        AddDemoFile(files, seen, CommonSoundFiles[i], EffectSound(i, CommonSoundFiles[i]));
    }
    for (const AreaSoundList& list : AreaSoundLists) {
        for (int k = 0; k < list.count; ++k) {
            AddDemoFile(files, seen, list.effects[k].file, EffectSound(list.effects[k].index, list.effects[k].file));
        }
    }
    for (const StageSoundList& list : StageSoundLists) {
        for (int k = 0; k < list.count; ++k) {
            AddDemoFile(files, seen, list.effects[k].file, EffectSound(list.effects[k].index, list.effects[k].file));
        }
    }
}

// ---- Music -------------------------------------------------------------------------

constexpr int MusicRate = 22050;

// A short looping melody: an arpeggio whose notes depend on the piece.
Bytes EncodeMusic(std::uint32_t seed, double seconds) {
    static const int Scale[8] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int noteLength = MusicRate / 6;
    const double root = 110.0 * std::pow(2.0, (seed % 12) / 12.0);
    double phase = 0.0;
    // Samples come in order, so the phase can run on from one to the next.
    return EncodeOggVorbis(
        1, MusicRate, 0.0f, static_cast<int>(seed & 0x7FFFFFFF), static_cast<int>(seconds * MusicRate),
        [&](int, int n) {
            const int note = n / noteLength;
            // Steps of 3 through 8 entries reach every degree once before repeating, and note / 8
            // shifts each further round by one. With a seed part of 0 the entries are 0, 3, 6, 1,
            // 4, 7, 2, 5, and the next round starts at 1.
            const int degree = Scale[(note * 3 + static_cast<int>(seed >> 4) + note / 8) % 8];
            const double hz = root * std::pow(2.0, degree / 12.0);
            phase += 2.0 * 3.14159265358979 * hz / MusicRate;
            const double within = static_cast<double>(n % noteLength) / noteLength;
            // Each note fades from full level to 0.3 of it, which sets repeated pitches apart.
            return static_cast<float>(0.25 * std::sin(phase) * (1.0 - 0.7 * within));
        });
}

void AddMusic(DemoFiles* files, std::set<std::string>* seen) {
    for (const auto& set : MusicSets) {
        for (const MusicChannelFile& channel : set) {
            // A channel may have no file, and several channels may share one; both are passed over
            // before the costly encoding.
            if (channel.file == nullptr || seen->count(channel.file) != 0) continue;
            const std::string file = channel.file;
            if (EndsWith(file, ".wav")) {
                // The rain of area 1 is a noise loop on a music channel.
                AddDemoFile(files, seen, file, EncodeWav(Synthesize(2.0, 0, 0, true, HashOf(file))));
            } else {
                AddDemoFile(files, seen, file, EncodeMusic(HashOf(file), 3.0));
            }
        }
    }
}

}  // namespace

// The only place here that adds to the list, keeping list and set in step. Bytes for a path
// already seen are dropped.
void AddDemoFile(DemoFiles* files, std::set<std::string>* seen, const std::string& path, Bytes bytes) {
    if (seen->insert(path).second) {
        files->push_back({path, std::move(bytes), true});
    }
}

// Leaves width and height untouched when it returns false. The file name must not be null, as it
// is turned into a string for the lookup.
bool DemoSheetSize(const char* file, int* width, int* height) {
    const auto& plans = SheetPlans();
    const auto found = plans.find(file);
    if (found == plans.end()) {
        return false;
    }
    *width = found->second.width;
    *height = found->second.height;
    return true;
}

// Copies the whole plan out, so the caller may change its copy without touching the shared one.
bool DemoSheetPlanOf(const std::string& file, SheetPlan* plan) {
    const auto& plans = SheetPlans();
    const auto found = plans.find(file);
    if (found == plans.end()) {
        return false;
    }
    *plan = found->second;
    return true;
}

void AddDemoMedia(DemoFiles* files) {
    std::set<std::string> seen;
    // Paths already in the list count as seen, so the caller's own files win over generated ones.
    // Among the steps below, an earlier one wins a shared path.
    for (const DemoFile& file : *files) {
        seen.insert(file.path);
    }
    AddMapPictures(files, &seen);
    AddSheets(files, &seen);
    AddSounds(files, &seen);
    AddMusic(files, &seen);
}

int WriteDemoMedia(const char* dataRoot) {
    namespace fs = std::filesystem;
    // Starts from an empty list, so just the generated media is written, not the texts that other
    // code adds.
    DemoFiles files;
    AddDemoMedia(&files);
    for (const DemoFile& file : files) {
        const fs::path path = fs::path(dataRoot) / file.path;
        std::error_code error;
        // The error is not examined here: without the folder the open fails, and the stream test
        // below reports it.
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "demo media: cannot write %s\n", path.string().c_str());
            // Stops at the first failure; files written before it stay on disk.
            return 1;
        }
    }
    return 0;
}
