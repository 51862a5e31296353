// A player at the title screen for runs that start there: while recording, it
// skips the logo and the intro and picks a new game on a difficulty, or LOAD
// and the first slot of the load screen, by tapping keys as the menus become
// ready, and keeps every key change as a scripted event; while replaying it
// does nothing. It lets go of every key before the game starts, so that the
// route driver takes over from a clean keyboard.
#pragma once

#include <vector>

#include "support/headless_runner.h"

enum class TitleChoice {
    NewGame,         // NEW GAME, then the run's difficulty
    LoadFirstSlot,   // LOAD, then OK on slot 1 of the list
};

void BeginTitleDriver(TitleChoice choice, short difficulty, bool recording);
// Called from HeadlessRun.onFrame in every frame, before the route driver.
void TitleDriverFrame(int frame);
// The key changes made, as scripted events of the frames whose poll sees them.
const std::vector<ScriptedKeyEvent>& TitleDriverEvents();
// The frame in which the choice was confirmed (the game starts or the slot
// loads right after it), -1 before.
int TitleDriverChoiceFrame();
