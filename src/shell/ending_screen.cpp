#include "shell/ending_screen.h"

int ShowEnding() {
    // placeholder until the ending screen exists
    return 1;
}
