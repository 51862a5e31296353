#include "shell/save_screens.h"

int RunSaveScreen(unsigned char* saved) {
    // placeholder until the save screen exists: nothing is saved
    if (saved != nullptr) {
        *saved = 0;
    }
    return 1;
}

int RunLoadScreen(unsigned char* cancelled) {
    // placeholder until the load screen exists: nothing is loaded
    if (cancelled != nullptr) {
        *cancelled = 1;
    }
    return 1;
}
