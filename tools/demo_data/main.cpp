// make_demo_data FOLDER: writes the demo data set into FOLDER.
#include <cstdio>

#include "demo_data/demo_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_data OUTPUT_FOLDER\n");
        return 2;
    }
    return WriteDemoData(argv[1]);
}
