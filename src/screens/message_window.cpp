/*
 * Advances one counter, MessageShownChars, through a grid of fixed-width lines and draws the text
 * up to it. The counter is a position in the grid, not a count of visible characters, so dividing
 * it by MessageCharsPerLine gives the line and the remainder gives the column. It runs on past the
 * text by MessageHoldChars, and a button can close the window after that. Closing puts it back to
 * 0, which also stops the drawing.
 */
#include "screens/message_window.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "screens/bitmap_text.h"
#include "screens/menu_buttons.h"
#include "state/input.h"
#include "state/options.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "world/player.h"

namespace {

// The looping sounds that must not go on under a message.
constexpr int SoundJetLoop = 4;
constexpr int SoundDrillLoop = 10;
constexpr int SoundLightningLoop = 17;

constexpr int ShownLines = 16;
constexpr int WindowAlpha = 204;

// Whether the character at (line, column) takes two bytes.
bool IsWideCharacter(int line, int column) {
    if (line >= MessageLineCount) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(MessageLines[line][column]);
    return IsDoubleByteLead(lead, 1) && MessageLines[line][column + 1] != '\0';
}

int LineLength(int line) {
    // The entry after a full window of lines does not exist: it reads as empty.
    return line < MessageLineCount ? static_cast<int>(std::strlen(MessageLines[line])) : 0;
}

bool OkHeld() {
    return PadCounterOf(PadSlotOfAction[PadActionShoot]) >= 1;
}

void StopLoopingSound(int index) {
    if (IsSoundEffectPlaying(index) == 1) {
        StopSoundHandle(SoundEffectHandles[index]);
    }
}

}  // namespace

void UpdateMessageWindow() {
    if (SoundVolume > 0) {
        StopLoopingSound(SoundJetLoop);
        StopLoopingSound(SoundDrillLoop);
        StopLoopingSound(SoundLightningLoop);
    }
    const int total = MessageTotalChars;
    // The extra MessageHoldChars steps reveal nothing: they delay the moment when a press can
    // close the window.
    const int limit = total + MessageHoldChars;
    int shown = MessageShownChars;
    if (shown < limit) {
        RevealTick = static_cast<short>(RevealTick + 1);
        const int n = std::min(shown, total);
        const int line = n / MessageCharsPerLine;
        const int column = n % MessageCharsPerLine;
        if (column > LineLength(line)) {
            // The rest of a short line is skipped at once.
            MessageShownChars = std::min((line + 1) * MessageCharsPerLine, limit);
            RevealTick = 0;
            return;
        }
        const bool wide = IsWideCharacter(line, column);
        // A two-byte character waits 4 ticks and a single one 2, so both average one byte per two
        // frames, and the pair appears together.
        if (RevealTick >= (wide ? 4 : 2)) {
            shown += wide ? 2 : 1;
            RevealTick = 0;
        }
        // Being held is enough here, not just pressed. The tick restarts each time, so a held OK
        // adds 2 bytes per frame on single-byte text.
        if (OkHeld()) {
            shown += wide ? 4 : 2;
            RevealTick = 0;
        }
        // CANCEL also jumps over the hold. The return below keeps this same press from closing the
        // window in this step.
        if (IsMenuCancel()) {
            shown = limit;
        }
        MessageShownChars = std::min(shown, limit);
        return;
    }
    const bool ok = IsMenuOkPad();
    if (ok || IsMenuCancel()) {
        if (ok) {
            // The press that closed the window must not fire the weapon.
            ShootReleasedFlag = 0;
        }
        MessageStyle = 0;
        MessageWindowOpen = 0;
        MessageShownChars = 0;
    }
}

bool GetShownMessageLines(int* first, int* current, int* revealedBytes) {
    const int total = MessageTotalChars;
    const int n = std::min(MessageShownChars, total);
    if (n <= 0) {
        return false;
    }
    *current = std::min(n / MessageCharsPerLine, total / MessageCharsPerLine - 1);
    *first = *current >= ShownLines - 1 ? *current - (ShownLines - 1) : 0;
    *revealedBytes = n == total ? -1 : n % MessageCharsPerLine;
    return true;
}

void DrawMessageWindow() {
    if (MessageShownChars <= 0) {
        return;
    }
    SetBlending(DrawBlendAlpha, WindowAlpha);
    if (MessageStyle == 0) {
        DrawImage(176, 24, MessageWindowPicture, 1);
    } else {
        DrawImage(176, 176, ItemMessageWindowPicture, 1);
    }
    SetBlending(DrawBlendNone, 0);
    int first = 0;
    int current = 0;
    int revealed = 0;
    if (!GetShownMessageLines(&first, &current, &revealed)) {
        return;
    }
    const int top = MessageStyle == 0 ? 60 : 200;
    const PackedColor white = PackColor(255, 255, 255);
    for (int i = first; i <= current; ++i) {
        const int y = top + 20 * (i - first);
        if (i < current || revealed < 0) {
            DrawTextString(220, y, MessageLines[i], white, 0);
        } else {
            // The partial line is copied because the stored text has no terminator at the reveal
            // point.
            char part[MessageLineSize];
            std::memcpy(part, MessageLines[i], revealed);
            part[revealed] = '\0';
            DrawTextString(220, y, part, white, 0);
        }
    }
    if (MessageStyle == 0) {
        DrawSmallText(560, 410, "    OK BUTTON : FAST FORWARD");
        DrawSmallText(560, 430, "CANCEL BUTTON : SKIP");
    }
}
