#include "shell/game_state.h"

#include "state/area_sprites.h"
#include "screens/choice_prompt.h"
#include "screens/hud.h"
#include "state/input.h"
#include "shell/main_loop.h"
#include "screens/message_window.h"
#include "screens/option_menus.h"
#include "state/options.h"
#include "screens/pause_menus.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "saves/result_files.h"
#include "screens/save_screens.h"
#include "saves/save_slots.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "shell/stage_loading.h"
#include "state/stage_sprites.h"
#include "screens/title_screen.h"
#include "world/angles.h"
#include "world/camera.h"
#include "state/difficulty.h"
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
    ResetHud();
    ResetMessageWindow();
    ResetChoicePrompt();
    ResetOptionMenusState();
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
}
