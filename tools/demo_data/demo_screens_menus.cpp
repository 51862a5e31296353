// The title, logo and menu pictures and the player's first option files.
#include "demo_data/demo_screens_menus.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "demo_data/demo_pictures.h"

using namespace demo_pictures;

namespace {

constexpr int ViewW = 896;
constexpr int ViewH = 504;

void Add(DemoFiles* files, const std::string& path, const Canvas& canvas) {
    files->push_back({path, EncodePicture(path, canvas), true});
}

// The studio logo shown before the title: a framed plate with the studio's name.
Canvas Logo() {
    Canvas canvas(420, 140, Black);
    const Cell cell{&canvas, 0, 0, 420, 140};
    cell.Fill(4, 4, 416, 136, Shade(RampSlate, 3));
    cell.Fill(8, 8, 412, 132, Shade(RampSlate, 1));
    cell.Disc(70, 70, 44, Shade(RampCyan, 7));
    cell.Disc(70, 70, 30, Shade(RampSlate, 1));
    cell.Disc(70, 70, 16, Shade(RampCyan, 9));
    DrawTextCentered(canvas, 255, 58, "DEMO WORKS", 4, White);
    DrawTextCentered(canvas, 255, 100, "PRESENTS", 2, Shade(RampCyan, 8));
    return canvas;
}

// The sky behind everything, opaque.
Canvas TitleSky() {
    Canvas canvas(ViewW, ViewH, Black);
    const Cell cell{&canvas, 0, 0, ViewW, ViewH};
    cell.Gradient(0, 0, ViewW, ViewH, RampIndigo, 1.0, 6.0);
    for (int i = 0; i < 140; ++i) {
        const int x = static_cast<int>(HashOf("star" + std::to_string(i)) % ViewW);
        const int y = static_cast<int>(HashOf("sky" + std::to_string(i)) % (ViewH * 2 / 3));
        canvas.Put(x, y, i % 5 == 0 ? White : Shade(RampIce, 9));
    }
    return canvas;
}

// A planet rising at the right (drawn from x 480).
Canvas TitlePlanet() {
    Canvas canvas(ViewW - 480, ViewH, Magenta);
    const Cell cell{&canvas, 0, 0, ViewW - 480, ViewH};
    cell.Disc(230, 190, 130, Shade(RampOrange, 5));
    cell.Ellipse(230, 160, 120, 22, Shade(RampOrange, 7));
    cell.Ellipse(230, 230, 110, 18, Shade(RampBrown, 4));
    cell.Outline(Black);
    return canvas;
}

// Far hills, transparent above them.
Canvas TitleHills() {
    Canvas canvas(ViewW, ViewH, Magenta);
    const Cell cell{&canvas, 0, 0, ViewW, ViewH};
    std::vector<std::pair<double, double>> hills = {{0, ViewH}};
    for (int x = 0; x <= ViewW; x += 32) {
        hills.push_back({static_cast<double>(x), 330 + 30 * std::sin(x / 90.0) + 14 * std::sin(x / 23.0)});
    }
    hills.push_back({ViewW, ViewH});
    cell.Polygon(hills, Shade(RampSlate, 3));
    return canvas;
}

// The front ridge: the player's silhouette on dark rock at the bottom.
Canvas TitleFront() {
    Canvas canvas(ViewW, ViewH, Magenta);
    const Cell cell{&canvas, 0, 0, ViewW, ViewH};
    std::vector<std::pair<double, double>> ridge = {{0, ViewH}};
    for (int x = 0; x <= ViewW; x += 16) {
        ridge.push_back({static_cast<double>(x), 430 + 22 * std::sin(x / 60.0 + 1.0)});
    }
    ridge.push_back({ViewW, ViewH});
    cell.Polygon(ridge, Shade(RampStone, 1));
    cell.Fill(700, 360, 716, 412, Shade(RampLime, 6));   // the hero, looking at the planet
    cell.Disc(708, 352, 9, Shade(RampLime, 8));
    cell.Outline(Black);
    return canvas;
}

Canvas TitleLogo() {
    Canvas canvas(600, 130, Magenta);
    DrawTextCentered(canvas, 300, 52, "QUELVARIS", 10, Shade(RampCyan, 9));
    DrawTextCentered(canvas, 300, 112, "DEMO DATA", 2, White);
    return canvas;
}

// What stays once the intro is over: a copyright line at the bottom.
Canvas TitleAfterIntro() {
    Canvas canvas(ViewW, ViewH, Magenta);
    DrawTextCentered(canvas, ViewW / 2, 490, "PRESS OK", 2, White);
    return canvas;
}

// The box behind the best results of a difficulty.
Canvas ResultsBox() {
    Canvas canvas(420, 300, Black);
    const Cell cell{&canvas, 0, 0, 420, 300};
    cell.Fill(2, 2, 418, 298, Shade(RampBlue, 5));
    cell.Fill(5, 5, 415, 295, Shade(RampBlue, 1));
    return canvas;
}

Canvas MenuRow(bool cursor) {
    Canvas canvas(280, 24, Magenta);
    const Cell cell{&canvas, 0, 0, 280, 24};
    cell.Gradient(0, 1, 280, 23, cursor ? RampCyan : RampSlate, cursor ? 8.0 : 4.0, cursor ? 4.0 : 1.0);
    cell.Outline(Black);
    return canvas;
}

// Two 32 x 32 cells: the arrow, then a dimmed copy.
Canvas Arrows(bool pointsRight) {
    Canvas canvas(64, 32, Magenta);
    for (int c = 0; c < 2; ++c) {
        const Cell cell{&canvas, 32 * c, 0, 32, 32};
        const double tip = pointsRight ? 26 : 6;
        const double back = pointsRight ? 8 : 24;
        cell.Polygon({{back, 5}, {tip, 16}, {back, 27}}, Shade(RampYellow, c == 0 ? 9 : 4));
        cell.Outline(Black);
    }
    return canvas;
}

// The values CONFIG RESET gives (both volumes 50, 1280 x 720 windowed,
// Japanese texts, the default keys and pad buttons), one file each.
const std::vector<std::pair<std::string, int>> ConfigResetOptionFiles = {
    {"Option/volumese.dat", 50},    {"Option/volumemusic.dat", 50}, {"Option/screen.dat", 31},
    {"Option/jap.dat", 1},
    // Keys in file order: left, right, up, down, shoot, jump, jet pack, previous
    // and next weapon, status, screenshot, reset, pause.
    {"Option/confKey0.dat", 30},    {"Option/confKey1.dat", 32},    {"Option/confKey2.dat", 17},
    {"Option/confKey3.dat", 31},    {"Option/confKey4.dat", 79},    {"Option/confKey5.dat", 80},
    {"Option/confKey6.dat", 81},    {"Option/confKey7.dat", 16},    {"Option/confKey8.dat", 18},
    {"Option/confKey9.dat", 57},    {"Option/confKey10.dat", 25},   {"Option/confKey11.dat", 50},
    {"Option/confKey12.dat", 29},
    // Pad slots of shoot, jump, jet pack, previous and next weapon, status, screenshot, pause.
    {"Option/confPad0.dat", 4},     {"Option/confPad1.dat", 6},     {"Option/confPad2.dat", 9},
    {"Option/confPad3.dat", 10},    {"Option/confPad4.dat", 11},    {"Option/confPad5.dat", 8},
    {"Option/confPad6.dat", 5},     {"Option/confPad7.dat", 7},
};

}  // namespace

void AddTitlePictures(DemoFiles* files) {
    Add(files, "data/demo/logo.bmp", Logo());
    Add(files, "data/titleback.bmp", TitleSky());
    Add(files, "data/titleback_2.bmp", TitlePlanet());
    Add(files, "data/titleback_3.bmp", TitleHills());
    Add(files, "data/titlelogo.bmp", TitleLogo());
    Add(files, "data/titleback2.bmp", TitleFront());
    Add(files, "data/ast.bmp", TitleAfterIntro());
    Add(files, "data/dialog2.bmp", ResultsBox());
    Add(files, "data/menu_bg.png", MenuRow(false));
    Add(files, "data/menu_bg_.png", MenuRow(true));
    Add(files, "data/select.png", Arrows(false));
    Add(files, "data/selectR.png", Arrows(true));
}

int WriteFirstOptionFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    for (const auto& [path, value] : ConfigResetOptionFiles) {
        const fs::path file = fs::path(folder) / path;
        std::error_code error;
        if (fs::exists(file, error)) {
            continue;   // the player's own setting stays
        }
        fs::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << value << "\r\n";
        if (!out) {
            return 1;
        }
    }
    return 0;
}
