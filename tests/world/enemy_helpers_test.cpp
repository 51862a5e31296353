/*
 * Calls the shared enemy helpers one at a time on hand-placed enemies and parts and compares the
 * fields they leave behind. Enemies turn through facing 0 for left to 3 for right, or facing6 from
 * 0 to 5, while turnTarget holds the side they are turning to. Age and timer are set by the tests,
 * since the helpers only read them to decide when to step. Part helpers reach their enemy through
 * the owner slot, so an enemy must be placed before its part. Angles count 1024 to the turn, with
 * 0 to the right and 256 down.
 */
#include <gtest/gtest.h>

#include "world/angles.h"
#include "world/effects.h"
#include "world/enemy_helpers.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

// A flat floor along row 10 (y 320) and a ceiling along row 2 (bottom at y 96).
class EnemyHelpersTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
        for (int c = 0; c < 40; ++c) {
            TerrainMap[10][c] = static_cast<TerrainCode>(1);
            TerrainMap[2][c] = static_cast<TerrainCode>(1);
        }
        PlayerX = 300;
        PlayerY = 300;
        // A running death timer would stop missiles from turning, so it starts at 0.
        PlayerDeathTimer = 0;
        // With no offset on this circle, the homing target depends only on the player's position
        // and crouch value.
        PlayerCircleDx[2] = 0;
        PlayerCircleDy[2] = 0;
    }
    // Links the part by the owner's slot number, not by a pointer. Helpers that are given only the
    // part can then find the facing and offsets of its enemy.
    static EnemyPart* PartOf(Enemy* owner, int slot) {
        EnemyPart* p = &EnemyPartPool[slot];
        ClearPart(p);
        p->owner = owner->slot;
        p->state = StateActive;
        return p;
    }
};

TEST_F(EnemyHelpersTest, FacingTakesThePlayersSideOnceAndKeepsIt) {
    struct Case { short directionX; double playerX; short direction, facing, facing6; };
    const Case cases[] = {
        {0, 100, -1, 0, 0},   // undecided, player on the left
        {0, 500, 1, 3, 5},    // undecided, player on the right
        {1, 100, 1, 3, 5},    // a side once chosen stays
        {-1, 500, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The enemy stands at x 300, so a player at 100 is on its left and one at 500 on its
        // right.
        Enemy* e = PlaceEnemy(5, 1, 300, 300);
        e->directionX = c.directionX;
        PlayerX = c.playerX;
        FaceEnemyToPlayer(e);
        EXPECT_EQ(e->directionX, c.direction);
        EXPECT_EQ(e->facing, c.facing);
        // The target equals the facing, so choosing a side this way leaves no turn to be played.
        EXPECT_EQ(e->turnTarget, c.facing);
        EXPECT_EQ(e->facing6, c.facing6);
    }
}

TEST_F(EnemyHelpersTest, IsFacingPlayerOnlyWhenSettledTowardIt) {
    struct Case { short facing; double playerX; bool result; };
    // Facings 1 and 2 are steps within a turn and never count, whichever side the player is on. A
    // player at exactly the same x does not count either, as the last case shows.
    const Case cases[] = {{3, 500, true}, {0, 100, true}, {3, 100, false}, {0, 500, false},
                          {1, 100, false}, {2, 500, false}, {3, 300, false}};
    for (const Case& c : cases) {
        Enemy* e = PlaceEnemy(5, 1, 300, 300);
        e->facing = c.facing;
        PlayerX = c.playerX;
        EXPECT_EQ(IsFacingPlayer(e), c.result) << c.facing << " " << c.playerX;
    }
}

TEST_F(EnemyHelpersTest, TurnStepsEveryThirdFrameTowardThePlayer) {
    Enemy* e = PlaceEnemy(5, 1, 300, 300);
    e->facing = 0;
    // A target of -1 means that none is chosen yet, so the first call has to take the player's
    // side.
    e->turnTarget = -1;
    PlayerX = 500;
    // age: facing and frame after the call.
    const short facings[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    // Facing steps at ages 0, 3 and 6. The in-between facings 1 and 2 use frame 1, and a settled
    // side uses frame 0.
    const short frames[] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    for (int age = 0; age < 10; ++age) {
        e->age = age;
        UpdateEnemyTurn(e, 1, 0);
        EXPECT_EQ(e->facing, facings[age]) << age;
        EXPECT_EQ(e->frame, frames[age]) << age;
    }
    EXPECT_EQ(e->turnTarget, 3);
    // By velocity: moving left turns back; the player is ignored.
    e->velocityX = -1;
    // The last two arguments choose what gives the side: the player before, the velocity here. The
    // player is still on the right at 500, so the way back to 0 comes from the velocity alone.
    for (int age = 0; age < 9; ++age) {
        e->age = age;
        UpdateEnemyTurn(e, 0, 1);
    }
    EXPECT_EQ(e->facing, 0);
    EXPECT_EQ(e->turnTarget, 0);
}

TEST_F(EnemyHelpersTest, SixStepTurnRunsThroughItsTurningFrames) {
    Enemy* e = PlaceEnemy(5, 1, 300, 300);
    e->facing6 = 0;
    e->facing = 0;
    e->turnTarget = -1;
    e->velocityX = 2;
    struct Step { short facing6, facing, frame; };
    // Facing follows the finer value as (facing6 + 1) / 2 in whole numbers: 3 gives 2 and 5 gives
    // 3. The frames rise to 2 in the middle of the turn and fall again.
    const Step steps[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {4, 2, 1}, {5, 3, 0}, {5, 3, 0}};
    for (int i = 0; i < 6; ++i) {
        // Ages in steps of 3 make each call a turning step. The sixth call finds the turn finished
        // and must not run past 5.
        e->age = i * 3;
        UpdateEnemyTurn6(e, 0, 1);
        EXPECT_EQ(e->facing6, steps[i].facing6) << i;
        EXPECT_EQ(e->facing, steps[i].facing) << i;
        EXPECT_EQ(e->frame, steps[i].frame) << i;
    }
    e->frame = 7;
    ResetEnemyTurn6(e);
    EXPECT_EQ(e->frame, 0);
    EXPECT_EQ(e->facing6, 5);
}

TEST_F(EnemyHelpersTest, WalkCycleRunsForwardWhenMovingTheWayItFacesAndBackwardOtherwise) {
    struct Case { const char* what; short facing; double velocityX; short frame; int timer; short result;
                  short turnTarget; };
    const Case cases[] = {
        {"outside the range resets", 3, 1, 2, 8, 4, 3},
        {"forward on a step", 3, 1, 7, 8, 8, 3},
        {"not on a step", 3, 1, 7, 9, 7, 3},
        {"forward wraps past the last", 0, -1, 15, 4, 4, 0},
        {"standing still runs backward", 3, 0, 7, 4, 6, -1},
        {"backward wraps below the first", 3, 0, 4, 4, 15, -1},
        {"moving against the facing runs backward", 0, 1, 9, 4, 8, 3},
    };
    for (const Case& c : cases) {
        Enemy* e = PlaceEnemy(5, 1, 300, 300);
        e->facing = c.facing;
        e->velocityX = c.velocityX;
        e->frame = c.frame;
        e->timer = c.timer;
        e->turnTarget = -1;
        // The range is 4 to 15 and a step falls on timers divisible by 4. Forward from 15 wraps to
        // 4, and backward from 4 wraps to 15.
        AnimateEnemyFrames(e, 4, 15, 4);
        EXPECT_EQ(e->frame, c.result) << c.what;
        // The target comes from the velocity, 3 for right and 0 for left. At zero velocity there
        // is no side to take, so it stays -1.
        EXPECT_EQ(e->turnTarget, c.turnTarget) << c.what;
    }
}

TEST_F(EnemyHelpersTest, AirWalkStopsAtItsLastFrameAndIdleLoops) {
    Enemy* e = PlaceEnemy(5, 1, 300, 300);
    e->frame = 5;
    for (int t = 0; t < 40; ++t) {
        AnimateEnemyWalk(e);
        ++e->timer;
    }
    // The air walk holds its last frame, unlike the walk cycle, which wraps.
    EXPECT_EQ(e->frame, 19);
    // Landing: the walk cycle resets the frame into its range.
    e->timer = 3;
    // Frame 19 lies outside 4 to 15, so the cycle starts over at 4. It restarts the timer as well,
    // which is why a timer of 3 comes back as 1.
    AnimateEnemyFrames(e, 4, 15, 4);
    EXPECT_EQ(e->frame, 4);
    EXPECT_EQ(e->timer, 1);

    e->frame = 3;
    e->timer = 8;
    e->facing = 2;
    // With 0 as the second argument, an unfinished turn at facing 2 is sent on to the nearer side,
    // 3. With 1, the target is the player's side instead.
    AnimateEnemyIdle(e, 0);
    EXPECT_EQ(e->frame, 0) << "wraps from 3 to 0";
    EXPECT_EQ(e->turnTarget, 3);
    PlayerX = 100;
    AnimateEnemyIdle(e, 1);
    EXPECT_EQ(e->turnTarget, 0);
}

TEST_F(EnemyHelpersTest, SolidListTakesTheFirstFreeEntryAndAFullListFreesTheEnemy) {
    Enemy* a = PlaceEnemy(3, 1, 0, 0);
    Enemy* b = PlaceEnemy(4, 1, 0, 0);
    // A slot number marks an entry as taken, whether or not such an enemy is live. The count
    // covers the entries up to the last one used, gaps included.
    SolidEnemyList[0] = 77;
    SolidEnemyCount = 1;
    RegisterSolidEnemy(a, SolidBlock);
    EXPECT_EQ(a->solidType, SolidBlock);
    EXPECT_EQ(a->solidListIndex, 1);
    EXPECT_EQ(SolidEnemyList[1], 3);
    EXPECT_EQ(SolidEnemyCount, 2);
    SolidEnemyList[0] = -1;  // a gap left by a freed enemy is reused; the count stays
    RegisterSolidEnemy(b, SolidLateUpdate);
    EXPECT_EQ(b->solidListIndex, 0);
    EXPECT_EQ(SolidEnemyCount, 2);

    // With no entry left at -1, there is no room for the next enemy. It is freed rather than left
    // in the world without being solid, and the list keeps its old entries.
    for (short& entry : SolidEnemyList) entry = 9;
    Enemy* c = PlaceEnemy(6, 1, 0, 0);
    RegisterSolidEnemy(c, SolidBlock);
    EXPECT_EQ(c->state, StateFree) << "the 449th solid enemy";
    for (short entry : SolidEnemyList) ASSERT_EQ(entry, 9);
}

TEST_F(EnemyHelpersTest, KnockDownHopsBackLandsAndFadesOut) {
    Enemy* e = PlaceEnemy(5, 1, 200, 290);
    e->state = StateDying;
    e->facing = 1;
    e->bodyOffsetY = -6;
    e->boxTop = 20;
    e->boxBottom = 10;
    e->blendAmount = 255;
    // The first call only sets up the fall: the body offset of -6 is folded into y, 290 - 6 = 284,
    // and the box is closed. Frame 24 is for the air and 25 for the ground.
    KnockDownEnemy(e, 24, 25);
    EXPECT_EQ(e->state, 4);
    EXPECT_DOUBLE_EQ(e->velocityX, 1.6) << "thrown away from its facing";
    EXPECT_DOUBLE_EQ(e->velocityY, -1.2);
    EXPECT_DOUBLE_EQ(e->y, 284);
    EXPECT_EQ(e->bodyOffsetY, 0);
    EXPECT_EQ(e->boxTop, 0);
    EXPECT_EQ(e->boxBottom, 0);
    EXPECT_EQ(e->frame, 24);
    // Facing 1 is within a turn to the left side, so it settles to 0 and the enemy is thrown to
    // the right.
    EXPECT_EQ(e->facing, 0);
    int frames = 0;
    // State 4 is the fall and state 5 the fade. The limit stops the loop if the enemy never lands.
    while (e->state == 4 && frames < 200) {
        KnockDownEnemy(e, 24, 25);
        ++frames;
    }
    ASSERT_EQ(e->state, 5) << "lands on the floor";
    EXPECT_GT(e->x, 200);
    EXPECT_NEAR(e->y, 318, 3);
    EXPECT_EQ(e->frame, 25);
    EXPECT_EQ(e->blendMode, BlendAlpha);
    frames = 0;
    while (e->state == 5) {
        KnockDownEnemy(e, 24, 25);
        ++frames;
    }
    // Fifteen steps of 16 leave 255 - 240 = 15, and the sixteenth goes below zero and frees the
    // enemy.
    EXPECT_EQ(frames, 16) << "fades by 16 a frame from 255";
    EXPECT_EQ(e->state, StateFree);
}

TEST_F(EnemyHelpersTest, GravityAcceleratesToItsLimitAndLandsOnTheFloor) {
    Enemy* e = PlaceEnemy(5, 1, 200, 150);
    e->airborne = 1;
    e->bodyOffsetY = 5;
    ApplyEnemyGravity(e);
    EXPECT_EQ(e->bodyOffsetY, 0);
    EXPECT_DOUBLE_EQ(e->velocityY, 0.08);
    // The enemy starts at y 150, so the loop ends by landing long before 300 calls. Landing clears
    // airborne, and that ends the loop.
    for (int i = 0; i < 300 && e->airborne == 1; ++i) {
        EXPECT_LE(e->velocityY, 6.4);
        ApplyEnemyGravity(e);
    }
    EXPECT_EQ(e->airborne, 0);
    // The enemy comes to rest 2 pixels above the floor's top edge at 320.
    EXPECT_NEAR(e->y, 318, 0.5);
    EXPECT_DOUBLE_EQ(e->x, 200) << "the light gravity does not carry the enemy sideways";

    Enemy* h = PlaceEnemy(6, 1, 200, 150);
    h->velocityX = 2;
    h->airborne = 1;
    // The heavy form adds twice the pull per frame and also moves the enemy by its horizontal
    // velocity.
    ApplyEnemyGravityHeavy(h);
    EXPECT_DOUBLE_EQ(h->velocityY, 0.16);
    EXPECT_DOUBLE_EQ(h->x, 202);
}

TEST_F(EnemyHelpersTest, SnapsToFloorOrCeilingWithinTheGap) {
    struct Case { const char* what; double y; double maxGap; unsigned char mark; double resultY; short state;
                  unsigned char airborne; };
    // Box bottom 10: the allowed drop is maxGap + 10.
    const Case cases[] = {
        {"close floor", 290, 16, 0, 310, StateActive, 0},
        {"gap counts the box bottom twice", 285, 16, 0, 310, StateActive, 0},
        {"too far, marked airborne", 200, 16, 1, 200, StateActive, 1},
        {"too far, freed", 200, 16, 0, 200, StateFree, 0},
    };
    for (const Case& c : cases) {
        Enemy* e = PlaceEnemy(5, 1, 200, c.y);
        e->boxBottom = 10;
        // From y 285 the box bottom is at 295 and the floor at 320, a gap of 25 within 16 + 10, so
        // y becomes 320 - 10 = 310. The last argument decides what a miss does: 1 leaves the enemy
        // in place as airborne, 0 frees it.
        SnapEnemyToFloor(e, c.maxGap, c.mark);
        EXPECT_DOUBLE_EQ(e->y, c.resultY) << c.what;
        EXPECT_EQ(e->state, c.state) << c.what;
        EXPECT_EQ(e->airborne, c.airborne) << c.what;
    }
    // A column with no floor at all frees the enemy.
    TerrainMap[10][20] = static_cast<TerrainCode>(0);
    // This is the middle of column 20, where the floor tile has just been removed, so the probe
    // finds nothing below.
    Enemy* pit = PlaceEnemy(5, 1, 20 * 32 + 16, 300);
    SnapEnemyToFloor(pit, 16, 0);
    EXPECT_EQ(pit->state, StateFree);

    Enemy* up = PlaceEnemy(6, 1, 200, 110);
    up->boxTop = 4;
    SnapEnemyToCeiling(up, 16);
    // The box top goes to the ceiling's lower edge: 96 + 4 = 100. The snap takes no airborne mark,
    // so an enemy too far below is freed.
    EXPECT_DOUBLE_EQ(up->y, 100);
    Enemy* far = PlaceEnemy(7, 1, 200, 200);
    far->boxTop = 4;
    SnapEnemyToCeiling(far, 16);
    EXPECT_EQ(far->state, StateFree);
}

TEST_F(EnemyHelpersTest, WaterKillsAndHalfBlocksHurtEveryFourthFrame) {
    TerrainMap[5][3] = static_cast<TerrainCode>(78);   // water
    TerrainMap[5][8] = static_cast<TerrainCode>(76);   // half block
    // The box is smaller than a tile, so an enemy in the middle of a tile touches that tile alone.
    const auto box = [](Enemy* e) { e->boxTop = 8; e->boxBottom = 8; e->boxHalfWidth = 4; e->hitPoints = 100; };
    Enemy* w = PlaceEnemy(5, 1, 3 * 32 + 16, 5 * 32 + 16);
    box(w);
    ProbeEnemySurface(w);
    // Water kills through the state and leaves the hit points as they were, so the hit points do
    // not tell whether such an enemy is dead.
    EXPECT_EQ(w->state, StateDying);
    EXPECT_EQ(w->hitPoints, 100);

    Enemy* h = PlaceEnemy(6, 1, 8 * 32 + 16, 5 * 32 + 16);
    box(h);
    for (int age = 0; age < 8; ++age) {
        h->age = age;
        ProbeEnemySurface(h);
    }
    // The damage falls on ages divisible by 4 and is 8 each time: 100 - 2 x 8 = 84.
    EXPECT_EQ(h->hitPoints, 84) << "ages 0 and 4";
    EXPECT_EQ(h->state, StateActive);

    Enemy* dry = PlaceEnemy(7, 1, 12 * 32, 5 * 32 + 16);
    box(dry);
    ProbeEnemySurface(dry);
    EXPECT_EQ(dry->hitPoints, 100);
    EXPECT_EQ(dry->state, StateActive);
}

TEST_F(EnemyHelpersTest, HomingTurnsByItsRateAndHoldsWhileThePlayerDies) {
    Missile* m = &MissilePool[0];
    ClearMissile(m);
    m->x = 100;
    m->y = 300;
    m->direction = 768;  // straight up; the player is to the right
    m->speed = 2;
    PlayerX = 400;
    PlayerY = 300;
    PlayerCrouch = -4;  // standing: the head circle sits 3 pixels higher
    // The result is the full bearing to the player, although the missile itself turns by at most
    // the given 8 a call.
    const short toPlayer = SteerMissileTowardPlayer(m, 8);
    EXPECT_EQ(toPlayer, AngleBetween(100, 300, 400, 297));
    // The player lies clockwise of straight up, so the rate is added: 768 + 8 = 776.
    EXPECT_DOUBLE_EQ(m->direction, 776);
    EXPECT_NEAR(m->velocityX, CosineTable[776] * 2, 1e-12);
    EXPECT_NEAR(m->x, 100 + CosineTable[776] * 2, 1e-12);
    EXPECT_NEAR(m->y, 300 + SineTable[776] * 2, 1e-12);

    PlayerDeathTimer = 5;
    SteerMissileTowardPlayer(m, 8);
    EXPECT_DOUBLE_EQ(m->direction, 776) << "no turn while the player dies";
    // This is the second step of speed 2 along the same direction, so the distance from the start
    // is 4.
    EXPECT_NEAR(m->x, 100 + CosineTable[776] * 4, 1e-12) << "but it still moves";
}

TEST_F(EnemyHelpersTest, AnglesAreMirroredIntoTheHalfTheOwnerFaces) {
    Enemy* owner = PlaceEnemy(5, 1, 0, 0);
    EnemyPart* p = PartOf(owner, 0);
    struct Case { short facing; short angle; short result; };
    const Case cases[] = {
        {3, 512, 0}, {3, 300, 212}, {3, 700, 836}, {3, 256, 256}, {3, 768, 768}, {3, 100, 100},
        {0, 0, 512}, {0, 100, 412}, {0, 900, 636}, {0, 256, 256}, {0, 768, 768}, {0, 600, 600},
        {1, 1000, 536},
    };
    for (const Case& c : cases) {
        owner->facing = c.facing;
        // An angle in the wrong half becomes 512 minus itself, wrapped into 0 to 1023: 700 gives
        // -188, which is 836. Straight down and straight up belong to both halves and stay. Facing
        // 1 is treated as left.
        EXPECT_EQ(MirrorAngleToFacing(p, c.angle), c.result) << c.facing << " " << c.angle;
        p->aimAngle = c.angle;
        p->angle = c.angle;
        // The part's own form changes both the aim and the drawn angle, and takes the facing from
        // the owner.
        MirrorPartAnglesToFacing(p);
        EXPECT_DOUBLE_EQ(p->aimAngle, c.result);
        EXPECT_DOUBLE_EQ(p->angle, c.result);
    }
}

TEST_F(EnemyHelpersTest, OwnerTiltsByAQuarterOfThePartsAim) {
    Enemy* owner = PlaceEnemy(5, 1, 0, 0);
    EnemyPart* p = PartOf(owner, 0);
    struct Case { short facing; double aim; short result; };
    const Case cases[] = {
        {3, 100, 25}, {0, 400, 996}, {3, 900, 993}, {0, 600, 1046}, {3, 2, 77}, {3, 512, 77}, {3, 1022, 77},
    };
    for (const Case& c : cases) {
        owner->facing = c.facing;
        // The value 77 shows when the tilt is skipped, as it is for aims almost level and for one
        // pointing backward.
        owner->angle = 77;
        p->aimAngle = c.aim;
        TiltOwnerToPartAim(p);
        // The aim is measured from the facing side and divided by 4. Facing left with aim 400
        // gives (400 - 512) / 4 = -28, stored as 996. A positive tilt on the left is not wrapped:
        // 600 gives 1024 + 22 = 1046.
        EXPECT_EQ(owner->angle, c.result) << c.facing << " " << c.aim;
    }
}

TEST_F(EnemyHelpersTest, RecoilPushesBackAlongTheAimAndTheBobSwingsSideways) {
    Enemy* owner = PlaceEnemy(5, 1, 0, 0);
    owner->bodyOffsetY = -3;
    owner->bobAngle = 0;
    EnemyPart* p = PartOf(owner, 0);
    p->x = 100;
    p->y = 100;
    p->aimAngle = 0;
    p->recoil = 4;
    p->facing = 3;
    // The recoil moves the part against its aim, 100 - 4 = 96, and the owner's body offset of -3
    // goes onto y.
    ApplyPartRecoil(p, 0);
    EXPECT_DOUBLE_EQ(p->x, 96);
    EXPECT_DOUBLE_EQ(p->y, 97);
    // Bob 0 + 256 points straight down: no sideways swing, a lift of 2 x the shift.
    p->x = 100;
    p->y = 100;
    p->recoil = 0;
    ApplyPartRecoil(p, 5);
    EXPECT_NEAR(p->x, 100, 1e-12);
    EXPECT_NEAR(p->y, 100 - 3 - 10, 1e-12);
    // Bob 768 + 256 wraps to 0 and swings fully sideways; a left-facing part swings the other way.
    owner->bobAngle = 768;
    p->x = 100;
    p->y = 100;
    // The bob is now sideways, so y gets only the body offset of -3 and no lift. The full shift of
    // 5 goes into x.
    ApplyPartRecoil(p, 5);
    EXPECT_NEAR(p->x, 105, 1e-12);
    EXPECT_NEAR(p->y, 97, 1e-12);
    p->facing = 0;
    p->x = 100;
    ApplyPartRecoil(p, 5);
    EXPECT_NEAR(p->x, 95, 1e-12);
}

TEST_F(EnemyHelpersTest, WheelRollsOnlyOnTheGroundAndALegStopsAtTheVertical) {
    Enemy* owner = PlaceEnemy(5, 1, 100, 100);
    EnemyPart* p = PartOf(owner, 0);
    p->state = StateNew;
    p->work1 = 9;
    p->rollAngle = 500;
    owner->velocityX = 3;
    // The first update only activates the part and clears work1, so the owner's speed of 3 does
    // not turn the wheel yet.
    UpdateWheelPart(p, owner, 5, 0);
    EXPECT_EQ(p->state, StateActive);
    EXPECT_EQ(p->work1, 0);
    EXPECT_EQ(p->rollAngle, 500) << "nothing else in its first frame";

    struct Case { const char* what; short before; double velocityX; unsigned char airborne; short after; };
    const Case cases[] = {
        {"rolls forward", 100, 3, 0, 137},
        {"rolls back", 100, -3, 0, 63},
        {"held in the air", 100, 3, 1, 100},
        {"crossing the bottom snaps to 512", 500, 3, 0, 512},
        {"crossing it backward too", 530, -3, 0, 512},
        {"crossing the top snaps to 0", 1000, 3, 0, 0},
        {"crossing it backward too", 20, -3, 0, 0},
    };
    for (const Case& c : cases) {
        p->rollAngle = c.before;
        owner->velocityX = c.velocityX;
        owner->airborne = c.airborne;
        // A speed of 3 turns the wheel by 37. From 500 that would give 537, past the vertical at
        // 512, so the leg stops there. From 20 backward it would pass 0 and stops at 0.
        UpdateWheelPartSnapped(p, owner, 5, 0);
        EXPECT_EQ(p->rollAngle, c.after) << c.what;
    }
}

TEST_F(EnemyHelpersTest, ShellCasingFliesUpAwayFromTheGun) {
    Enemy* owner = PlaceEnemy(5, 1, 200, 100);
    owner->bodyOffsetY = -4;
    EnemyPart* p = PartOf(owner, 0);
    struct Case { short facing; double x; int low, high; };
    // Straight up is 768, and the two ranges lie 64 to either side of it with a spread of 8. A gun
    // facing left throws its casing up and to the right, from 8 pixels behind the part.
    const Case cases[] = {{0, 208, 824, 840}, {3, 192, 696, 712}};
    for (const Case& c : cases) {
        // An empty pool puts the casing into the first slot of band 0, where the test reads it.
        ResetEffectPool();
        owner->facing = c.facing;
        SpawnExhaustSpark(p);
        const Effect& fx = EffectPool[EffectBandStart[0]];
        ASSERT_NE(fx.state, 0);
        EXPECT_EQ(fx.kind, 8);
        EXPECT_DOUBLE_EQ(fx.x, c.x);
        // The height is 100 less the body offset of 4 and a further 8. The casing has not been
        // updated yet, so direction still holds the launch angle and not the spin.
        EXPECT_DOUBLE_EQ(fx.y, 88);
        EXPECT_GE(fx.direction, c.low);
        EXPECT_LE(fx.direction, c.high);
        EXPECT_EQ(fx.rotation, fx.direction);
    }
}

}  // namespace
