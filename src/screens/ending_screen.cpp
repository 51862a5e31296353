/*
 * Closes a completed game: it works out the percentages, picks the ending, stores a better result
 * and then runs its own frame loop until the player leaves. The result is stored before the loop,
 * so closing the window during the totals does not lose it. Leaving by OK, by a quit key or by
 * closing the window sets the stage id to 0.
 */
#include "screens/ending_screen.h"

#include <algorithm>

#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/bitmap_text.h"
#include "screens/hud.h"
#include "screens/menu_buttons.h"
#include "state/area_sprites.h"
#include "state/decimal_text.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"

namespace {

constexpr int TotalsFirstFrame = 16;
constexpr int TotalsDoneFrame = 992;
constexpr int EndingFrames = 1000;
constexpr short LastArea = 6;
constexpr short GoodEndFlag = 6;

const char* const EndingNames[3] = {"NORMAL END", "GOOD END", "PERFECT END"};

// A time in frames as hours, minutes and seconds.
void FormatPlayTime(char* buffer, int size, const char* label, long long frames) {
    // At 60 frames a second an hour has 216000 frames and a minute 3600. 1000000 frames give
    // 4:37:46.
    FormatText(buffer, size, "%s: %d:%02d:%02d", label, static_cast<int>(frames / 216000),
               static_cast<int>((frames / 3600) % 60), static_cast<int>((frames / 60) % 60));
}

void DrawTotals(int bestTime, short itemsPercent, short mapPercent) {
    char line[64];
    FormatPlayTime(line, sizeof line, "TOTAL TIME", PlayTime);
    DrawFontText(45, 190, line, 1);
    FormatPlayTime(line, sizeof line, "BEST TIME", bestTime);
    DrawFontText(45, 206, line, 1);
    FormatText(line, sizeof line, "ITEMS: %d%%", itemsPercent);
    DrawFontText(45, 222, line, 1);
    FormatText(line, sizeof line, "MAP: %d%%", mapPercent);
    DrawFontText(45, 238, line, 1);
}

}  // namespace

// Rounds down, so 100 needs the full set: 62 of 63 items give 98.
short ItemsPercentOf(short itemsCollected, short difficulty) {
    const int total = difficulty >= 2 ? 63 : 60;
    return static_cast<short>(std::clamp(itemsCollected * 100 / total, 0, 100));
}

EndingKind DecideEnding(short itemsPercent, short mapPercent) {
    if (itemsPercent == 100 && mapPercent == 100) {
        return PerfectEnd;
    }
    // The flag belongs to the last area, whatever area the game ended in.
    const short area = CurrentArea;
    // TestAreaEventFlag looks at CurrentArea, so it is switched for the one call and must be put
    // back afterwards.
    CurrentArea = LastArea;
    const bool good = TestAreaEventFlag(GoodEndFlag) != 0;
    CurrentArea = area;
    return good ? GoodEnd : NormalEnd;
}

int ShowEnding() {
    // Without a slot, a later UpdateSavePlayTime cannot change the save this game came from.
    CurrentSaveSlot = -1;
    StopAllSoundEffects();
    const short items = ItemsPercentOf(ItemsCollected, Difficulty);
    const short map = ComputeMapPercent(0);
    const EndingKind ending = DecideEnding(items, map);
    int bestTime = 0;
    if (Difficulty >= 0 && Difficulty <= 3) {
        const int recorded = BestResults[Difficulty][ending * 3];
        // A recorded 0 means no result yet. Time alone decides: a faster run replaces the
        // percentages too, even with lower ones, and an equal time changes nothing.
        if (recorded == 0 || recorded > static_cast<long long>(PlayTime)) {
            WriteResult(Difficulty, ending, static_cast<int>(PlayTime), items, map);
        }
        // Read again after the write, so a new record is shown as the best time.
        bestTime = BestResults[Difficulty][ending * 3];
    }

    for (int i = 0; i < EndingFrames;) {
        const bool firstFrame = i == 0;
        if (!firstFrame) {
            PollInput(1);
            DrawFpsAndDifficulty();
            DrawFontText(45, 136, EndingNames[ending], 1);
        }
        const bool totalsShown = i >= TotalsFirstFrame && i < TotalsDoneFrame;
        if (totalsShown) {
            DrawTotals(bestTime, items, map);
        } else {
            // The counter stands still while the totals are shown, so the screen waits at frame 16
            // until OK moves it to 992; eight more frames then end the loop.
            ++i;
        }
        FlushSoundRequests();
        const unsigned char presented = PresentFrame();
        if (totalsShown && IsMenuOk()) {
            i = TotalsDoneFrame;
            CurrentStageId = 0;
        }
        if (presented == 0) {
            CurrentStageId = 0;
            return 0;
        }
        if (IsQuitKeyOrEscHeld()) {
            CurrentStageId = 0;
            return 1;
        }
    }
    // Reached only through OK, which has already cleared the stage id.
    return 1;
}
