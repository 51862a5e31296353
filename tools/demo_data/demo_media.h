// The demo pictures, sounds and music: every sprite sheet, font, map chip
// sheet and sky the game loads (plain shapes with outlines and cell numbers
// on the transparent magenta), a short synthesized WAV per sound effect and
// a short Ogg Vorbis loop per music file.
#pragma once

#include "demo_data/demo_file.h"

// Adds every media file that the list does not hold yet.
void AddDemoMedia(DemoFiles* files);

// Writes every media file as a loose file under dataRoot ("dataRoot/data/...").
// 0, or 1 with a message on stderr.
int WriteDemoMedia(const char* dataRoot);

// The pixel size a sheet file is drawn at (its cell grid, or the size chosen
// for a single picture); false for a file that is no sheet of the game.
bool DemoSheetSize(const char* file, int* width, int* height);
