#include "shell/save_screens.h"

int RunSaveScreen(unsigned char* saved) {
    // placeholder until the save screen exists: nothing is saved
    if (saved != nullptr) {
        *saved = 0;
    }
    return 1;
}
