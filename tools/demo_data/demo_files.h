// The demo data set: every file kind is one function that adds its files.
#pragma once

#include <string>
#include <vector>

#include "demo_data/demo_file.h"

void AddBalanceTable(DemoFiles* files);
void AddAreaNames(DemoFiles* files);
// The inventory and pause-menu help texts, in English and Japanese.
void AddMenuHelpTexts(DemoFiles* files);
// The stage messages of the demo stages and the item texts, in English and Japanese.
void AddMessageTexts(DemoFiles* files);
// The staff roll and the closing message of the ending stage.
void AddEndingTexts(DemoFiles* files);
// The arrows of the save and load lists.
void AddSaveScreenPictures(DemoFiles* files);

// The file kinds of the demo set, in the order they are generated.
using DemoFileKind = void (*)(DemoFiles* files);
extern const std::vector<DemoFileKind> DemoFileKinds;

// Folders that are packed into "<folder>.DXA" beside them instead of written loose.
extern const std::vector<std::string> PackedFolders;
// Folders the game expects to exist, even when empty.
extern const std::vector<std::string> EmptyFolders;

// Writes the whole set into outputFolder; 0, or 1 with a message on stderr.
// A test may change the generated files before they are written (edit).
int WriteDemoData(const std::string& outputFolder, void (*edit)(DemoFiles* files) = nullptr);
