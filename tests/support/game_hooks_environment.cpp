// The game's test binaries run with its hooks wired as the program wires them
// at start, so that a test that drives a part of the game without the
// whole-state reset sees the same calls as the game (the HUD after a frozen
// frame, the save screen of a save point). And every test starts from the
// whole-state reset, so that no test sees what the one before it left behind,
// in whatever order the tests run.
#include <gtest/gtest.h>

#include "shell/game_hooks.h"
#include "shell/game_state.h"

namespace {

struct WholeStateResetBeforeEachTest : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
};

const bool GameHooksInstalled = [] {
    InstallGameHooks();
    ::testing::UnitTest::GetInstance()->listeners().Append(new WholeStateResetBeforeEachTest);
    return true;
}();

}  // namespace
