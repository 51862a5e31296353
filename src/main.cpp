/*
 * Passes control to WinMain, whose result becomes the exit code.
 */
#include "shell/main_loop.h"

int main() {
    return WinMain();
}
