// A new game's start and the checkpoint: the copy of the progress taken with
// the player's facing, given back at a restart, and the save points that take
// it and open the save screen.
#pragma once

void InitNewGame();
void RecordCheckpoint();
void RestoreCheckpoint();
// Every frame the player stands at save point n (0-8); alreadyRecorded is 0 in the first.
void ActivateSavePoint(short n, unsigned char alreadyRecorded);

// The save screen that a save point opens on OK; it lives above the world and
// the shell installs it at start. *saved becomes nonzero once a slot was written.
extern int (*RunSaveScreenHook)(unsigned char* saved);
