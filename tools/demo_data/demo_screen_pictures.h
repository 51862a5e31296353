// The pictures of the message windows, the save list's cursor, the dialog,
// the HUD, the status and upgrade screens and the area map.
#pragma once

#include "demo_data/demo_file.h"

void AddScreenPictures(DemoFiles* files);
