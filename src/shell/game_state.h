// The whole game state back to its program-start values, module by module:
// what a test calls before it starts the game or a part of it.
#pragma once

void ResetGameState();
