// The demo files of the title screen and the menus.
#pragma once

#include <string>

#include "demo_data/demo_file.h"

// The logo, the title screen's layers, its menu rows, arrows and results box.
void AddTitlePictures(DemoFiles* files);

// Writes the option files a fresh player starts from, with the values of
// CONFIG RESET, where the folder holds none yet. 0, or 1 when one could not be written.
int WriteFirstOptionFiles(const std::string& folder);
