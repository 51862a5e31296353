/*
 * Puts the whole program state back to its starting values by calling the reset of one module
 * after another, from the main loop through screens, saves and sprites to the world, and then
 * wires the hooks again. It keeps no state of its own and checks no results. A new module with
 * globals needs its call added before the hooks are installed.
 */
#include "shell/game_state.h"

#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/choice_prompt.h"
#include "screens/option_menus.h"
#include "screens/pause_menus.h"
#include "screens/save_screens.h"
#include "screens/title_screen.h"
#include "shell/game_hooks.h"
#include "shell/main_loop.h"
#include "shell/stage_loading.h"
#include "state/area_map.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "state/stage_scenery.h"
#include "state/stage_sprites.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/player_shots.h"
#include "world/random.h"
#include "world/scene_background.h"
#include "world/shot_broad_phase.h"
#include "world/stage_scripts.h"
#include "world/weapons.h"

// Every module that holds state has its reset here; a layering test checks
// that a module with globals is not left out.
void ResetGameState() {
    ResetMainLoopState();
    ResetStageFlowState();
    ResetPresentationState();
    ResetInputMappingState();
    ResetOptionsState();
    ResetSoundState();
    ResetHudState();
    ResetMessageWindow();
    ResetChoicePrompt();
    ResetOptionMenusState();
    // This one zeroes the title's picture handles without releasing them, so a reset must not come
    // while the title menu is running.
    ResetTitleScreenState();
    ResetPauseMenusState();
    ResetSaveSlots();
    ResetSaveScreens();
    ResetResultFiles();
    ResetProgressState();
    ResetSpriteTables();
    ResetAreaSpritesState();
    ResetStageSpritesState();
    ResetStageLoadingState();
    ResetAreaMapState();
    ResetStageSceneryState();
    ResetMapLayers();
    ResetBackgroundMap();
    ResetAnglesState();
    ResetDifficultyState();
    ResetRandomState();
    ResetPlayerState();
    ResetPlayerAimState();
    ResetCameraState();
    ResetObjectPoolsState();
    ResetEffectPool();
    ResetItemPool();
    ResetPlayerShots();
    ResetShotBroadPhase();
    ResetSceneBackgroundState();
    ResetWeaponState();
    ResetStageScriptsState();
    // Stays last, so that no module reset can run after the hooks are set and clear them. Through
    // them the lower layers reach the HUD, the save screen and the handling of a closed window.
    InstallGameHooks();
}
