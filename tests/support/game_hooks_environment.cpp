// The game's test binaries run with its hooks wired as the program wires them
// at start, so that a test that drives a part of the game without the
// whole-state reset sees the same calls as the game (the HUD after a frozen
// frame, the save screen of a save point).
#include "shell/game_hooks.h"

namespace {

const bool GameHooksInstalled = [] {
    InstallGameHooks();
    return true;
}();

}  // namespace
