#include "shell/message_window.h"

unsigned char MessageWindowOpen = 0;

void UpdateMessageWindow() {
    // placeholder until the message window exists
}

void ClearMessageWindow() {
    // placeholder until the message window exists
    MessageWindowOpen = 0;
}
