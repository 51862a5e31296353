#include "shell/main_loop.h"

int WinMain() {
    return 0;
}
