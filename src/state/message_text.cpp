/*
 * Loads the text of one message into MessageLines and sets up the counters that reveal it.
 * ShowMessageText picks the file and the range of lines from the message number, opens the window,
 * then reads until the range or the text ends. The window counts as open even when the file is
 * absent.
 */
#include "state/message_text.h"

#include <cstring>

#include "platform/platform.h"
#include "state/decimal_text.h"
#include "state/options.h"
#include "state/stage_flow.h"

char MessageLines[MessageLineCount][MessageLineSize];
int MessageTotalChars = 0;
int MessageShownChars = 0;
short RevealTick = 0;
unsigned char MessageWindowOpen = 0;
unsigned char MessageStyle = 0;

namespace {

constexpr int LinesPerItemText = 4;

bool IsIdeographicSpace(const char* line) {
    return static_cast<unsigned char>(line[0]) == 0x81 && static_cast<unsigned char>(line[1]) == 0x40 &&
           line[2] == '\0';
}

}  // namespace

const char* ItemTextFile() {
    return JapaneseText == 1 ? "data/txt/jp/item.txt" : "data/txt/en/item.txt";
}

void ShowMessageText(short n) {
    MessageStyle = 0;
    int first = 0;
    int last = MessageLineCount - 1;
    char path[64];
    if (n >= ItemTextBase) {
        first = LinesPerItemText * (n - ItemTextBase) + 1;
        last = first + LinesPerItemText - 1;
        std::strcpy(path, ItemTextFile());
        MessageStyle = 1;
    } else {
        FormatText(path, sizeof path, "data/txt/%s/stage%03d/msg%02d.txt", JapaneseText == 1 ? "jp" : "en",
                   CurrentStageId, n);
    }
    MessageTotalChars = 0;
    MessageShownChars = 0;
    RevealTick = 0;
    MessageWindowOpen = 1;
    Paused = 0;

    const int file = OpenTextFile(path);
    if (file == 0) {
        return;   // an empty window that closes as any other
    }
    int counted = 0;
    char scratch[MessageLineSize];
    for (int line = 0; line <= last; ++line) {
        // Earlier entries are read into scratch just to move the file on. Blank lines count here,
        // since an entry's place depends on its line number; only a negative result stops the
        // search.
        if (line < first) {
            if (ReadTextLine(file, scratch, MessageLineSize) < 0) {
                break;
            }
            continue;
        }
        // The line that ends the message stays in its entry, uncounted.
        char* entry = MessageLines[counted];
        const int length = ReadTextLine(file, entry, MessageLineSize);
        if (length <= 0 || (MessageStyle == 1 && IsIdeographicSpace(entry))) {
            break;
        }
        ++counted;
        if (counted == MessageLineCount) {
            break;
        }
    }
    // Three lines give 258 whatever their real lengths, so a position divided by 86 gives its
    // line.
    MessageTotalChars = counted * MessageCharsPerLine;
    CloseTextFile(file);
}

// Only the counters and flags are cleared; the bytes in MessageLines stay until ResetMessageWindow
// or another message overwrites them.
void ClearMessageWindow() {
    MessageWindowOpen = 0;
    MessageStyle = 0;
    MessageShownChars = 0;
    MessageTotalChars = 0;
    RevealTick = 0;
}

void ResetMessageWindow() {
    ClearMessageWindow();
    std::memset(MessageLines, 0, sizeof MessageLines);
}
