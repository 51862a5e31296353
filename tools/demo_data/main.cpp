// make_demo_data FOLDER: writes the demo data set into FOLDER.
#include <cstdio>

#include "demo_data/demo_files.h"
#include "demo_data/demo_screens_menus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_data OUTPUT_FOLDER\n");
        return 2;
    }
    if (WriteDemoData(argv[1]) != 0) {
        return 1;
    }
    // The demo starts windowed and audible; settings the player changed stay.
    return WriteFirstOptionFiles(argv[1]);
}
