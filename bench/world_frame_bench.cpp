// Times one game frame with every pool filled to its capacity, the player's
// shots included; enemies and parts of kinds 0-29 go through the real
// behaviour dispatch and update sequence (most of their routines are
// placeholders for now), and bullets and missiles, of kinds without a routine,
// only draw:
//   BM_GameFrameUpdateOnly  RunGameFrame with every picture handle empty, so the
//                           draws return at once: the update and culling work;
//   BM_FrozenSceneDraw      DrawFrozenScene and the composition of its draws;
//   BM_GameFrame            RunGameFrame with the pictures, composed: update and draw;
//   BM_WholeFrame           RunGameFrame and PresentFrame without its wait: the
//                           frame as the player gets it, stretched and on the window;
//   BM_WholeFrameWorstOf600 600 whole frames, reporting the slowest;
//   BM_HeavyWalkersUpdateOnly  the update-only frame with as many missile and
//                           beam walkers as the part pool holds, walking and attacking;
//   BM_MissilesAndRidingPartsUpdateOnly  the update-only frame with the missile
//                           pool full of common missiles in flight and the parts
//                           all followers, jet flames and dash glows;
//   BM_CommonBulletsUpdateOnly  the update-only frame with the enemy bullet pool
//                           full of the common bullet kinds in flight: shots,
//                           shells, blasts, debris, and beams with their segments;
//   BM_Stage6BossesUpdateOnly  the update-only frame on stage 6 (INSANE) with as
//                           many stage 6 bosses and enemy hatches as the part pool
//                           holds, all Active, and the rest of the enemy pool
//                           hop bombs and troopers;
//   BM_MapFurnitureUpdateOnly  the update-only frame with the enemy pool full of
//                           map furniture at work: breakable blocks, moving
//                           platforms shuttling between turn cells, key gates,
//                           save points with their glows and hints, message
//                           terminals and key terminals with their hints;
//   BM_TroopersUpdateOnly   the update-only frame with the enemy pool full of the
//                           five common troopers on a floor, walking, turning,
//                           aiming, firing, striking, dashing and throwing;
//   BM_MovingWallsUpdateOnly  the update-only frame with as many shuttle and
//                           crusher walls as the solid list holds, in view,
//                           shuttling, slamming and backing off;
//   BM_Stage10BossUpdateOnly  the update-only frame with N stage 10 bosses over
//                           their floor slabs, every piece acting, and the enemy
//                           bullets they fire;
//   BM_GunFlyersUpdateOnly  the update-only frame with the enemy pool full of gun
//                           flyers of the three sizes, flying after the player and
//                           firing;
//   BM_Area4SetPiecesUpdateOnly  the update-only frame on stage 302 with the enemy
//                           pool full of laser spinners, wall switches and electric
//                           barriers at work, the beams filling the bullet pool;
//   BM_Stage317AirshipsUpdateOnly  the update-only frame on stage 317 with the enemy
//                           pool full of airships with their propellers, flying,
//                           and their convoy spawners;
//   BM_Area2BossesUpdateOnly  the update-only frame with as many stage 111
//                           walkers (argument 111) or stage 115 flying saws
//                           (argument 115) as the part pool holds, all attacking;
//   BM_Area3KindsUpdateOnly the update-only frame on stage 202 with the enemy pool
//                           full of area 3 kinds at work: erupting volcano vents,
//                           swoop flyers steering and firing, leaping mines
//                           bursting into shrapnel, and the bobbing water line;
//   BM_Area5KindsUpdateOnly  the update-only frame with the enemy pool full of the
//                           area 5 kinds: waterfall columns, strips, crumbling
//                           blocks, bubble vents, bubbles, slime spawners and slimes;
//   BM_Stage120MachinesUpdateOnly  the update-only frame on stage 120 with as many
//                           flying machines as the part pool holds, spread over
//                           their one pass, and the gemini firing its railgun;
//   BM_FinalBaseUpdateOnly  the update-only frame on stage 525 with as many route
//                           platforms as the solid list holds, travelling round a
//                           loop of turn cells, and (argument 1) on stage 526 with
//                           the ending's controller, shrine, flashes, smoke and noise;
//   BM_Area6KindsUpdateOnly  the update-only frame with the enemy pool full of the
//                           area 6 kinds: hatches letting troopers and carriers
//                           out, pod carriers, spread troopers, popup turrets,
//                           fan walkers on the ceiling and hidden wall guns, firing;
//   BM_Stage307BossUpdateOnly  the update-only frame on stage 307 with N walker bosses
//                           and their 28 parts each, attacking, and the bullet pool
//                           full of their shells, grenades, trails, blasts and shots.
//   BM_FinalBaseFightUpdateOnly  stage 523 (INSANE): the 32 ring turrets firing, wall guns filling the part pool, the bullet pool full.
//   BM_Stage315FortressUpdateOnly  the update-only frame on stage 315 (INSANE) with as
//                           many flying fortresses as the part pool holds, each at an
//                           attack, wall blocks, homing missiles and shells.
//   BM_Stage320BossUpdateOnly  the update-only frame on stage 520 (INSANE) with as
//                           many raider bosses as the part pool holds, charging,
//                           hovering with their guns bursting and firing their
//                           ring volleys and orbs, the blasts filling the bullet pool.
//   BM_Stage213BossesUpdateOnly  the update-only frame on stage 213 (INSANE) with
//                           as many hovering machines as the part pool holds,
//                           their volleys, cannons and hatches due: seeker shots
//                           with their trails, chain arms spraying, fans, hop bombs.
//   BM_Stage207SerpentsUpdateOnly  the update-only frame on stage 207 with as many
//                           serpents as the part pool holds, leaping and rising,
//                           spitting, throwing firebombs and splashing, and the
//                           bullet pool full of their fires and flame pillars.
//   BM_ElevatorPodsUpdateOnly  the update-only frame on stage 508 (INSANE) with the
//                           elevator and the rest of the enemy pool wall pods of every
//                           kind and variant, open and attacking, and the bullet and
//                           missile pools full of their shots and homing missiles.
//   BM_Stage417FightUpdateOnly  the update-only frame on stage 417 with as many sea
//                           serpents as the part pool holds, fanning, throwing
//                           bubbles and firing torpedoes, the missile pool full.
//   BM_Stage523SecondBossUpdateOnly  stage 523 (INSANE): as many second bosses as the part pool holds, volleys, bursts and beams, the bullet pool full of shots and orbs.
//   BM_Stage528FightUpdateOnly  stage 528 (INSANE): as many gun platforms as the part pool holds, each weapon group at work, the bullet pool full of firebombs, ground fires and flame pillars.
// Each reports its share of the 17 ms frame. Run with "--frames N" instead to
// run N game frames and exit, or "--update-frames N" for N frames without
// pictures (for callgrind's instruction counts, see README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bench_pictures.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "screens/hud.h"
#include "shell/game_hooks.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/enemy_helpers.h"
#include "world/game_frame.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/missiles.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"

namespace {

int Pictures[8];

bool StartPlatform() {
    // Picture 6 is a whole view (896 x 504), the rest are squares.
    static const int widths[8] = {32, 48, 64, 24, 16, 64, 896, 32};
    static const int heights[8] = {32, 48, 64, 24, 16, 64, 504, 32};
    return StartBenchPlatform(widths, heights, 8, Pictures);
}

void FillPictureTables(bool withPictures) {
    auto pick = [withPictures](int i) { return withPictures ? Pictures[i] : 0; };
    for (auto& row : EnemySprites)
        for (int& h : row) h = pick(1);
    for (auto& row : PartSprites)
        for (int& h : row) h = pick(3);
    for (auto& row : MissileSprites)
        for (int& h : row) h = pick(0);
    for (auto& row : BulletSprites)
        for (int& h : row) h = pick(4);
    for (auto& row : EffectSprites)
        for (int& h : row) h = pick(2);
    for (auto& row : ItemSprites)
        for (int& h : row) h = pick(0);
    for (int k = 0; k < 3; ++k)
        for (int& h : ParallaxTileSheets[k]) h = pick(5);
    for (auto& kind : PlayerShotSprites)
        for (auto& sheet : kind)
            for (int& h : sheet) h = pick(4);
    for (int& h : BackdropChipSheet) h = pick(7);
    for (int& h : TerrainChipSheet) h = pick(7);
    SkyImage = pick(6);
}

// Positions spread over the view; each record drifts by at most half a pixel per frame.
void PlaceRecords() {
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    auto py = [](int i) { return 30.0 + (i * 53) % 390; };
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        e.x = px(i);
        e.y = py(i);
        for (int l = 0; l < 2; ++l) {
            EnemyPart& p = EnemyPartPool[2 * i + l];
            p.x = e.x + 10 * l;
            p.y = e.y - 8;
        }
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        EnemyBulletPool[i].x = px(i + 7);
        EnemyBulletPool[i].y = py(i + 7);
    }
    for (int i = 0; i < MissilePoolSize; ++i) {
        MissilePool[i].x = px(i + 11);
        MissilePool[i].y = py(i + 11);
    }
    for (int i = 0; i < EffectPoolSize; ++i) {
        EffectPool[i].x = px(i + 13);
        EffectPool[i].y = py(i + 13);
    }
    for (int i = 0; i < ItemPoolSize; ++i) {
        ItemPool[i].x = px(i + 17);
        ItemPool[i].y = py(i + 17);
    }
    for (int i = 0; i < PlayerShotSlotCount; ++i) {
        PlayerShots[i].x = px(i + 19);
        PlayerShots[i].y = py(i + 19);
    }
}

void FillWorld() {
    // The frozen scene ends with the HUD, drawn through the hook the game installs at start.
    InstallGameHooks();
    BuildSinCosTables();
    ResetObjectPoolsState();
    ResetStageObjects();
    HudHiddenFlag = 0;
    MapWidth = 28;
    MapHeight = 14;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) {
            MapChipLayers[0][r][c] = (r * 7 + c) % 200;
            MapChipLayers[1][r][c] = r > 10 ? 3 : -1;
            TerrainMap[r][c] = r > 10 ? 1 : 0;
        }
    LoadedSkyPicture = 11;
    BackgroundMapWidth = 16;
    BackgroundMapHeight = 8;
    BackgroundWrapX = 1;
    BackgroundWrapY = 1;
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 16; ++c) BackgroundMapLayers[k][r][c] = (r + c) % 4;
    CameraLimitLeft = CameraLimitTargetLeft = 0;
    CameraLimitRight = CameraLimitTargetRight = 896;
    CameraLimitTop = CameraLimitTargetTop = 0;
    CameraLimitBottom = CameraLimitTargetBottom = 448;
    PlayerX = 448;
    PlayerY = 224;
    CameraLeadX = 448;
    CameraLeadY = 224;
    FrameCounter = 100;

    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        e.slot = static_cast<short>(i);
        ClearEnemy(&e);
        e.state = StateActive;
        e.kind = i % 30;
        e.radius = 32;
        e.velocityX = (i % 3 - 1) * 0.5;
        e.brightness = 255;
        for (int l = 0; l < 2; ++l) {
            EnemyPart& p = EnemyPartPool[2 * i + l];
            p.state = StateActive;
            p.owner = i;
            p.visible = 1;
            p.kind = i % 30;
            p.radius = 32;
        }
        e.partListA[0] = static_cast<short>(2 * i);
        e.partListB[0] = static_cast<short>(2 * i + 1);
        e.partCountA = 1;
        e.partCountB = 1;
    }
    for (int b = 0; b < EnemyBandCount; ++b) EnemyEndMarks[b] = EnemyBandEnd[b];
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        EnemyBullet& b = EnemyBulletPool[i];
        b.state = StateActive;
        b.kind = 20 + i % 6;   // stage kinds, which have no routine here: the pool stays full
        b.radius = 16;
        b.muzzleFrame = 4;
        b.velocityY = (i % 3 - 1) * 0.5;
    }
    EnemyBulletEndMarks[0] = 128;
    EnemyBulletEndMarks[1] = 256;
    for (int i = 0; i < MissilePoolSize; ++i) {
        Missile& m = MissilePool[i];
        m.state = StateActive;
        m.kind = i % 2 == 0 ? 4 : 7;   // kinds without a routine: the pool stays full
        m.radius = 32;
        m.velocityX = (i % 3 - 1) * 0.5;
    }
    MissileEndMark = MissilePoolSize;
    for (int i = 0; i < EffectPoolSize; ++i) {
        Effect& fx = EffectPool[i];
        fx.state = StateActive;
        fx.kind = i % 36;
        fx.frame = static_cast<short>(i % 24);
        fx.scale = 1.0;
        fx.drawRadius = 60;
        fx.blendMode = static_cast<short>(i % 3);
        fx.blendAmount = 200;
    }
    for (int b = 0; b < EffectBandCount; ++b) EffectEndMarks[b] = EffectBandEnd[b];
    for (int i = 0; i < ItemPoolSize; ++i) {
        Item& it = ItemPool[i];
        it.state = StateActive;
        it.kind = i % 20;
        it.scalePercent = 100;
        it.halfWidth = it.halfHeight = 24;
    }
    ItemEndMark = ItemPoolSize;
    // Every player shot slot busy with a kind that has no routine: it only draws.
    for (int i = 0; i < PlayerShotSlotCount; ++i) {
        PlayerShot& shot = PlayerShots[i];
        ClearPlayerShot(i);
        shot.state = 2;
        shot.kind = ShotUnused10;
        shot.muzzleClear = 1;
        shot.cullMargin = -1;
        shot.drawRadius = 40;
        shot.frame = static_cast<short>(i % 7);
        shot.flashFrame = -1;
        shot.scalePercent = 100;
        shot.drawAngle = static_cast<short>(i * 37 % 1024);
        shot.blendMode = static_cast<short>(i % 3);
        shot.blendAmount = 200;
    }
    for (int g = 0; g < PlayerShotGroupCount; ++g) {
        PlayerShotEndMarks[g] = static_cast<short>(g == 0 ? 1 : (g == 1 ? 97 : PlayerShotSlotCount));
    }
    PlaceRecords();
}

void ReportShare(benchmark::State& state) {
    state.counters["of_17ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.017,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Stops a case whose scene lacks what it is there to time, so that a broken
// setup reports an error instead of a fast, empty frame.
bool RequireScene(benchmark::State& state, bool ok, const char* missing) {
    if (!ok) state.SkipWithError(missing);
    return ok;
}

// The timed frames, with the world built again (untimed) every 64 frames.
template <typename F, typename Rebuild>
void RunFramesRebuilt(benchmark::State& state, F frame, Rebuild rebuild) {
    int n = 0;
    for (auto _ : state) {
        frame();
        if (++n % 64 == 0) {
            state.PauseTiming();
            rebuild();
            state.ResumeTiming();
        }
    }
    ReportShare(state);
}

// Every 64 frames the records go back to their places, so they stay in view.
template <typename F>
void RunFrames(benchmark::State& state, F frame) {
    RunFramesRebuilt(state, frame, PlaceRecords);
}

// Reading one pixel back carries out every queued draw.
void Compose() {
    std::uint32_t pixel = 0;
    ReadTargetPixels(ViewTarget, 0, 0, 1, 1, &pixel);
    benchmark::DoNotOptimize(pixel);
}

// A game frame as the loop runs it, the view shown and cleared for the next, without the wait.
void WholeFrame() {
    RunGameFrame();
    PresentFrame();
}

void StartWholeFrames() {
    ScreenMode = 3;
    FramePeriodMs = 0;
    ViewReady = 1;
    SetRenderTarget(ViewTarget);
}

void BM_GameFrameUpdateOnly(benchmark::State& state) {
    FillWorld();
    FillPictureTables(false);
    RunFrames(state, [] { RunGameFrame(); });
}

void BM_FrozenSceneDraw(benchmark::State& state) {
    FillWorld();
    FillPictureTables(true);
    RunFrames(state, [] {
        DrawFrozenScene();
        Compose();
    });
}

void BM_GameFrame(benchmark::State& state) {
    SetDrawThreads(static_cast<int>(state.range(0)));
    FillWorld();
    FillPictureTables(true);
    RunFrames(state, [] {
        RunGameFrame();
        Compose();
    });
    SetDrawThreads(0);
}

void BM_WholeFrame(benchmark::State& state) {
    SetDrawThreads(static_cast<int>(state.range(0)));
    FillWorld();
    FillPictureTables(true);
    StartWholeFrames();
    RunFrames(state, WholeFrame);
    SetDrawThreads(0);
}

void BM_WholeFrameWorstOf600(benchmark::State& state) {
    FillWorld();
    FillPictureTables(true);
    StartWholeFrames();
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        worst = 0;
        total = 0;
        for (int i = 0; i < 600; ++i) {
            if (i % 64 == 63) PlaceRecords();
            const auto start = std::chrono::steady_clock::now();
            WholeFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_of_17ms_frame"] = worst / 17.0;
    state.counters["mean_ms"] = total / 600;
}

// A stage's own enemies in the world above: its objects cleared, the stage,
// area and difficulty set, the built-in balance factors, and a player who
// cannot be hurt.
void StartScene(short stage, short area, short difficulty) {
    FillWorld();
    ResetObjectPoolsState();
    CurrentStageId = stage;
    CurrentArea = area;
    Difficulty = difficulty;
    SetDefaultBalance();   // the routines' waits, as in a game without a balance file
    PlayerInvulnerableTimer = 30000;
}

// The frame in which the created enemies run their setup.
void RunSetupFrame() {
    RunGameFrame();
    PlayerInvulnerableTimer = 30000;
}

// The update-only frames of a scene: fill builds it, count sets the counters
// from the first build, and every 64 frames the world is built again. The
// stage, area and difficulty are put back afterwards.
template <typename Fill, typename Count>
void RunScene(benchmark::State& state, Fill fill, Count count) {
    const short stage = CurrentStageId, area = CurrentArea, difficulty = Difficulty;
    FillPictureTables(false);
    fill();
    count();
    RunFramesRebuilt(state, RunGameFrame, fill);
    CurrentStageId = stage;
    CurrentArea = area;
    Difficulty = difficulty;
}

// The missile pool full of the common missiles in flight (homing, falling,
// shrapnel and curving, set up by their routines) and every enemy's two parts
// followers, jet flames and dash glows on rising and sliding owners; the rest
// of the world as above. Every 32 frames the missiles are launched again,
// since bombs land and missiles burst.
void LaunchMissiles() {
    static const int kinds[] = {0, 1, 2, 3, 5};
    ResetMissilePool();
    for (int i = 0; i < MissilePoolSize; ++i) {
        CreateMissile(kinds[i % 5], 0, 40.0 + (i * 37) % 816, 30.0 + (i * 53) % 300, (i * 149) % 1024);
    }
    PlayerInvulnerableTimer = 30000;
    UpdateMissiles();   // their setup
}

void FillMissilesAndRidingParts() {
    FillWorld();
    static const short partKinds[] = {1, 14, 15};
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        e.airborne = static_cast<unsigned char>(i % 2);
        e.velocityY = -3.0;
        e.dashing = static_cast<unsigned char>(i % 4 == 0);
        for (int l = 0; l < 2; ++l) {
            EnemyPart& p = EnemyPartPool[2 * i + l];
            p.kind = partKinds[(2 * i + l) % 3];
            p.state = StateNew;
            p.frame = 100;   // the scale of flames and glows
        }
    }
    LaunchMissiles();
}

void BM_MissilesAndRidingPartsUpdateOnly(benchmark::State& state) {
    FillMissilesAndRidingParts();
    FillPictureTables(false);
    int n = 0;
    for (auto _ : state) {
        RunGameFrame();
        if (++n % 32 == 0) {
            state.PauseTiming();
            PlaceRecords();
            LaunchMissiles();
            state.ResumeTiming();
        }
    }
    ReportShare(state);
}

// The enemy bullet pool full of the common kinds as their firers fire them:
// sixteen beams held by parts that nothing moves (part kind 4), whose segments
// take the slots left over, then shots, accelerating shots and rockets,
// grenades, arc shells, lobbed bombs, blasts and smoke and fire debris; the
// rest of the world as above. Every 32 frames they are fired again, since
// shells land and blasts and debris burn out.
void FireCommonBullets() {
    ResetEnemyBulletPool();
    for (int i = 0; i < 16; ++i) {
        EnemyPart& p = EnemyPartPool[2 * i + 1];
        p.kind = 4;
        p.state = StateActive;
        p.phase = 40;
        p.aimAngle = (i * 64) % 1024;
        EnemyBullet* beam = FireEnemyBullet(i % 2 == 0 ? 9 : 13, 1, 1, 0, 0, p.x, p.y, 0, 0, -1, 0);
        LinkBulletToPart(beam, &p, 24, 0, 0, 0);
    }
    static const int kinds[] = {0, 1, 3, 4, 5, 6, 7, 10, 11, 12, 2, 19, 14, 15};
    constexpr int kindCount = sizeof kinds / sizeof kinds[0];
    for (int i = 0; i < 150; ++i) {
        const int kind = kinds[i % kindCount];
        const short param = kind == 14 ? 111 : (kind == 15 ? 21 : 0);
        const double gravity = kind == 6 || kind == 11 ? 0.1 : 0.0;
        FireEnemyBullet(kind, static_cast<short>(i % 2), 1, 0, param, 40.0 + (i * 37) % 816, 30.0 + (i * 53) % 300,
                        2.0, (i * 149) % 1024, -1, gravity);
    }
    PlayerInvulnerableTimer = 30000;
}

void BM_CommonBulletsUpdateOnly(benchmark::State& state) {
    FillWorld();
    FireCommonBullets();
    FillPictureTables(false);
    int n = 0;
    for (auto _ : state) {
        RunGameFrame();
        if (++n % 32 == 0) {
            state.PauseTiming();
            PlaceRecords();
            FireCommonBullets();
            state.ResumeTiming();
        }
    }
    ReportShare(state);
}

// Stage 6 on INSANE: the enemy pool holds stage 6 bosses (six pieces each) in
// band 1 and enemy hatches (three parts each) in bands 0 and 3 until the part
// pool is full, the rest hop bombs and troopers; all set up by their routines
// and Active. The bosses fly after the player and every piece and hatch
// attacks within the timed frames; the player cannot be hurt. Every 64
// frames the world is built again, since bullets and bombs pile up.
void FillStage6Bosses() {
    StartScene(6, 1, 3);
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    auto py = [](int i) { return 30.0 + (i * 53) % 390; };
    int parts = 0;
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1] && parts + 6 <= EnemyPartPoolSize; ++i, parts += 6) {
        CreateEnemy(30 + 64, 0, px(i), 40 + (i * 13) % 120, 0, -1, -1, 0, 0);
    }
    for (int band : {0, 3}) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            if (parts + 3 <= EnemyPartPoolSize) {
                CreateEnemy(31 + 64 * band, 0, px(i), py(i), 0, -1, -1, 0, 0);
                parts += 3;
            } else {
                CreateEnemy((i % 2 == 0 ? 5 : 0) + 64 * band, 0, px(i), py(i), 0, -1, -1, 0, 0);
            }
        }
    }
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) {
        CreateEnemy((i % 2 == 0 ? 5 : 0) + 128, 0, px(i), py(i), 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    // Every attack falls due within the timed frames: the pieces' and the
    // hatches' timers start up to 47 frames short of their intervals.
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive || p.kind != 30) continue;
        const int due = p.frame >= 10 ? p.work2 : p.frame >= 6 ? BalanceFrames(320, 2) : BalanceFrames(960, 2);
        p.timer = due - i % 48;
    }
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == 31) e.age = e.timer3 - e.slot % 48;
    }
}

void BM_Stage6BossesUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage6Bosses, [&] {
        int live = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive ? 1 : 0;
        state.counters["active_enemies"] = live;
    });
}

// The map furniture: as many solid fixtures as the solid list holds (blocks,
// platforms and gates), the rest of the pool save points, message terminals
// and key terminals, each with its parts. The platforms shuttle along rows 1-3
// between turn cells in columns 2 and 25, above the player.
void FillMapFurniture() {
    StartScene(5, 1, 1);
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c < MapWidth; ++c) {
            DoorMarkerMap[r][c] = 1;
            EventMap[r][c] = EventSavePointBase + c % 9;
        }
    }
    for (int r = 1; r <= 3; ++r) {
        SpawnDirectionMap[r][2] = 0;
        SpawnDirectionMap[r][25] = 8;
    }
    constexpr int Blocks = 200, Platforms = 150, Gates = 98, SavePoints = 250, Signs = 163;
    int n = 0;
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int slot = EnemyBandStart[band]; slot < EnemyBandEnd[band]; ++slot, ++n) {
            double x = 40.0 + (n * 37) % 816;
            double y = 30.0 + (n * 53) % 320;
            int kind = 12, param = 12, angle = 0;
            if (n < Blocks) {
                kind = 13;
                param = n % 11;
            } else if (n < Blocks + Platforms) {
                kind = 14;
                param = n % 4;
                x = 3 * 32 + 16 + (n * 29) % (21 * 32);
                y = (1 + n % 3) * 32 + 16;
                angle = n % 2 == 0 ? 0 : 512;
            } else if (n < Blocks + Platforms + Gates) {
                param = 48 + n % 3;
                y = 5 * 32 + 16 + (n % 3) * 32;
            } else if (n < Blocks + Platforms + Gates + SavePoints) {
                param = 61;
            } else if (n < Blocks + Platforms + Gates + SavePoints + Signs) {
                kind = 15;
                param = 1;
            }
            CreateEnemy(kind + 64 * band, static_cast<short>(param), x, y, angle, MapCellOf(x), MapCellOf(y), 0, 0);
        }
    }
    RunSetupFrame();
}

void BM_MapFurnitureUpdateOnly(benchmark::State& state) {
    RunScene(state, FillMapFurniture, [&] {
        int live = 0, parts = 0, solid = 0;
        for (const Enemy& e : EnemyPool) {
            live += e.state == StateActive ? 1 : 0;
            solid += e.state == StateActive && e.solidType != SolidNone ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state != StateFree ? 1 : 0;
        state.counters["active_enemies"] = live;
        state.counters["solid"] = solid;
        state.counters["parts"] = parts;
    });
}

// Stage 1 on INSANE, the opening's battlefield: trucks driving, walkers with
// their legs and cannons, and cyborgs in band 1, cyborgs in band 2, VTOLs
// hovering and shelling, and soldiers running in bands 0 and 3, the rest of
// band 3 shells in flight; all set up by their routines and Active. The
// cannons sweep, the VTOLs shell and the cyborgs fire within the timed frames;
// the player's input is held and he cannot be hurt. Every 64 frames the world
// is built again.
void FillStage1Battlefield() {
    StartScene(1, 1, 3);
    ScriptedInputMode = 2;
    constexpr double floorY = 11 * 32.0;
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    for (int i = 0; i < EnemyBandEnd[0]; ++i) CreateEnemy(33, static_cast<short>(i % 4), px(i), floorY - 16, i % 6, -1, -1, 0, 0);
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1]; ++i) {
        const int n = i - EnemyBandStart[1];
        if (n < 8) CreateEnemy(31 + 64, 0, px(i), floorY - 64, 0, -1, -1, 0, 0);
        else if (n < 16) CreateEnemy(34 + 64, static_cast<short>(n % 2), px(i), floorY - 128, 0, -1, -1, 0, 0);
        else CreateEnemy(36 + 64, static_cast<short>(n % 3), px(i), floorY - 32, 0, -1, -1, 0, 0);
    }
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) CreateEnemy(36 + 128, static_cast<short>(i % 3), px(i), floorY - 32, 0, -1, -1, 0, 0);
    for (int i = EnemyBandStart[3]; i < EnemyBandEnd[3]; ++i) {
        const int n = i - EnemyBandStart[3];
        if (n < 8) CreateEnemy(30 + 192, 0, px(i), 120, 0, -1, -1, 0, 0);
        else if (n < 300) CreateEnemy(33 + 192, static_cast<short>(n % 4), px(i), floorY - 16, n % 6, -1, -1, 0, 0);
        else CreateEnemy(35 + 192, 1, px(i), 60 + (i * 53) % 200, (i * 97) % 1024, -1, -1, 0, 0);
    }
    RunSetupFrame();
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        if (e.kind == 31) {
            e.phase = 4;   // driving
            e.x = px(e.slot);
            e.y = floorY - 64;
        }
        if (e.kind == 30) {
            e.phase = 1;   // hovering over the field
            e.work0 = e.y;
            e.speed = 0;
        }
    }
}

void BM_Stage1BattlefieldUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage1Battlefield, [&] {
        int live = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive ? 1 : 0;
        state.counters["active_enemies"] = live;
    });
    ScriptedInputMode = 0;
}

// Area 1 on INSANE: the walkers of the area on the floor around the player:
// beam walkers (seven parts each) in band 1, rifle and gatling walkers (four
// parts each) in bands 1 to 3 until the part pool is full, the rest hop bombs
// and troopers; all set up by their routines and Active. They walk to their
// places and every gun and beam cannon fires within the timed frames; the
// player cannot be hurt. Every 64 frames the world is built again.
void FillArea1Walkers() {
    StartScene(11, 1, 3);
    constexpr double floorY = 11 * 32.0;
    PlayerY = floorY - 32;
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    int parts = 0;
    for (int band = 1; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            const int n = i - EnemyBandStart[band];
            if (band == 1 && n < 60 && parts + 7 <= EnemyPartPoolSize) {
                CreateEnemy(20 + 64 * band, 0, px(i), floorY - 144, 0, -1, -1, 0, 0);
                parts += 7;
            } else if (parts + 4 <= EnemyPartPoolSize) {
                CreateEnemy((n % 2 == 0 ? 18 : 19) + 64 * band, 0, px(i), floorY - 44, 0, -1, -1, 0, 0);
                parts += 4;
            } else {
                CreateEnemy((i % 2 == 0 ? 5 : 0) + 64 * band, 0, px(i), floorY - 24, 0, -1, -1, 0, 0);
            }
        }
    }
    for (int i = EnemyBandStart[0]; i < EnemyBandEnd[0]; ++i) {
        CreateEnemy(i % 2 == 0 ? 5 : 0, 0, px(i), floorY - 24, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    // Every gun falls due within the timed frames: up to 47 frames short.
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive) continue;
        if ((p.kind == 18 && p.frame == 8) || (p.kind == 19 && p.frame >= 8)) {
            p.timer = BalanceFrames(p.kind == 18 ? 72 : 96, 0) - i % 48;
        } else if (p.kind == 20 && p.frame == 3) {
            p.timer = BalanceFrames(56, 0) - i % 48;
        }
    }
}

void BM_Area1WalkersUpdateOnly(benchmark::State& state) {
    RunScene(state, FillArea1Walkers, [&] {
        int live = 0, walkers = 0;
        for (const Enemy& e : EnemyPool) {
            live += e.state == StateActive ? 1 : 0;
            walkers += e.state == StateActive && e.kind >= 18 && e.kind <= 20 ? 1 : 0;
        }
        state.counters["active_enemies"] = live;
        state.counters["walkers"] = walkers;
    });
}

// Area 1 on INSANE: missile crawlers (thirteen parts each: two four-piece leg
// sides and the bay) in band 1 under a ceiling, pod carriers (six pods each)
// in band 2 until the part pool is full; all set up by their routines and
// Active. The crawlers walk the ceiling beside the player, and every bay and
// every carrier's pods attack within the timed frames; the player cannot be
// hurt. Every 64 frames the world is built again.
void FillCrawlersAndCarriers() {
    StartScene(16, 1, 3);
    for (int c = 0; c < MapWidth; ++c) TerrainMap[0][c] = 1;   // the crawlers' ceiling, y 32
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    constexpr int CrawlerParts = 13, PodParts = 6;
    int parts = 0;
    for (int i = EnemyBandStart[1]; i < EnemyBandEnd[1] && parts + CrawlerParts <= EnemyPartPoolSize / 2; ++i) {
        CreateEnemy(23 + 64, 0, px(i), 60 + (i * 13) % 100, 0, -1, -1, 0, 0);
        parts += CrawlerParts;
    }
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2] && parts + PodParts <= EnemyPartPoolSize; ++i) {
        CreateEnemy(17 + 128, 0, px(i), 150 + (i * 53) % 110, 0, -1, -1, 0, 0);
        parts += PodParts;
    }
    RunSetupFrame();
    // Every attack falls due within the timed frames: the bays' timers and the
    // carriers' active frames start up to 47 frames short of their intervals.
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive || p.kind != 23 || p.frame != 6) continue;
        p.timer = BalanceFrames(p.ownerSlot % 5 == 4 ? 72 : 96, 0) - i % 48;
    }
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive && e.kind == 17) e.activeAge = BalanceFrames(96, 0) - e.slot % 48;
    }
}

void BM_Area1CrawlersCarriersUpdateOnly(benchmark::State& state) {
    RunScene(state, FillCrawlersAndCarriers, [&] {
        int crawlers = 0, carriers = 0, parts = 0;
        for (const Enemy& e : EnemyPool) {
            crawlers += e.state == StateActive && e.kind == 23 ? 1 : 0;
            carriers += e.state == StateActive && e.kind == 17 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state != StateFree ? 1 : 0;
        state.counters["crawlers"] = crawlers;
        state.counters["carriers"] = carriers;
        state.counters["parts"] = parts;
    });
}

// Areas 1 and 6 on INSANE: mech walkers (fourteen parts each) on the floor
// in bands 1 to 3 until the part pool is full, the rest troopers, plus the
// area bullets in flight: area 1 straight shots, and in area 6 the
// stop-and-aim shots. All set up by their routines and Active; every gun
// falls due within the timed frames and the player cannot be hurt. Every 64
// frames the world is built again.
void FillMechWalkers(short area) {
    StartScene(area == 1 ? 18 : 501, area, 3);
    constexpr double floorY = 11 * 32.0;
    PlayerY = floorY - 32;
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    int parts = 0;
    for (int band = 1; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            if (parts + 14 <= EnemyPartPoolSize) {
                CreateEnemy(16 + 64 * band, 0, px(i), floorY - 144, 0, -1, -1, 0, 0);
                parts += 14;
            } else {
                CreateEnemy(0 + 64 * band, 0, px(i), floorY - 24, 0, -1, -1, 0, 0);
            }
        }
    }
    const int bulletKind = area == 1 ? 16 : 17;
    for (int i = 0; i < EnemyBulletPoolSize / 2; ++i) {
        FireEnemyBullet(bulletKind, static_cast<short>(i % 2), 1, 0, static_cast<short>(i % 5), 40.0 + (i * 37) % 816,
                        30.0 + (i * 53) % 300, 3.2, (i * 149) % 1024, -1, 0);
    }
    RunSetupFrame();
    // Every gun falls due within the timed frames: up to 47 frames short.
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state == StateActive && p.kind == 16 && p.frame == 7)
            p.timer = BalanceFrames(area == 1 ? 128 : 96, 0) - i % 48;
    }
}

void BM_MechWalkersUpdateOnly(benchmark::State& state) {
    const short which = static_cast<short>(state.range(0));
    RunScene(state, [which] { FillMechWalkers(which); }, [&] {
        int live = 0, walkers = 0, bullets = 0;
        for (const Enemy& e : EnemyPool) {
            live += e.state == StateActive ? 1 : 0;
            walkers += e.state == StateActive && e.kind == 16 ? 1 : 0;
        }
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state == StateActive ? 1 : 0;
        state.counters["active_enemies"] = live;
        state.counters["mech_walkers"] = walkers;
        state.counters["bullets"] = bullets;
    });
}

// The enemy pool full of troopers of the five kinds in every band, set up by
// their routines on the floor of the base world (HARD, where light troopers
// stay light troopers), with their attack counts spread so that every kind
// turns, aims, fires, strikes, dashes and throws within the timed frames; the
// player cannot be hurt. Every 64 frames the world is built again.
void FillTroopers() {
    FillWorld();
    ResetObjectPoolsState();
    CurrentStageId = 13;
    CurrentArea = 1;
    Difficulty = 2;
    SetDefaultBalance();
    PlayerInvulnerableTimer = 30000;
    static const int kinds[] = {0, 1, 2, 3, 8};
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            CreateEnemy(kinds[i % 5] + 64 * band, 0, 40.0 + (i * 37) % 816, 300, 0, -1, -1, 0, 0);
        }
    }
    RunGameFrame();   // their setup
    PlayerInvulnerableTimer = 30000;
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive) e.activeAge = e.slot % 64;
    }
}

void BM_TroopersUpdateOnly(benchmark::State& state) {
    const short stage = CurrentStageId, area = CurrentArea, difficulty = Difficulty;
    FillPictureTables(false);
    FillTroopers();
    int live = 0;
    for (const Enemy& e : EnemyPool) live += e.state == StateActive ? 1 : 0;
    int n = 0;
    long attacking = 0, samples = 0;
    for (auto _ : state) {
        RunGameFrame();
        if (n % 8 == 0) {
            for (const Enemy& e : EnemyPool) attacking += e.state == StateActive && e.phase > 0 ? 1 : 0;
            ++samples;
        }
        if (++n % 64 == 0) {
            state.PauseTiming();
            FillTroopers();
            state.ResumeTiming();
        }
    }
    state.counters["active_enemies"] = live;
    state.counters["attacking"] = samples > 0 ? static_cast<double>(attacking) / samples : 0.0;
    ReportShare(state);
    CurrentStageId = stage;
    CurrentArea = area;
    Difficulty = difficulty;
}

BENCHMARK(BM_GameFrameUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MissilesAndRidingPartsUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommonBulletsUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stage6BossesUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stage1BattlefieldUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFurnitureUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Area1WalkersUpdateOnly)->Unit(benchmark::kMicrosecond);
// The argument is the area: 1 with its straight shots, 6 with its stop-and-aim shots.
BENCHMARK(BM_MechWalkersUpdateOnly)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Area1CrawlersCarriersUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrozenSceneDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
// The argument is the number of drawing threads (0 the default): with one, the
// time is the whole drawing work of a frame.
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WholeFrameWorstOf600)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The heavy walkers on the floor of the view: missile walkers (nineteen parts
// each) and beam walkers with the sweeping gun or the beam cannon (seven
// each) in bands 0 to 3 until the part pool is full, all set up by their
// routines and Active; they walk, pose their legs, and every launcher, gun
// and cannon falls due within the timed frames; the player cannot be hurt.
// Every 64 frames the world is built again, since missiles pile up.
void FillHeavyWalkers() {
    StartScene(12, 1, 1);
    int parts = 0;
    int n = 0;
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i, ++n) {
            const bool missile = n % 3 == 0;
            const int need = missile ? 19 : 7;
            if (parts + need > EnemyPartPoolSize) break;
            parts += need;
            const double x = 40.0 + (n * 37) % 816;
            CreateEnemy((missile ? 10 : 11) + 64 * band, static_cast<short>(missile ? 0 : (n % 3 == 1 ? 0 : 3)), x,
                        212.0, 0, -1, -1, 0, 0);
        }
    }
    RunSetupFrame();
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive) continue;
        if (p.kind == 10 && p.frame == 9) p.timer = BalanceFrames(80, 0) - i % 48;
        if (p.kind == 11 && (p.frame == 3 || p.frame == 7)) p.timer = BalanceFrames(56, 0) - i % 48;
    }
}

void BM_HeavyWalkersUpdateOnly(benchmark::State& state) {
    RunScene(state, FillHeavyWalkers, [&] {
        int live = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive ? 1 : 0;
        state.counters["active_enemies"] = live;
    });
}

// Stage 8 on INSANE: as many moving walls as the solid list holds, in view
// around the player, in bands 1 to 3. Half are shuttle walls going along rows
// and columns between their ends, set on their way or resting at an end; the
// other half are crushers three blocks wide and three high (nine block parts
// each, which nearly fills the part pool), slamming up or down across their
// lines: a third resting beside their lines (those over the player slam at
// once), a third on their way, a third backing off. All set up by their
// routines and Active; the player cannot be hurt. Every 64 frames the world
// is built again.
constexpr int CrusherBlocksWide = 3;
constexpr int CrusherParts = 3 * CrusherBlocksWide;

void FillMovingWalls() {
    StartScene(8, 1, 3);
    constexpr int Walls = SolidEnemyListSize;
    int n = 0;
    for (int band = 1; band < EnemyBandCount && n < Walls; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band] && n < Walls; ++i, ++n) {
            const int k = n / 2;
            const int angle = 256 * (k % 4);   // right, down, left, up
            const bool across = angle == 0 || angle == 512;
            if (n % 2 == 0) {
                // The shuttle's way of 256 pixels lies in view, from its left or top end
                // (the wall stands half a cell right of and below its spawn point).
                const double left = 24.0 + (k * 37) % 560, top = 16.0 + (k * 29) % 128;
                const double x = across ? (angle == 0 ? left : left + 256) : 40.0 + (k * 53) % 760;
                const double y = across ? 16.0 + (k * 29) % 368 : (angle == 256 ? top : top + 256);
                CreateEnemy(30 + 64 * band, static_cast<short>(k / 4 % 4), x, y, angle, -1, -1, 0, 0);
            } else {
                // The crusher's line: it rests 224 above a line low in the view, or below a line high in it.
                const bool down = k % 2 == 0;
                const double x = 40.0 + (k * 37) % 800;
                const double line = down ? 240.0 + (k * 13) % 160 : 48.0 + (k * 13) % 160;
                CreateEnemy(31 + 64 * band, CrusherBlocksWide, x, line - 16, down ? 256 : 768, -1, -1, 0, 0);
            }
        }
    }
    RunSetupFrame();
    int crusher = 0, shuttle = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        if (e.kind == 30 && shuttle++ % 2 == 1) {
            // On its way: up to seven eighths along from one end, easing up to its speed.
            const double f = (e.slot % 8) / 8.0;
            e.x = e.work0 + (e.work2 - e.work0) * f;
            e.y = e.work1 + (e.work3 - e.work1) * f;
        }
        if (e.kind != 31) continue;
        const double restY = e.work2, lineY = e.work3;
        const double f = (e.slot % 7 + 1) / 8.0;
        switch (crusher++ % 3) {
        case 1:   // slamming, from up to seven eighths of the way
            e.phase = 1;
            e.y = restY + (lineY - restY) * f;
            break;
        case 2:   // backing off: waiting at its line, or on the way back
            e.phase = -1;
            if (e.slot % 2 == 0) {
                e.y = lineY;
                e.timer = 50 + e.slot % 48;
            } else {
                e.y = lineY + (restY - lineY) * f;
                e.timer = 97;
            }
            break;
        default:   // resting
            break;
        }
    }
}

void BM_MovingWallsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillMovingWalls, [&] {
        int shuttles = 0, crushers = 0, solid = 0, blocks = 0, slamming = 0, backing = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            shuttles += e.kind == 30 ? 1 : 0;
            crushers += e.kind == 31 ? 1 : 0;
            solid += e.solidType != SolidNone ? 1 : 0;
            slamming += e.kind == 31 && e.phase == 1 ? 1 : 0;
            backing += e.kind == 31 && e.phase == -1 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) blocks += p.state == StateActive && p.kind == 31 ? 1 : 0;
        state.counters["shuttles"] = shuttles;
        state.counters["crushers"] = crushers;
        state.counters["blocks"] = blocks;
        RequireScene(state,
                     shuttles == SolidEnemyListSize / 2 && crushers == SolidEnemyListSize / 2 &&
                         solid == SolidEnemyListSize && blocks == crushers * CrusherParts && slamming > 0 &&
                         backing > 0,
                     "the walls are not all there, solid and moving");
    });
}

// Stage 10 on INSANE: N stage 10 bosses (the argument; at most as many as the
// part pool holds), each with its nineteen pieces, over the stack of four
// floor slabs in a shaft 36 cells wide, the player standing on the top slab;
// all set up by their routines, Active and arrived, their cores open. Three
// in four hover, with every piece acting within the timed frames: the arms
// aiming at the player, the claws, the core, the hanging piece; the hand
// guns' large shots and the shoulder cannons' shots fall due, half the beam
// emitters (the first boss's among them) are on their way to their second
// beam and the other half start to charge. The fourth dives at the slab from
// its attack height, slams it loose with its arm, pauses and climbs back.
// The enemy bullet pool's second band is filled with large shots and cannon
// shots in flight. The player cannot be hurt. Every 64 frames the world is
// built again.
constexpr int Stage10BossPieces = 19;
constexpr double Stage10SlabY = 800;   // the top slab; the hover height is 448 above it

void FillStage10Bosses(int bosses) {
    StartScene(10, 1, 3);
    MapWidth = 36;
    MapHeight = 64;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = 0;   // the slabs are the only floor
    CameraLimitRight = CameraLimitTargetRight = MapWidth * 32;
    CameraLimitBottom = CameraLimitTargetBottom = Stage10SlabY;
    PlayerX = 448;
    PlayerY = Stage10SlabY - 64;
    for (short k = 0; k < 4; ++k) CreateEnemy(31 + 64, k, 560, Stage10SlabY - 16 + 384 * k, 0, -1, -1, 0, 0);
    for (int n = 0; n < bosses; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        CreateEnemy(30 + 64 * band, 0, 160 + (n * 37) % 832, 64, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    constexpr double hoverY = Stage10SlabY - 448, attackY = Stage10SlabY - 640;
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        EnemyPart& core = EnemyPartPool[boss.partListB[0]];
        core.frame = 3;   // open
        core.hitPoints = core.auxInt;
        boss.speed = 0;
        boss.timer = n % 64;
        boss.timer2 = 0;
        if (n % 4 == 3) {
            const bool left = n % 8 == 3;
            boss.phase = left ? 4 : 5;
            boss.x = PlayerX + (left ? 190 : -190);
            boss.y = boss.work0 = attackY;
            boss.targetX = boss.x;
            boss.targetY = CameraLimitBottom;
            boss.moveAngle = 256;
        } else {
            boss.phase = 0;
            boss.y = boss.work0 = hoverY;
            boss.targetX = boss.x;
            boss.targetY = hoverY;
        }
        // Every attack falls due within the timed frames: up to 47 frames short.
        EnemyPart& emitter = EnemyPartPool[boss.partListB[1]];
        if (n % 2 == 0) {
            emitter.phase = static_cast<short>(90 + n % 48);
        } else {
            emitter.timer = BalanceFrames(160, 2) - n % 48;
        }
        for (int side = 0; side < 2; ++side) {
            EnemyPart& cannon = EnemyPartPool[boss.partListB[2 + side]];
            cannon.timer = BalanceFrames(boss.timer3, 2) - (n + 24 * side) % 48;
            EnemyPart& gun = EnemyPartPool[boss.partListA[4 + 7 * side]];
            gun.timer = BalanceFrames(256, 2) - (n + 24 * side) % 48;
        }
        ++n;
    }
    for (int i = 0; i < EnemyBulletBandEnd[1] - EnemyBulletBandStart[1]; ++i) {
        const bool large = i % 2 == 0;
        FireEnemyBullet(large ? 20 : 10, 1, 0, 0, 0, 190.0 + (i * 37) % 780, 360.0 + (i * 53) % 400,
                        large ? 4.4 : 3.6, (i * 149) % 1024, 192, 0);
    }
}

void BM_Stage10BossUpdateOnly(benchmark::State& state) {
    const int bosses = static_cast<int>(state.range(0));
    RunScene(state, [bosses] { FillStage10Bosses(bosses); }, [&] {
        int live = 0, slabs = 0, pieces = 0, bullets = 0;
        bool whole = true;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            slabs += e.kind == 31 ? 1 : 0;
            if (e.kind != 30) continue;
            ++live;
            whole = whole && e.partCountA == 15 && e.partCountB == 4;
        }
        for (const EnemyPart& p : EnemyPartPool) pieces += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["bosses"] = live;
        state.counters["pieces"] = pieces;
        state.counters["bullets"] = bullets;
        RequireScene(state,
                     live == bosses && whole && pieces == bosses * Stage10BossPieces && slabs == 4 &&
                         bullets == EnemyBulletBandEnd[1] - EnemyBulletBandStart[1] && PlayerDeathTimer == 0,
                     "the bosses, their pieces, the slabs or the shots are not all there");
    });
}

// The gun flyers of the three sizes (small with the aimed gun, medium with the
// belly gun, large with the three-way gun) fill the whole enemy pool, every
// band, in the air over the player on the floor of the base world (INSANE);
// set up by their routines and Active, their guns' timers up to 47 frames
// short of their intervals, so that every gun that has the player in its
// sight fires within the timed frames; the player cannot be hurt. Every 64
// frames the world is built again.
void FillGunFlyers() {
    StartScene(13, 1, 3);
    static const short sizes[] = {3, 9, 13};   // small, medium, large
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            CreateEnemy(7 + 64 * band, sizes[i % 3], 40.0 + (i * 37) % 816, 40.0 + (i * 53) % 220, 0, -1, -1, 0, 0);
        }
    }
    RunSetupFrame();
    static const int intervals[][3] = {{64, 32, 48}, {32, 16, 24}, {80, 40, 60}};   // by gun: aimed, belly, three-way
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive || p.kind != 7 || p.frame < 1 || p.frame > 3) continue;
        const int* f = intervals[p.frame - 1];
        p.timer = FifthSlotFrames(&EnemyPool[p.owner], f[0], f[1], f[2]) - i % 48;
    }
}

void BM_GunFlyersUpdateOnly(benchmark::State& state) {
    RunScene(state, FillGunFlyers, [&] {
        int sizes[3] = {0, 0, 0};
        int guns = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive || e.kind != 7) continue;
            ++sizes[e.frame < 8 ? 0 : (e.frame < 12 ? 1 : 2)];
        }
        for (const EnemyPart& p : EnemyPartPool) guns += p.state == StateActive && p.kind == 7 ? 1 : 0;
        state.counters["small"] = sizes[0];
        state.counters["medium"] = sizes[1];
        state.counters["large"] = sizes[2];
        state.counters["guns"] = guns;
        const int third = EnemyPoolSize / 3;
        RequireScene(state,
                     sizes[0] >= third && sizes[1] >= third && sizes[2] >= third &&
                         sizes[0] + sizes[1] + sizes[2] == EnemyPoolSize && guns == EnemyPoolSize &&
                         PlayerDeathTimer == 0,
                     "the flyers or their guns are not all there");
    });
}

BENCHMARK(BM_HeavyWalkersUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TroopersUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingWallsUpdateOnly)->Unit(benchmark::kMicrosecond);
// The argument is the number of bosses: the one of the fight, and as many as the part pool holds.
BENCHMARK(BM_Stage10BossUpdateOnly)->Arg(1)->Arg(EnemyPartPoolSize / Stage10BossPieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GunFlyersUpdateOnly)->Unit(benchmark::kMicrosecond);

// Stage 302 on INSANE with the enemy pool full of area 4 set pieces at work:
// 512 laser spinners (a third turning their beams one way, a third the other,
// a third riding the floor), 32 wall switches (half on their stroke or
// pressed; a stage has a few, and every beam marches past each solid one),
// 480 electric barriers of the area and the stage forms at every point of
// their cycles, writing their cells, 32 of them with a segment between their
// end caps (the part pool holds no more). The beams fill the enemy bullet
// pool. All set up by their routines and Active; the player cannot be hurt.
// Every 64 frames the world is built again.
constexpr int Area4Spinners = 512, Area4Switches = 32, Area4Barriers = 480, Area4LongBarriers = 32;

void FillArea4SetPieces() {
    StartScene(302, 4, 3);
    int n = 0;
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i, ++n) {
            const double x = 40.0 + (n * 37) % 816;
            if (n < Area4Spinners) {
                const short param = static_cast<short>(n % 3 == 2 ? 2 : n % 2);
                const bool rider = param == 2;
                CreateEnemy(21 + 64 * band, param, x, rider ? 336.0 : 40.0 + (n * 53) % 280, rider ? 768 : 256,
                            -1, -1, 0, 0);
            } else if (n < Area4Spinners + Area4Switches) {
                CreateEnemy(22 + 64 * band, 0, x, 336.0, 768, -1, -1, 0, 0);
            } else {
                const int k = n - Area4Spinners - Area4Switches;
                const int kind = k % 2 == 0 ? 24 : 30 + k / 2 % 2;
                const int column = k % 26, row = k / 26 % 10;
                CreateEnemy(kind + 64 * band, k < Area4LongBarriers ? 1 : 0, column * 32 + 16, row * 32 + 16,
                            k % 4 < 2 ? 0 : 256, column, row, 0, 0);
            }
        }
    }
    RunSetupFrame();
    int k = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        if (e.kind == 22 && e.slot % 2 == 0) e.hitPoints = e.maxHitPoints - 1;   // shot: on its stroke
        if (e.kind == 24 || e.kind == 30 || e.kind == 31) {
            // Spread over the cycle, a few frames short of a change of phase.
            e.phase = static_cast<short>(k % 4);
            e.timer = e.kind == 24 ? (e.phase == 2 ? 100 : e.phase == 0 ? 40 : 2) + k % 24
                                   : (e.phase == 1 ? 140 : e.phase == 3 ? 150 : 80) + k % 30;
            ++k;
        }
    }
    RunGameFrame();   // the emitters fire their beams in their first frame
}

void BM_Area4SetPiecesUpdateOnly(benchmark::State& state) {
    RunScene(state, FillArea4SetPieces, [&] {
        int spinners = 0, switches = 0, barriers = 0, segments = 0, beams = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            spinners += e.kind == 21 ? 1 : 0;
            switches += e.kind == 22 ? 1 : 0;
            barriers += e.kind == 24 || e.kind == 30 || e.kind == 31 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) segments += p.state == StateActive && p.kind == 24 ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) beams += b.state == StateActive && b.kind == 16 ? 1 : 0;
        state.counters["spinners"] = spinners;
        state.counters["switches"] = switches;
        state.counters["barriers"] = barriers;
        state.counters["beams"] = beams;
        state.counters["segments"] = segments;
        RequireScene(state,
                     spinners == Area4Spinners && switches == Area4Switches && barriers == Area4Barriers &&
                         segments == 2 * Area4Barriers + Area4LongBarriers && beams > 0 && PlayerDeathTimer == 0,
                     "the set pieces are not all there");
    });
}

BENCHMARK(BM_Area4SetPiecesUpdateOnly)->Unit(benchmark::kMicrosecond);

// The airships of stage 317 (INSANE) fill the whole enemy pool, every band:
// four convoy spawners in band 0, whose setup sends their convoys into band 2,
// and airships flying across the view toward its middle (so none leaves the
// map within 64 frames) with their turning propellers; the player cannot be
// hurt. Every 64 frames the world is built again.
constexpr int AirshipSpawners = 4;

void FillAirships() {
    StartScene(317, 4, 3);
    for (int i = 0; i < AirshipSpawners; ++i) CreateEnemy(31, 0, 600.0 + 60.0 * i, 80.0 + 40.0 * i, 0, -1, -1, 0, 0);
    RunSetupFrame();
    // The convoy ships made beyond the small map's ends vanish in their first
    // flight frame: their slots are filled again.
    for (int pass = 0; pass < 2; ++pass) {
        for (int band = 0; band < EnemyBandCount; ++band) {
            for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
                if (EnemyPool[i].state != StateFree) continue;
                const double x = 40.0 + (i * 37) % 816;
                CreateEnemy(30 + 64 * band, 0, x, 40.0 + (i * 53) % 380, x < 448.0 ? 0 : 512, -1, -1, 0, 0);
            }
        }
        RunSetupFrame();
    }
}

void BM_Stage317AirshipsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillAirships, [&] {
        int ships = 0;
        int spawners = 0;
        int propellers = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            ships += e.kind == 30 ? 1 : 0;
            spawners += e.kind == 31 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) propellers += p.state == StateActive && p.kind == 30 ? 1 : 0;
        state.counters["airships"] = ships;
        state.counters["spawners"] = spawners;
        state.counters["propellers"] = propellers;
        RequireScene(state,
                     spawners == AirshipSpawners && ships == EnemyPoolSize - AirshipSpawners && propellers == ships &&
                         PlayerDeathTimer == 0,
                     "the airships or their propellers are not all there");
    });
}

BENCHMARK(BM_Stage317AirshipsUpdateOnly)->Unit(benchmark::kMicrosecond);

// The bosses of area 2 on INSANE, as many as the part pool holds (six parts
// each), all set up by their routines and Active; the player cannot be hurt.
// Stage 111: the walkers stand on the floor of the base world, spread over
// the view, every one's next attack due in the first timed frame and the
// attack cycle spread over them, so that guns, mortars, saw charges and
// missile bays all run at once (the swarms fill the missile pool). Stage 115:
// the flying saws hover over the player in an arena 30 cells high, chasing,
// a quarter spinning up or charging, their guns and launchers due within 47
// frames. Every 64 frames the world is built again.
constexpr int Area2BossParts = 6;

void FillArea2Bosses(int stage) {
    StartScene(static_cast<short>(stage), 2, 3);
    const int bosses = EnemyPartPoolSize / Area2BossParts;
    if (stage == 115) {
        MapHeight = 30;
        for (int r = 0; r < MapHeight; ++r)
            for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = r >= 28 || c == 0 || c == MapWidth - 1 ? 1 : 0;
        CameraLimitBottom = CameraLimitTargetBottom = MapHeight * 32;
        PlayerY = 28 * 32 - 32;
    }
    for (int n = 0; n < bosses; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        const double y = stage == 111 ? 200.0 : 560.0 + (n * 29) % 200;
        CreateEnemy(30 + 64 * band, 0, 100 + (n * 37) % 700, y, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        if (stage == 111) {
            boss.activeAge = boss.timer;   // the next attack is due
            boss.timer3 = n % 10;
            StageWork[2] = 0;
        } else {
            boss.phase = 0;
            boss.velocityY = 0;
            boss.activeAge = n % 4 == 0 ? 560 : n % 400;
            for (int k = 0; k < 2; ++k) {
                EnemyPart& gun = EnemyPartPool[boss.partListA[1 + k]];
                gun.timer = BalanceFrames(96, 2) - (n + 24 * k) % 48;
                EnemyPart& launcher = EnemyPartPool[boss.partListB[k]];
                launcher.timer = BalanceFrames(192, 2) - (n + 24 * k) % 48;
            }
        }
        ++n;
    }
}

void BM_Area2BossesUpdateOnly(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    RunScene(state, [stage] { FillArea2Bosses(stage); }, [&] {
        int live = 0, parts = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        state.counters["bosses"] = live;
        state.counters["parts"] = parts;
        const int bosses = EnemyPartPoolSize / Area2BossParts;
        RequireScene(state, live == bosses && parts == bosses * Area2BossParts && PlayerDeathTimer == 0,
                     "the bosses or their parts are not all there");
    });
}

// The argument is the stage: 111 the walkers, 115 the flying saws.
BENCHMARK(BM_Area2BossesUpdateOnly)->Arg(111)->Arg(115)->Unit(benchmark::kMicrosecond);

// Area 3 kinds fill the whole enemy pool over the player on the floor of the
// base world (stage 202, INSANE): the bobbing water line in the first slot,
// then volcano vents pointing up, swoop flyers with their guns, and leaping
// mines in turn; set up by their routines and Active, the vents' ages up to 39
// frames short of their eruption intervals, the flyers' guns up to 47 frames
// short of their triggers, the mines at every height of their leaps, so that
// within the timed frames the vents spray and throw bombs, the guns fire and
// the mines burst into shrapnel; the player cannot be hurt. Every 64 frames
// the world is built again.
void FillArea3Kinds() {
    StartScene(202, 3, 3);
    CreateEnemy(20, 0, 448.0, 380.0, 0, -1, -1, 0, 0);
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            const double x = 40.0 + (i * 37) % 816, y = 60.0 + (i * 53) % 320;
            switch (i % 3) {
            case 0: CreateEnemy(16 + 64 * band, 0, x, y, 768, -1, -1, 0, 0); break;
            case 1: CreateEnemy(17 + 64 * band, 4, x, y, (i * 64) % 1024, -1, -1, 0, 0); break;
            default: CreateEnemy(21 + 64 * band, 4, x, 400.0, 768, -1, -1, 0, 0); break;
            }
        }
    }
    RunSetupFrame();
    for (int i = 0; i < EnemyPoolSize; ++i) {
        Enemy& e = EnemyPool[i];
        if (e.state != StateActive) continue;
        if (e.kind == 16) e.age = e.timer3 - i % 40;
        if (e.kind == 21) e.y -= (i * 7) % 190;
    }
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state == StateActive && p.kind == 17) p.timer = FifthSlotFrames(&EnemyPool[p.owner], 120, 60, 90) - i % 48;
    }
}

void BM_Area3KindsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillArea3Kinds, [&] {
        int kinds[4] = {0, 0, 0, 0};   // vents, flyers, mines, water
        int guns = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            if (e.kind == 16) ++kinds[0];
            if (e.kind == 17) ++kinds[1];
            if (e.kind == 21) ++kinds[2];
            if (e.kind == 20) ++kinds[3];
        }
        for (const EnemyPart& p : EnemyPartPool) guns += p.state == StateActive && p.kind == 17 ? 1 : 0;
        state.counters["vents"] = kinds[0];
        state.counters["flyers"] = kinds[1];
        state.counters["mines"] = kinds[2];
        state.counters["guns"] = guns;
        const int third = EnemyPoolSize / 3 - 1;   // the water line takes one slot
        RequireScene(state,
                     kinds[0] >= third && kinds[1] >= third && kinds[2] >= third && kinds[3] == 1 &&
                         kinds[0] + kinds[1] + kinds[2] + kinds[3] == EnemyPoolSize && guns == kinds[1] &&
                         PlayerDeathTimer == 0,
                     "the area 3 kinds are not all there");
    });
}

BENCHMARK(BM_Area3KindsUpdateOnly)->Unit(benchmark::kMicrosecond);

// The final base and the ending. Argument 0: stage 525 (INSANE) with as many
// route platforms as the solid list holds, all travelling round one loop of
// four turn cells (right, down, left, up) inside the view, slowing into each
// corner and snapping onto it, and the collapse controller of the stage.
// Argument 1: stage 526 with the staff roll controller, the shrine bursting
// and sinking, and the rest of the enemy pool flashes, smoke puffs and static
// noise tiles. All set up by their routines and Active; every 64 frames the
// world is built again.
constexpr int RouteLeft = 2, RouteRight = 25, RouteTop = 1, RouteBottom = 9;

void MarkRouteLoop() {
    for (int r = 0; r < MapHeight; ++r) {
        for (int c = 0; c < MapWidth; ++c) {
            SpawnDirectionMap[r][c] = -1;
            SpawnModeMap[r][c] = 0;
        }
    }
    SpawnDirectionMap[RouteTop][RouteRight] = 4;      // down
    SpawnDirectionMap[RouteBottom][RouteRight] = 8;   // left
    SpawnDirectionMap[RouteBottom][RouteLeft] = 12;   // up
    SpawnDirectionMap[RouteTop][RouteLeft] = 0;       // right
}

void FillFinalBase(int ending) {
    StartScene(ending == 1 ? 526 : 525, 6, 3);
    CheckpointNumber = 0;
    if (ending == 0) {
        MarkRouteLoop();
        CreateEnemy(36, 0, 0, 0, 0, -1, -1, 0, 0);
        int n = 0;
        for (int band = 1; band < EnemyBandCount && n < SolidEnemyListSize; ++band) {
            for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band] && n < SolidEnemyListSize; ++i, ++n) {
                // Spread over the loop's four sides, each moving along its side.
                const int side = n % 4;
                const double along = (n / 4 % 20) / 20.0;
                const double left = RouteLeft * 32 + 16, right = RouteRight * 32 + 16;
                const double top = RouteTop * 32 + 16, bottom = RouteBottom * 32 + 16;
                const double x = side == 0 ? left + (right - left) * along : side == 2 ? right - (right - left) * along
                                 : side == 1 ? right : left;
                const double y = side == 1 ? top + (bottom - top) * along : side == 3 ? bottom - (bottom - top) * along
                                 : side == 0 ? top : bottom;
                CreateEnemy(30 + 64 * band, 0, x, y, 0, -1, -1, 0, 0);
            }
        }
        RunSetupFrame();
        int n2 = 0;
        for (Enemy& e : EnemyPool) {
            if (e.state != StateActive || e.kind != 30) continue;
            e.moveAngle = 256 * (n2++ % 4);
            e.phase = 1;
            e.speed = e.work0;
        }
        return;
    }
    CreateEnemy(30, 0, 0, 0, 0, -1, -1, 0, 0);
    CreateEnemy(31, 1, 0, 0, 0, -1, -1, 0, 0);
    for (int band = 1; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            const int code = band == 3 ? 35 + 64 * 3 : (band == 1 ? 32 : 33) + 64 * band;
            CreateEnemy(code, 0, 40.0 + (i * 37) % 800, 40.0 + (i * 23) % 380, 0, -1, -1, 0, 0);
        }
    }
    RunSetupFrame();
    // Every flash and puff part way through its pictures, so they keep going between rebuilds.
    for (Enemy& e : EnemyPool) {
        if (e.state == StateActive && (e.kind == 32 || e.kind == 33)) e.age = e.slot % 5;
    }
}

void BM_FinalBaseUpdateOnly(benchmark::State& state) {
    const int ending = static_cast<int>(state.range(0));
    RunScene(state, [ending] { FillFinalBase(ending); }, [&] {
        int platforms = 0, travelling = 0, bursts = 0, noise = 0, scene = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            if (ending == 0) {
                platforms += e.kind == 30 ? 1 : 0;
                travelling += e.kind == 30 && e.phase == 1 && e.solidType != SolidNone ? 1 : 0;
            } else {
                bursts += e.kind == 32 || e.kind == 33 ? 1 : 0;
                noise += e.kind == 35 ? 1 : 0;
                scene += e.kind == 30 || e.kind == 31 ? 1 : 0;
            }
        }
        state.counters["platforms"] = platforms;
        state.counters["bursts"] = bursts;
        RequireScene(state,
                     ending == 0 ? platforms == SolidEnemyListSize && travelling == platforms
                                 : scene == 2 && bursts > 300 && noise > 400,
                     "the final base scene is not all there");
    });
}

BENCHMARK(BM_FinalBaseUpdateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Area 6 on INSANE: the area's kinds in every band, cycling through trooper
// hatches, heavy trooper hatches, carrier hatches, pod carriers, spread
// troopers, small and large popup turrets (out of the floor) and fan walkers
// (under a ceiling at y 32) while the part pool lasts, the rest hidden wall
// guns; all set up by their routines and Active, their intervals up to 47
// frames short, so that every one of them opens, releases or fires within the
// timed frames; the player cannot be hurt. Every 64 frames the world is built
// again.
void FillArea6Kinds() {
    StartScene(505, 6, 3);
    for (int c = 0; c < MapWidth; ++c) TerrainMap[0][c] = 1;
    constexpr double floorY = 11 * 32.0;
    PlayerY = floorY - 32;
    struct Placed {
        int kind;
        short param;
        double y;
        int angle;
        int parts;
    };
    static const Placed kinds[] = {
        {22, 1, floorY - 16, 0, 3},   {26, 2, floorY - 16, 0, 3}, {20, 0, 150.0, 0, 2},
        {17, 0, 180.0, 0, 6},         {25, 0, floorY - 48, 0, 1}, {27, 0, floorY, 768, 2},
        {27, 1, floorY, 768, 2},      {28, 0, 120.0, 0, 12},
    };
    auto px = [](int i) { return 40.0 + (i * 37) % 816; };
    int parts = 0;
    int n = 0;
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i, ++n) {
            const Placed& k = kinds[n % 8];
            if (parts + k.parts <= EnemyPartPoolSize) {
                CreateEnemy(k.kind + 64 * band, k.param, px(i), k.y, k.angle, -1, -1, 0, 0);
                parts += k.parts;
            } else {
                CreateEnemy(24 + 64 * band, static_cast<short>(i % 2), px(i), 60.0 + (i * 53) % 240, 512, -1, -1, 0, 0);
            }
        }
    }
    RunSetupFrame();
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive) continue;
        switch (e.kind) {
        case 20: case 22: case 26: e.age = e.timer3 - e.slot % 48; break;
        case 17: e.activeAge = BalanceFrames(96, 0) - e.slot % 48; break;
        case 24: e.activeAge = e.timer2 - e.slot % 48; break;
        case 25: e.activeAge = FifthSlotFrames(&e, 48, 24, 32) - e.slot % 48; break;
        case 28: e.activeAge = BalanceFrames(140, 0) - e.slot % 48; break;
        default: break;
        }
    }
    for (int i = 0; i < EnemyPartPoolSize; ++i) {
        EnemyPart& p = EnemyPartPool[i];
        if (p.state != StateActive || p.kind != 27) continue;
        if (p.frame == 0) p.timer = FifthSlotFrames(&EnemyPool[p.owner], 48, 24, 32) - i % 48;
        if (p.frame == 2) p.timer = FifthSlotFrames(&EnemyPool[p.owner], 56, 28, 42) - i % 48;
    }
}

void BM_Area6KindsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillArea6Kinds, [&] {
        int counts[32] = {};
        int parts = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state == StateActive && e.kind >= 0 && e.kind < 32) ++counts[e.kind];
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state != StateFree ? 1 : 0;
        state.counters["hatches"] = counts[20] + counts[22] + counts[26];
        state.counters["pod_carriers"] = counts[17];
        state.counters["spread_troopers"] = counts[25];
        state.counters["popup_turrets"] = counts[27];
        state.counters["fan_walkers"] = counts[28];
        state.counters["wall_guns"] = counts[24];
        state.counters["parts"] = parts;
        RequireScene(state,
                     counts[20] > 0 && counts[22] > 0 && counts[26] > 0 && counts[17] > 0 && counts[25] > 0 &&
                         counts[27] > 0 && counts[28] > 0 && counts[24] > 0 && PlayerDeathTimer == 0,
                     "the area 6 kinds are not all there");
    });
}

BENCHMARK(BM_Area6KindsUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartPlatform()) return 1;
    const bool updateOnly = argc == 3 && std::strcmp(argv[1], "--update-frames") == 0;
    if (argc == 3 && (updateOnly || std::strcmp(argv[1], "--frames") == 0)) {
        // A fixed run for instruction counts, with or without the pictures.
        FillWorld();
        FillPictureTables(!updateOnly);
        const int frames = std::atoi(argv[2]);
        for (int i = 0; i < frames; ++i) RunGameFrame();
        ShutdownPlatform();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutdownPlatform();
    return 0;
}

namespace {

// The area 5 kinds fill the whole enemy pool on INSANE: falling waterfall
// columns with their trail pieces and splashes over water strips, waterfall
// sources, crumbling blocks set into the floor, bubble vents, large, medium and
// small bubbles drifting and bouncing in the air, slime spawners and slimes
// crawling along the floor; all set up by their routines and Active (but the
// few bubbles that burst in the setup frame). Every 64
// frames the world is built again, since columns land and bubbles burst.
void FillArea5Kinds() {
    StartScene(403, 5, 3);
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = 0;
    }
    static const short bubbleSizes[] = {10, 5, 1};   // large, medium, small
    static const int stripColumns[] = {1, 8, 15, 22};
    for (int band = 0; band < EnemyBandCount; ++band) {
        const int code = 64 * band;
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            const int k = i - EnemyBandStart[band];
            const double airX = 40.0 + (i * 37) % 816;
            const double airY = 110.0 + (i * 53) % 170;
            if (band == 1 && k < 24) {
                const int column = 1 + k;   // a falling column from the ceiling
                CreateEnemy(code + 16, 1, column * 32.0 + 32.0, 48.0, 0, column, 1, 0, static_cast<short>(k));
            } else if (band == 1 && k < 28) {
                const int column = stripColumns[k - 24];
                CreateEnemy(code + 16, 0, column * 32.0 + 16.0, 48.0, 0, column, 1, 0, static_cast<short>(k));
            } else if (band == 1 && k < 32) {
                const int column = stripColumns[k - 28];
                CreateEnemy(code + 24, 3, column * 32.0 + 16.0, 336.0, 0, column, 10, 0, static_cast<short>(k));
            } else if (band == 1 && k < 52) {
                const int column = 2 + (k - 32);
                CreateEnemy(code + 20, 0, column * 32.0 + 16.0, 368.0, 0, column, 11, 0, static_cast<short>(k));
            } else if (band == 1 && k < 60) {
                CreateEnemy(code + 25, 0, 100.0 + 90.0 * (k - 52), 200.0, 512 * (k % 2), -1, -1, 0,
                            static_cast<short>(k));
            } else if (band == 1 && k < 68) {
                CreateEnemy(code + 27, 0, 100.0 + 90.0 * (k - 60), 336.0, 960, -1, -1, 0, static_cast<short>(k));
            } else if (i % 4 == 3) {
                CreateEnemy(code + 28, 0, 40.0 + (i * 29) % 816, 336.0, 960, -1, -1, 0, static_cast<short>(k));
            } else {
                Enemy* b = CreateEnemy(code + 26, bubbleSizes[i % 3], airX, airY, (i * 149) % 1024, -1, -1, 0,
                                       static_cast<short>(k));
                if (b != nullptr) b->speed = 1.5;
            }
        }
    }
    RunSetupFrame();
}

void BM_Area5KindsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillArea5Kinds, [&] {
        int byKind[40] = {};
        int live = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive || e.kind < 0 || e.kind >= 40) continue;
            ++byKind[e.kind];
            ++live;
        }
        int parts = 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        state.counters["waterfalls"] = byKind[16];
        state.counters["blocks"] = byKind[20];
        state.counters["strips"] = byKind[24];
        state.counters["bubbles"] = byKind[26];
        state.counters["slimes"] = byKind[28];
        state.counters["parts"] = parts;
        RequireScene(state,
                     live >= EnemyPoolSize - 16 && byKind[16] == 28 && byKind[20] == 20 && byKind[24] == 4 &&
                         byKind[25] == 8 && byKind[27] == 8 && byKind[26] > 500 && byKind[28] > 200 &&
                         PlayerDeathTimer == 0,
                     "the area 5 kinds are not all there");
    });
}

BENCHMARK(BM_Area5KindsUpdateOnly)->Unit(benchmark::kMicrosecond);

// The machines of stage 120 on INSANE, as many as the part pool holds, over
// the arena floor (y 544) with the player on it; set up by their routines and
// Active, spread over the one pass they make: dropping in, preparing, winding
// up beside the player, diving at him and breaking off, their forearms
// slamming the floor. The stage's gemini walks in from the right and fires
// its railgun. The player cannot be hurt. Every 64 frames the world is built
// again.
int Stage120MachinePieces() {
    StartScene(120, 2, 3);
    CreateEnemy(30 + 64, 0, 576, -400, 0, -1, -1, 0, 0);
    RunSetupFrame();
    int pieces = 0;
    for (const EnemyPart& p : EnemyPartPool) pieces += p.state == StateActive ? 1 : 0;
    return pieces;
}

void FillStage120Machines(int pieces) {
    StartScene(120, 2, 3);
    MapWidth = 48;
    MapHeight = 20;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = r >= 17 || c == 0 || c == MapWidth - 1 ? 1 : 0;
    CameraLimitRight = CameraLimitTargetRight = MapWidth * 32;
    CameraLimitBottom = CameraLimitTargetBottom = MapHeight * 32;
    PlayerX = 640;
    PlayerY = 544 - 32;
    const int machines = pieces > 0 ? (EnemyPartPoolSize - 8) / pieces : 1;
    for (int n = 0; n < machines; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        CreateEnemy(30 + 64 * band, 0, 200 + (n * 37) % 800, -400, 0, -1, -1, 0, 0);
    }
    CreateEnemy(31 + 64, 0, 1088, 512, 0, -1, -1, 0, 0);
    RunSetupFrame();
    constexpr short Phases[] = {-2, 1, 2, 3, 4, 5, 6};
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        const short phase = Phases[n % 7];
        boss.phase = phase;
        boss.timer = n % 64;
        boss.timer2 = n % 120;
        if (phase == -2) {
            boss.y = boss.work0 = -200 + n % 100;
        } else if (phase == 4 || phase == 5) {
            boss.x = PlayerX + (phase == 4 ? 190 : -190);
            boss.y = boss.work0 = -256 + n % 180;
            boss.targetX = boss.x;
            boss.targetY = CameraLimitBottom;
            boss.moveAngle = 256;
            boss.speed = 6.4;
        } else {
            boss.y = boss.work0 = phase == 6 ? -40 : -256;
            boss.targetX = boss.x;
            boss.targetY = boss.y;
        }
        ++n;
    }
}

void BM_Stage120MachinesUpdateOnly(benchmark::State& state) {
    const int pieces = Stage120MachinePieces();
    RunScene(state, [pieces] { FillStage120Machines(pieces); }, [&] {
        int live = 0, parts = 0, gemini = 0;
        for (const Enemy& e : EnemyPool) {
            live += e.state == StateActive && e.kind == 30 ? 1 : 0;
            gemini += e.state == StateActive && e.kind == 31 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        state.counters["machines"] = live;
        state.counters["parts"] = parts;
        const int machines = pieces > 0 ? (EnemyPartPoolSize - 8) / pieces : 1;
        RequireScene(state, pieces > 0 && live == machines && gemini == 1 && PlayerDeathTimer == 0,
                     "the machines or the gemini are not all there");
    });
}

BENCHMARK(BM_Stage120MachinesUpdateOnly)->Unit(benchmark::kMicrosecond);

// Raider bosses fill the part pool (six parts each) on stage 520, INSANE: a
// quarter charging and laying blasts, a quarter hovering with the gun's burst
// due, a quarter in combination A in the full dash pose, firing rings, and a
// quarter holding energy orbs; the player cannot be hurt. Every 64 frames the
// world is built again.
constexpr int Stage320BossParts = 6;

void FillStage320Bosses() {
    StartScene(520, 6, 3);
    const int bosses = EnemyPartPoolSize / Stage320BossParts;
    for (int n = 0; n < bosses; ++n) {
        const int band = 1 + n % 3;
        CreateEnemy(30 + 64 * band, 0, 200 + (n * 37) % 600, 200.0 + (n * 53) % 200, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        boss.activationMarginX = boss.activationMarginY = -1.0;
        boss.blendAmount = 255;
        boss.work0 = boss.y;
        boss.timer3 = 1;
        switch (n % 4) {
            case 0:   // charging
                boss.phase = 15;
                boss.speed = 32.0;
                boss.moveAngle = (n * 149) % 1024;
                boss.velocityX = 32.0 * CosineTable[static_cast<int>(boss.moveAngle)];
                boss.velocityY = 32.0 * SineTable[static_cast<int>(boss.moveAngle)];
                boss.work1 = 64.0 + (n * 61) % 400;
                boss.work2 = 0.0;
                break;
            case 1:   // hovering, the gun's burst due
                boss.phase = 0;
                boss.timer = 15;
                break;
            case 2:   // combination A, in the full dash pose
                boss.phase = 2;
                boss.timer = 4;
                boss.timer2 = 1;
                boss.trailY[0] = 3;
                boss.trailY[1] = 8;
                break;
            default:   // holding an orb
                boss.phase = 6;
                boss.trailY[0] = 3;
                boss.trailY[1] = 8;
                EnemyPartPool[boss.partListB[2]].phase = 6;
                EnemyPartPool[boss.partListB[2]].timer = 64;
                break;
        }
        ++n;
    }
}

void BM_Stage320BossUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage320Bosses, [&] {
        int live = 0, parts = 0, bullets = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["bosses"] = live;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        const int bosses = EnemyPartPoolSize / Stage320BossParts;
        RequireScene(state, live == bosses && parts == bosses * Stage320BossParts && PlayerDeathTimer == 0,
                     "the bosses or their parts are not all there");
    });
}

BENCHMARK(BM_Stage320BossUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The stage 307 fight on INSANE: N walker bosses (argument: the one of the
// fight, and as many as the part pool holds) standing on the arena floor with
// their 28 parts each, a quarter of them in each of their attacks (the mortar
// behind the open hatch, the twin gun sweep, the grenade turret, the crouch
// and jump), older than the first attack's wait; the enemy bullet pool full of
// the fight's bullets in flight (mortar shells, rolling grenades and their
// trails, guided shells, blasts, twin gun shots). The player cannot be hurt.
// Every 64 frames the world is built again.
constexpr int Stage307BossParts = 28;

void FillStage307Bosses(int bosses) {
    StartScene(307, 4, 3);
    MapWidth = 64;
    MapHeight = 44;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = r >= 31 ? 1 : 0;
    CameraLocked = 1;
    CameraX = -400;
    CameraY = -600;
    CameraLimitRight = CameraLimitTargetRight = MapWidth * 32;
    CameraLimitBottom = CameraLimitTargetBottom = MapHeight * 32;
    PlayerX = 420;
    PlayerY = 31 * 32 - 32;
    const int bandSize = EnemyBandEnd[1] - EnemyBandStart[1];
    for (int n = 0; n < bosses; ++n) {
        const int band = 1 + n / bandSize;
        CreateEnemy(30 + 64 * band, 0, 704 + (n * 37) % 640, 900, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    static const short attacks[4] = {3, 1, 2, 4};   // mortar, twin gun, grenades, halt and jump
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        boss.age = 200;
        boss.phase = attacks[n % 4];
        boss.timer2 = 0;
        if (boss.phase == 3) {
            boss.timer2 = 2;   // the hatch is open: the mortar rises and fires
            EnemyPartPool[boss.partListA[7]].phase = 1;
            EnemyPartPool[boss.partListA[7]].frame = 3;
        }
        ++n;
    }
    static const int kinds[6] = {22, 20, 21, 23, 24, 3};
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const int kind = kinds[i % 6];
        FireEnemyBullet(kind, i % 2, 1, 0, 0, 420.0 + (i * 37) % 800, 640.0 + (i * 53) % 300, 3.0 + i % 4,
                        (i * 149) % 1024, -1, kind == 22 ? 0.10666666 : 0.0);
    }
}

void BM_Stage307BossUpdateOnly(benchmark::State& state) {
    const int bosses = static_cast<int>(state.range(0));
    RunScene(state, [bosses] { FillStage307Bosses(bosses); }, [&] {
        int live = 0, parts = 0, bullets = 0;
        bool whole = true;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive || e.kind != 30) continue;
            ++live;
            whole = whole && e.partCountA == 10 && e.partCountB == 18;
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["bosses"] = live;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        RequireScene(state,
                     live == bosses && whole && parts == bosses * Stage307BossParts &&
                         bullets == EnemyBulletPoolSize && PlayerDeathTimer == 0,
                     "the walkers, their parts or the bullets are not all there");
    });
}

BENCHMARK(BM_Stage307BossUpdateOnly)->Arg(1)->Arg(EnemyPartPoolSize / Stage307BossParts)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The final base fight on INSANE: the base boss with its open core and all 32
// ring turrets open and firing while the ring spins (the final lift parked at
// the top runs the fight's clocks), wall guns with their five barrels filling
// the part pool, each aiming with one of the four barrel patterns, the rest of
// the enemy pool lifts waiting at the bottom and the enemy bullet pool full of
// guided shells and blasts. Every 64 frames the world is built again.
void FillFinalBaseFight() {
    StartScene(523, 6, 3);
    CheckpointNumber = 0;
    Enemy* lift = CreateEnemy(33 + 64, 0, 100, 900, 0, -1, -1, 0, 0);
    Enemy* boss = CreateEnemy(30 + 64, 0, 432, 432, 0, -1, -1, 0, 0);
    CreateEnemy(36 + 64, 0, 0, 0, 0, -1, -1, 0, 0);
    int guns = 0;
    const int gunParts = (EnemyPartPoolSize - 34) / 5;
    for (int band = 1; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            if (EnemyPool[i].state != StateFree) continue;
            const double x = 40.0 + (i * 37) % 816, y = 40.0 + (i * 23) % 380;
            if (guns < gunParts) {
                CreateEnemy(34 + 64 * band, 0, x, y, 0, -1, -1, 0, 0);
                ++guns;
            } else {
                CreateEnemy(31 + 64 * band, 0, x, 2000, 0, -1, -1, 0, 0);
            }
        }
    }
    RunSetupFrame();
    if (lift != nullptr) lift->phase = 4;
    StageWork[0] = 1;
    StageWork[1] = 300;   // the ring spinning up
    StageWorkReal[1] = 6.4;
    if (boss != nullptr && boss->state == StateActive) {
        EnemyPart* core = &EnemyPartPool[boss->partListA[1]];
        core->frame = 5;
        core->hitPoints = 32000;
        for (int i = 0; i < boss->partCountB; ++i) {
            EnemyPart* t = &EnemyPartPool[boss->partListB[i]];
            t->work3 = 2;
            t->frame = 10;
            t->hitPoints = 128;
            t->hitMode = HitShotsOnly;
            t->timer = i * 5 % 80;
        }
    }
    int n = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != 34) continue;
        static constexpr int Intervals[4] = {120, 96, 72, 112};
        const int pattern = n++ % 4;
        e.phase = 0;
        e.hitPoints = 500;
        e.hitMode = HitContactAndShots;
        e.frame = 2;
        e.timer = pattern;
        e.timer2 = Intervals[pattern];
        e.activeAge = e.slot % Intervals[pattern];
        for (int k = 0; k < 5; ++k) EnemyPartPool[e.partListA[k]].offsetX = 16;
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const int kind = i % 2 == 0 ? 23 : 24;
        FireEnemyBullet(kind, i < EnemyBulletBandEnd[0] ? 0 : 1, 0, 0, 0, 60.0 + (i * 31) % 780, 60.0 + (i * 17) % 360,
                        1.5, (i * 97) % 1024, -1, 0);
    }
}

void BM_FinalBaseFightUpdateOnly(benchmark::State& state) {
    RunScene(state, FillFinalBaseFight, [&] {
        int turrets = 0, guns = 0, lifts = 0, parts = 0, bullets = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            guns += e.kind == 34 ? 1 : 0;
            lifts += e.kind == 31 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) {
            parts += p.state != StateFree ? 1 : 0;
            turrets += p.state == StateActive && p.kind == 30 && p.frame >= 6 && p.work3 == 2 ? 1 : 0;
        }
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["turrets"] = turrets;
        state.counters["guns"] = guns;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        RequireScene(state, turrets == 32 && guns > 350 && parts > EnemyPartPoolSize - 8 && bullets == EnemyBulletPoolSize,
                     "the final base fight is not all there");
    });
}

BENCHMARK(BM_FinalBaseFightUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Stage 315: as many flying fortresses as the part pool holds (12 parts each),
// core open, each at another attack (missile pod, turret, ram charge through
// a band of wall blocks, claw-gun spread, charge beam and shell), the missile
// pool full of homing missiles and the bullet band of shells.
constexpr int Stage315FortressParts = 12;
constexpr int Stage315Blocks = 40;

void FillStage315Fortresses() {
    StartScene(315, 4, 3);
    AreaEventFlags[3][0] = 0;   // the blocks broken in the last build stand again
    AreaEventFlags[3][1] = 0;
    PlayerX = 300;
    PlayerY = 380;
    const int fortresses = EnemyPartPoolSize / Stage315FortressParts;
    for (int n = 0; n < fortresses; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        CreateEnemy(30 + 64 * band, 0, 500 + (n * 37) % 400, 120 + (n * 53) % 260, 0, -1, -1, 0, 0);
    }
    for (int k = 0; k < Stage315Blocks; ++k) {
        CreateEnemy(31 + 192, 0, 64 + (k % 10) * 64, 96 + (k / 10) * 64, 0, 2 + (k % 10) * 2, 3 + (k / 10) * 2, 0, 0);
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        EnemyPart& core = EnemyPartPool[boss.partListA[0]];
        core.frame = 3;   // open
        core.hitPoints = core.auxInt;
        boss.age = 1000;
        boss.timer4 = 1;
        const short attack = static_cast<short>(1 + n % 6);
        boss.timer2 = attack;
        EnemyPart& root = EnemyPartPool[boss.partListB[4]];
        if (attack == 1) {
            EnemyPartPool[boss.partListB[2]].phase = 1;
            boss.phase = 2;
        } else if (attack == 2) {
            EnemyPartPool[boss.partListB[3]].phase = 1;
            boss.phase = 2;
        } else if (attack == 3) {
            root.work1 = 1;
            root.phase = 1;
            boss.phase = 5;   // charging
            boss.moveAngle = 512;
            boss.speed = 7.2;
        } else {
            root.work1 = attack - 2;
            root.phase = 2;
            boss.phase = 8;
        }
        ++n;
    }
    for (int i = 0; i < MissilePoolSize; ++i) CreateMissile(8, 0, 40.0 + (i * 37) % 816, 30.0 + (i * 53) % 300, 768);
    for (int i = 0; i < EnemyBulletBandEnd[1] - EnemyBulletBandStart[1]; ++i) {
        FireEnemyBullet(20, 1, 0, 0, 0, 190.0 + (i * 37) % 600, 60.0 + (i * 53) % 300, 6.4, 512, 192, 0);
    }
    PlayerInvulnerableTimer = 30000;
}

void BM_Stage315FortressUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage315Fortresses, [&] {
        int live = 0, parts = 0, blocks = 0, missiles = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive) continue;
            live += e.kind == 30 ? 1 : 0;
            blocks += e.kind == 31 ? 1 : 0;
        }
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const Missile& m : MissilePool) missiles += m.state != StateFree ? 1 : 0;
        state.counters["fortresses"] = live;
        state.counters["parts"] = parts;
        state.counters["blocks"] = blocks;
        state.counters["missiles"] = missiles;
        RequireScene(state,
                     live == EnemyPartPoolSize / Stage315FortressParts &&
                         parts == live * Stage315FortressParts && blocks == Stage315Blocks && PlayerDeathTimer == 0,
                     "the fortresses, their parts or the blocks are not all there");
    });
}

BENCHMARK(BM_Stage315FortressUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The stage 213 hovering machines on INSANE, as many as the part pool holds
// (16 parts each), set up by their routines and Active over the player on the
// floor of the base world: every one's volley due in the first timed frame
// (side guns sliding out to fire seeker shots, chain arms swinging out and
// spraying), the cannons opening for their fans and the hatches due; the
// player cannot be hurt. Every 64 frames the world is built again.
constexpr int Stage213BossParts = 16;

void FillStage213Bosses() {
    StartScene(213, 3, 3);
    CameraLimitLeft = CameraLimitTargetLeft = 0;
    CameraLimitRight = CameraLimitTargetRight = MapWidth * 32.0;
    const int bosses = EnemyPartPoolSize / Stage213BossParts;
    for (int n = 0; n < bosses; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        CreateEnemy(30 + 64 * band, 0, 100 + (n * 37) % 700, 120.0 + (n * 29) % 120, 0, -1, -1, 0, 0);
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& boss : EnemyPool) {
        if (boss.state != StateActive || boss.kind != 30) continue;
        boss.activeAge = boss.timer2;   // the volley is due
        if (boss.partCountB > 0 && boss.partListB[0] >= 0) {
            EnemyPartPool[boss.partListB[0]].timer = BalanceFrames(960, 2) - n % 8;
        }
        if (boss.partCountA > 2 && boss.partListA[2] >= 0) {
            EnemyPartPool[boss.partListA[2]].timer = BalanceFrames(320, 2) - n % 16;
        }
        ++n;
    }
}

void BM_Stage213BossesUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage213Bosses, [&] {
        int live = 0, parts = 0;
        for (const Enemy& e : EnemyPool) live += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        state.counters["bosses"] = live;
        state.counters["parts"] = parts;
        const int bosses = EnemyPartPoolSize / Stage213BossParts;
        RequireScene(state, live == bosses && parts == bosses * Stage213BossParts && PlayerDeathTimer == 0,
                     "the bosses or their parts are not all there");
    });
}

BENCHMARK(BM_Stage213BossesUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stage 207 on INSANE: as many serpents as the part pool holds (14 links
// each) over the water line of the base world, half of them about to leap
// and half about to rise, their paces spread from 10 to 43 so that they spit
// and throw firebombs within the timed frames, past the first 200 frames so
// that they splash; four sinking platforms; the rest of the bullet pool flame
// pillars and ground fires burning and running on the floor. The player cannot
// be hurt. Every 64 frames the world is built again.
constexpr int SerpentLinks = 14;

void FillStage207() {
    StartScene(207, 3, 3);
    FrameCounter = 300;
    CreateEnemy(20, 0, 448.0, 300.0, 0, -1, -1, 0, 0);
    const int serpents = EnemyPartPoolSize / SerpentLinks;
    for (int n = 0; n < serpents; ++n) {
        const int band = 1 + n / (EnemyBandEnd[1] - EnemyBandStart[1]);
        CreateEnemy(30 + 64 * band, 0, 100 + (n * 37) % 700, 500, 0, -1, -1, 0, 0);
    }
    for (int k = 0; k < 4; ++k) CreateEnemy(31 + 64 * 3, 0, 96 + 224 * k, 320, 0, -1, -1, 0, 0);
    RunSetupFrame();
    int n = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != 30) continue;
        e.phase = n % 2 == 0 ? 0 : 2;
        e.timer2 = 8 + 12 * (n % 5);
        e.timer4 = 10 + n % 34;
        ++n;
    }
    for (int i = 0; i < EnemyBulletPoolSize - 64; ++i) {
        const double x = 20.0 + (i * 29) % 856;
        if (i % 3 == 0) {
            FireEnemyBullet(21, i % 2, 1, 0, 0, x, 343.0, 4.8, i % 2 == 0 ? 0 : 512, 256, 0);
        } else {
            FireEnemyBullet(22, i % 2, 0, 0, 0, x, 343.0, 0, 0, 256, 0);
        }
    }
}

void BM_Stage207SerpentsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage207, [&] {
        int serpents = 0, links = 0, fires = 0;
        for (const Enemy& e : EnemyPool) serpents += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) links += p.state == StateActive && p.kind == 30 ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) fires += b.state != StateFree && b.kind >= 21 ? 1 : 0;
        state.counters["serpents"] = serpents;
        state.counters["links"] = links;
        state.counters["fires"] = fires;
        const int expected = EnemyPartPoolSize / SerpentLinks;
        RequireScene(state, serpents == expected && links == expected * SerpentLinks && PlayerDeathTimer == 0,
                     "the serpents or their links are not all there");
    });
}

BENCHMARK(BM_Stage207SerpentsUpdateOnly)->Unit(benchmark::kMicrosecond);

namespace {

// Stage 508 on INSANE: the elevator at the bottom of the view and the rest of
// the enemy pool wall pods of the four kinds and both weapon variants, in rows
// 200-380 px above it, so that every pod has woken, opened (the setup frames
// run their covers open) and attacks; the enemy bullet and missile pools
// are then topped up with the pods' bullets and homing missiles in flight.
// Every 64 frames the world is built again.
void FillElevatorPods() {
    StartScene(508, 6, 3);
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c < MapWidth; ++c) TerrainMap[r][c] = 0;
    }
    CreateEnemy(64 + 30, 0, 432.0, 434.0, 0, -1, -1, 0, 0);   // y 450 once set up
    for (int band = 0; band < EnemyBandCount; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band]; ++i) {
            const int k = i - EnemyBandStart[band];
            if (band == 1 && k == 0) continue;   // the elevator
            const int kind = 31 + i % 4;
            const double x = 40.0 + (i * 37) % 800;
            const double y = 30.0 + (i * 53) % 170;   // 220-390 px above the elevator's top
            CreateEnemy(64 * band + kind, static_cast<short>(i / 4 % 2), x, y, 0, -1, -1, 0, static_cast<short>(k));
        }
    }
    RunSetupFrame();
    for (int n = 0; n < 12; ++n) RunSetupFrame();   // the covers open
    static const int bulletKinds[] = {0, 1, 4, 5, 10, 12};
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        FireEnemyBullet(bulletKinds[i % 6], i % 2, 0, 0, 0, 40.0 + (i * 31) % 800, 60.0 + (i * 17) % 300, 1.0,
                        (i * 97) % 1024, 64, 0);
    }
    for (int i = 0; i < MissilePoolSize; ++i) CreateMissile(0, 0, 40.0 + (i * 43) % 800, 80.0 + (i * 29) % 250, i * 8);
}

void BM_ElevatorPodsUpdateOnly(benchmark::State& state) {
    RunScene(state, FillElevatorPods, [&] {
        int pods = 0, attacking = 0;
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateActive || e.kind < 31 || e.kind > 34) continue;
            ++pods;
            attacking += e.phase == 0 ? 1 : 0;
        }
        int parts = 0, bullets = 0, missiles = 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        for (const Missile& m : MissilePool) missiles += m.state != StateFree ? 1 : 0;
        state.counters["pods"] = pods;
        state.counters["attacking"] = attacking;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        state.counters["missiles"] = missiles;
        RequireScene(state, pods >= EnemyPoolSize - 8 && attacking >= pods - 8 && bullets >= EnemyBulletPoolSize - 8 &&
                                missiles >= MissilePoolSize - 8,
                     "the pods are not all awake and attacking, or the pools are not full");
    });
}

BENCHMARK(BM_ElevatorPodsUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The stage 417 fight on INSANE with as many sea serpents as the part pool
// holds (21 parts each), spread over the view with their bodies under it,
// all fighting: a third firing their fans, a third swinging and throwing
// bubbles, a third with their gills firing torpedoes; the missile pool full
// of bubbles and torpedoes in flight. All set up by their routines and
// Active; the player cannot be hurt. Every 64 frames the world is built again.
void FillStage417Fight() {
    StartScene(417, 5, 3);
    constexpr int Serpents = EnemyPartPoolSize / 21;
    for (int i = 0; i < Serpents; ++i) {
        const int band = 1 + i % 2;
        CreateEnemy(64 * band + 30, 0, 40.0 + (i * 53) % 816, 700.0 - 656.0, 0, -1, -1, 0, static_cast<short>(i));
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != 30 || e.partCountA < 21) continue;
        e.phase = 0;
        e.timer = -1;
        e.timer2 = -1;
        e.timer3 = 32;
        e.y = 700.0;
        EnemyPart& weapon = EnemyPartPool[e.partListA[15]];
        EnemyPart& head = EnemyPartPool[e.partListA[16]];
        if (n % 3 == 0) {
            weapon.phase = -2;   // the fan
            weapon.frame = 7;
        } else if (n % 3 == 1) {
            weapon.phase = 2;    // the swing with its bubbles
            weapon.frame = 7;
            weapon.angle = 320;
            weapon.real1 = 512;
        } else {
            head.phase = 1;      // the torpedoes
        }
        ++n;
    }
    for (int i = 0; i < MissilePoolSize; ++i) {
        CreateMissile(8 + i % 2, static_cast<short>(i % 2 == 0 ? i % 3 : 5), 60.0 + (i * 61) % 776,
                      60.0 + (i * 37) % 300, (i * 97) % 1024);
    }
    RunSetupFrame();
}

void BM_Stage417FightUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage417Fight, [&] {
        int serpents = 0, parts = 0, missiles = 0;
        for (const Enemy& e : EnemyPool) serpents += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const Missile& m : MissilePool) missiles += m.state != StateFree ? 1 : 0;
        state.counters["serpents"] = serpents;
        state.counters["parts"] = parts;
        state.counters["missiles"] = missiles;
        RequireScene(state, serpents == EnemyPartPoolSize / 21 && parts >= serpents * 21 && missiles > 100,
                     "the serpents are not all there");
    });
}

BENCHMARK(BM_Stage417FightUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The second boss of the INSANE final base: as many as the part pool holds (a
// core and four guns each), spread over the arena and following the player,
// a third with the core's orb volley running, a third with the burst guns
// firing, a third with the beam guns beaming; the enemy bullet pool full of
// aimed shots and bouncing orbs. Every 64 frames the world is built again.
void FillSecondBossFight() {
    StartScene(523, 6, 3);
    constexpr int Bosses = EnemyPartPoolSize / 5;
    int made = 0;
    for (int band = 1; band < EnemyBandCount && made < Bosses; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band] && made < Bosses; ++i) {
            CreateEnemy(35 + 64 * band, 0, 200.0 + (made * 37) % 500, 120.0 + (made * 23) % 300, 0, -1, -1, 0, 0);
            ++made;
        }
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != 35 || e.partCountB < 4) continue;
        if (n % 3 == 0) {
            EnemyPart& core = EnemyPartPool[e.partListA[0]];
            core.phase = 1;
            core.offsetY = 32;
            core.work2 = 20;
        } else if (n % 3 == 1) {
            for (int k = 0; k < 2; ++k) {
                EnemyPart& gun = EnemyPartPool[e.partListB[k]];
                gun.phase = 2;
                gun.blendAmount = 255;
                gun.work2 = 32;
            }
        } else {
            for (int k = 2; k < 4; ++k) EnemyPartPool[e.partListB[k]].phase = 9999;
        }
        ++n;
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const int kind = i % 2 == 0 ? 20 : 21;
        FireEnemyBullet(kind, i < EnemyBulletBandEnd[0] ? 0 : 1, 0, 0, 0, 200.0 + (i * 31) % 700, 150.0 + (i * 17) % 360,
                        2.5, (i * 97) % 1024, -1, 0);
    }
}

void BM_Stage523SecondBossUpdateOnly(benchmark::State& state) {
    RunScene(state, FillSecondBossFight, [&] {
        int bosses = 0, parts = 0, bullets = 0;
        for (const Enemy& e : EnemyPool) bosses += e.state == StateActive && e.kind == 35 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["bosses"] = bosses;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        RequireScene(state, bosses > 0 && parts >= bosses * 5, "the second bosses are not all there");
    });
}

BENCHMARK(BM_Stage523SecondBossUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The stage 528 fight on INSANE: as many gun platforms as the part pool holds
// (two arms of two segments and five guns each), spread over the arena and
// hovering, a quarter each with their side guns spraying, their belly gun
// due to drop a firebomb, their upper guns lobbing grenades and their arms
// sweeping; the enemy bullet pool topped up with firebombs falling, ground
// fires running and flame pillars burning. Every 64 frames the world is
// built again.
void FillStage528Fight() {
    StartScene(528, 6, 3);
    constexpr int Platforms = EnemyPartPoolSize / 9;
    int made = 0;
    for (int band = 1; band < EnemyBandCount && made < Platforms; ++band) {
        for (int i = EnemyBandStart[band]; i < EnemyBandEnd[band] && made < Platforms; ++i) {
            CreateEnemy(30 + 64 * band, 0, 300.0 + (made * 37) % 500, 300.0 + (made * 23) % 300, 0, -1, -1, 0, 0);
            ++made;
        }
    }
    RunSetupFrame();
    int n = 0;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.kind != 30 || e.partCountB < 5) continue;
        const int pattern = n % 4;
        e.phase = 1;
        e.timer = pattern;
        e.timer4 = 3;   // arrived
        if (pattern == 3) {
            for (int k : {1, 3}) {
                EnemyPart& arm = EnemyPartPool[e.partListA[k]];
                arm.phase = 2;
                arm.real2 = WrapAngle(arm.aimAngle + 64);
                arm.real3 = WrapAngle(arm.aimAngle - 64);
                arm.work1 = n % 8 < 4 ? 1 : -1;
                arm.auxInt = 1;   // sweeping
            }
        } else {
            const int first = pattern == 0 ? 2 : pattern == 1 ? 4 : 0;
            const int last = pattern == 0 ? 3 : pattern == 1 ? 4 : 1;
            for (int k = first; k <= last; ++k) {
                EnemyPart& gun = EnemyPartPool[e.partListB[k]];
                gun.phase = 2;
                gun.frame = static_cast<short>(gun.auxShort + 3);
                gun.real2 = 64.0;
                gun.timer = n % 20;
            }
        }
        ++n;
    }
    for (int i = 0; i < EnemyBulletPoolSize; ++i) {
        const int kind = 20 + i % 3;
        FireEnemyBullet(kind, i < EnemyBulletBandEnd[0] ? 0 : 1, 0, 0, 0, 200.0 + (i * 31) % 700,
                        kind == 20 ? 600.0 + (i * 17) % 300 : 984.0, kind == 22 ? 0.0 : 4.0,
                        kind == 21 ? (i % 2) * 512 : 256, -1, 0);
    }
}

void BM_Stage528FightUpdateOnly(benchmark::State& state) {
    RunScene(state, FillStage528Fight, [&] {
        int platforms = 0, parts = 0, bullets = 0;
        for (const Enemy& e : EnemyPool) platforms += e.state == StateActive && e.kind == 30 ? 1 : 0;
        for (const EnemyPart& p : EnemyPartPool) parts += p.state == StateActive ? 1 : 0;
        for (const EnemyBullet& b : EnemyBulletPool) bullets += b.state != StateFree ? 1 : 0;
        state.counters["platforms"] = platforms;
        state.counters["parts"] = parts;
        state.counters["bullets"] = bullets;
        RequireScene(state, platforms > 0 && parts >= platforms * 9, "the gun platforms are not all there");
    });
}

BENCHMARK(BM_Stage528FightUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
