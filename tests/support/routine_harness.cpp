/*
 * Puts one enemy record into a freshly reset game and steps the real frame loop, copying what each
 * frame leaves in the pools. Start comes first: it empties the trace and writes the global stage,
 * camera and player state. HoldKeys then changes the injected keyboard, which RunFrame polls
 * before it runs the frame and appends a snapshot. The free functions prepare the sound state and
 * query a snapshot.
 */
#include "support/routine_harness.h"

#include <cstring>

#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "shell/game_state.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/checkpoints.h"
#include "world/effects.h"
#include "world/game_frame.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/player.h"

// The resets run first because the setup's values are written over what they leave, and the record
// is created once map, camera and player are in place. The result can be null, which RunFrame
// allows for.
Enemy* RoutineHarness::Start(const RoutineSetup& s) {
    ResetGameState();
    BuildSinCosTables();
    // The game reads its balance at boot; routines are timed with the built-in factors.
    SetDefaultBalance();
    // The player of a new game: full hit points, so one hit does not kill him.
    InitNewGame();
    held_.clear();
    trace_.clear();
    CurrentArea = s.area;
    CurrentStageId = s.stageId;
    Difficulty = s.difficulty;
    MapWidth = s.mapWidth;
    MapHeight = s.mapHeight;
    MapScrollsX = 1;
    MapScrollsY = 1;
    // The default row of -1 fails this test and adds no floor; a valid row is filled across every
    // column of the table, whatever mapWidth is.
    if (s.floorRow >= 0 && s.floorRow < MapTableRows) {
        for (int c = 0; c < MapTableColumns; ++c) TerrainMap[s.floorRow][c] = 1;
    }
    // The view stays on the map's top-left corner, so positions read as view positions.
    CameraLocked = 1;
    CameraX = 0.0;
    CameraY = 0.0;
    // The camera limits keep the player inside the map, as a loaded stage's do.
    CameraLimitLeft = CameraLimitTargetLeft = 0.0;
    CameraLimitTop = CameraLimitTargetTop = 0.0;
    // Cells are 32 units wide, so the default 64 by 32 map ends at x 2048 and y 1024.
    CameraLimitRight = CameraLimitTargetRight = s.mapWidth * 32.0;
    CameraLimitBottom = CameraLimitTargetBottom = s.mapHeight * 32.0;
    PlayerX = s.playerX;
    PlayerY = s.playerY;
    FrameCounter = 1;
    record_ = CreateEnemy(s.kindCode, s.param, s.x, s.y, s.angle, -1, -1, 0, s.startOffset);
    EnableInputInjection(true);
    InjectAllKeysUp();
    return record_;
}

void RoutineHarness::HoldKeys(const std::vector<int>& keyCodes) {
    // Old keys go up before new ones go down, so a key in both lists ends pressed.
    for (int code : held_) InjectKey(code, false);
    held_ = keyCodes;
    for (int code : held_) InjectKey(code, true);
}

const RoutineFrame& RoutineHarness::RunFrame() {
    PollInput(1);
    std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
    RunGameFrame();
    RoutineFrame f;
    f.frame = FrameCounter;
    if (record_ != nullptr) {
        f.enemy = *record_;
        // The count is capped so that the loop cannot read past the end of the list.
        const int countA = record_->partCountA < PartListACapacity ? record_->partCountA : PartListACapacity;
        const int countB = record_->partCountB < PartListBCapacity ? record_->partCountB : PartListBCapacity;
        for (int i = 0; i < countA; ++i) {
            const int p = record_->partListA[i];
            if (p >= 0 && p < EnemyPartPoolSize) f.parts.push_back(EnemyPartPool[p]);
        }
        for (int i = 0; i < countB; ++i) {
            const int p = record_->partListB[i];
            if (p >= 0 && p < EnemyPartPoolSize) f.parts.push_back(EnemyPartPool[p]);
        }
    }
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateFree) f.bullets.push_back(b);
    }
    for (const Missile& m : MissilePool) {
        if (m.state != StateFree) f.missiles.push_back(m);
    }
    for (const Effect& e : EffectPool) f.effects += e.state != StateFree ? 1 : 0;
    for (const Item& it : ItemPool) f.items += it.state != StateFree ? 1 : 0;
    for (int i = 0; i < SoundEffectCount; ++i) {
        if (SoundRequestFlags[i] != 0) f.sounds.push_back(i);
    }
    trace_.push_back(f);
    // The snapshot took its number before this step, so the first frame after Start is numbered 1.
    FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
    // The reference points into the vector, so the next RunFrame may invalidate it by
    // reallocating.
    return trace_.back();
}

const EnemyBullet* RoutineHarness::BulletAfter(int f, int slot) const {
    // f is a position in the trace, not a FrameCounter value: frame 1 is entry 0. It must lie
    // between 1 and the number of frames run.
    for (const EnemyBullet& b : trace_[static_cast<size_t>(f - 1)].bullets) {
        if (b.slot == slot) return &b;
    }
    return nullptr;
}

void RoutineHarness::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void TurnSoundsOn() {
    SoundVolume = 100;
    for (int i = 0; i < SoundEffectCount; ++i) {
        SoundEffectHandles[i] = 1;
        SoundCooldowns[i] = 0;
    }
}

bool Sounded(const RoutineFrame& f, int sound) {
    for (int s : f.sounds) {
        if (s == sound) return true;
    }
    return false;
}

int CountBullets(const RoutineFrame& f, int kind) {
    int n = 0;
    for (const EnemyBullet& b : f.bullets) n += b.kind == kind ? 1 : 0;
    return n;
}

int CountNewBullets(const RoutineFrame& f, int kind) {
    int n = 0;
    for (const EnemyBullet& b : f.bullets) n += b.kind == kind && b.age == 1 ? 1 : 0;
    return n;
}
