// The demo set's help texts fill every entry of the menus in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "demo_data/demo_files.h"
#include "screens/pause_menus.h"
#include "state/options.h"
#include "support/work_dir.h"

namespace {

TEST(DemoTextsTest, HelpTextsFillEveryMenuEntryInBothLanguages) {
    ScopedWorkDir dir;
    DemoFiles files;
    AddMenuHelpTexts(&files);
    for (const DemoFile& file : files) {
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path());
        std::ofstream(file.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
    const unsigned char savedLanguage = JapaneseText;
    for (unsigned char language : {0, 1}) {
        JapaneseText = language;
        LoadMenuTexts();
        EXPECT_STREQ(InventoryTexts[0][0], language == 0 ? "DRILL" : "\x83\x68\x83\x8A\x83\x8B");  // ドリル
        EXPECT_NE(InventoryTexts[19][1][0], '\0') << "the second glasses are the last entry";
        EXPECT_EQ(InventoryTexts[18][0][0], '\0') << "entry 18 is unused";
        EXPECT_NE(PauseMenuTexts[0][0][0], '\0');
        EXPECT_NE(PauseMenuTexts[1][0][0], '\0');
    }
    JapaneseText = savedLanguage;
    LoadMenuTexts();
}

// The save list writes "%s %s" of the difficulty name (up to 6 letters) and
// the third line of the area name from x 283 in the 11-pixel font; the life
// gauge starts at x 565, so the description must end within 25 characters.
TEST(DemoTextsTest, AreaDescriptionsFitTheSaveListBeforeTheLifeGauge) {
    DemoFiles files;
    AddAreaNames(&files);
    ASSERT_EQ(files.size(), 6u);
    constexpr int Fits = (565 - 283) / 11;
    for (const DemoFile& file : files) {
        const std::string text(file.bytes.begin(), file.bytes.end());
        const std::size_t second = text.find("\r\n", text.find("\r\n") + 2);
        ASSERT_NE(second, std::string::npos) << file.path;
        const std::size_t end = text.find("\r\n", second + 2);
        const std::string third = text.substr(second + 2, end - second - 2);
        EXPECT_LE(static_cast<int>(std::string("INSANE ").size() + third.size()), Fits)
            << file.path << ": \"" << third << "\" runs under the life gauge";
    }
}

}  // namespace
