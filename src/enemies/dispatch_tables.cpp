// The dispatch tables: for every kind of enemy, part, bullet and missile, the
// routine that runs it, by area and by stage.
#include "world/behaviour_dispatch.h"

#include "enemies/regular/area1_bullets.h"
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"
#include "enemies/regular/area2_enemies.h"
#include "enemies/regular/area2_parts.h"
#include "enemies/regular/area3_bullets.h"
#include "enemies/regular/area3_enemies.h"
#include "enemies/regular/area3_missiles.h"
#include "enemies/regular/area3_parts.h"
#include "enemies/regular/area4_bullets.h"
#include "enemies/regular/area4_enemies.h"
#include "enemies/regular/area4_parts.h"
#include "enemies/regular/area5_bullets.h"
#include "enemies/regular/area5_enemies.h"
#include "enemies/regular/area5_hatches.h"
#include "enemies/regular/area5_parts.h"
#include "enemies/regular/area6_bullets.h"
#include "enemies/regular/area6_enemies.h"
#include "enemies/regular/area6_parts.h"
#include "enemies/regular/common_bullets.h"
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_missiles.h"
#include "enemies/regular/common_parts.h"
#include "enemies/stage/stage_1.h"
#include "enemies/stage/stage_10.h"
#include "enemies/stage/stage_111.h"
#include "enemies/stage/stage_115.h"
#include "enemies/stage/stage_119.h"
#include "enemies/stage/stage_120.h"
#include "enemies/stage/stage_201.h"
#include "enemies/stage/stage_205.h"
#include "enemies/stage/stage_207.h"
#include "enemies/stage/stage_213.h"
#include "enemies/stage/stage_302.h"
#include "enemies/stage/stage_307.h"
#include "enemies/stage/stage_310.h"
#include "enemies/stage/stage_315.h"
#include "enemies/stage/stage_317.h"
#include "enemies/stage/stage_320.h"
#include "enemies/stage/stage_323.h"
#include "enemies/stage/stage_406.h"
#include "enemies/stage/stage_412.h"
#include "enemies/stage/stage_417.h"
#include "enemies/stage/stage_419.h"
#include "enemies/stage/stage_503.h"
#include "enemies/stage/stage_504.h"
#include "enemies/stage/stage_506.h"
#include "enemies/stage/stage_508.h"
#include "enemies/stage/stage_523.h"
#include "enemies/stage/stage_524.h"
#include "enemies/stage/stage_526.h"
#include "enemies/stage/stage_528.h"
#include "enemies/stage/stage_6.h"
#include "enemies/stage/stage_8.h"

namespace {

// One line of the per-stage enemy table: a stage number and the entries that stage gives to its
// own kinds. Find scans these rows for the stage number and then indexes kinds by the kind's
// distance from the first stage kind, so an entry's meaning comes wholly from its position. The
// four families each have such a row type, differing in entry type and width, and share one lookup
// template.
struct EnemyStageRow {
    short stage;
    // Index n is enemy kind 30 + n, so the eight entries cover kinds 30 to 37. The length must
    // agree with the last template argument in FindEnemyDispatch. A row with fewer initialisers
    // would still compile, with its tail filled from empty initialisers instead of kNone, so every
    // row spells out all eight.
    EnemyDispatch kinds[8];
};
// Has the same layout as the enemy row but is looked up on its own: a stage may have a row in one
// table and none in the other. Stage 205, for example, has enemy kinds of its own but no part row,
// so part kinds 30 to 36 resolve to None there.
struct PartStageRow {
    short stage;
    // Seven entries for part kinds 30 to 36, one fewer than for enemies. Part kind 37 is therefore
    // out of the table in every stage, while enemy kind 37 is a valid number.
    PartDispatch kinds[7];
};
// Stage bullets start at kind 20 instead of 30, because the bullet family has a much shorter range
// of area kinds. The row itself does not record that base; FindBulletDispatch passes it to Find.
struct BulletStageRow {
    short stage;
    // Index n is bullet kind 20 + n, up to 25. In stage 526 the two leading kNone entries keep
    // BulletStage119SlashBeam at index 2, the same kind 22 that it has in stages 119, 320 and 520.
    BulletDispatch kinds[6];
};
// The narrowest row of the four, with its base at kind 8. The numbers below it are the common
// kinds 0 to 5, the area kind 6 and the empty kind 7.
struct MissileStageRow {
    short stage;
    // Index 0 is missile kind 8 and index 1 is kind 9; a kind of 10 or more is out of the table.
    MissileDispatch kinds[2];
};

// A valid kind number with nothing to run. It also holds the column: in stage 214 two of these
// stand before EnemyStage205WaterSurface, so that routine stays kind 32 as in stage 205. Being a
// bare brace list, the macro names no type and can initialise an entry of any of the four
// families.
#define kNone {DispatchAction::None, nullptr, 0}
// Kept apart from kNone by its action alone, since both carry a null routine and 0. Enemy kind 32
// of stage 8 is the one entry that uses it.
#define kSetFree {DispatchAction::SetFree, nullptr, 0}
// The ordinary entry, with the third member unused and set to 0. One routine may stand under
// several kinds, as PartCommonFollower does for part kinds 1, 2, 5 and 8, so changing such a
// routine affects every kind that names it.
#define Run(routine) {DispatchAction::Routine, routine, 0}
// Carries a routine just as Run does, so a reader of the entry has to go by the action, not by
// whether the pointer is set. It is used for enemy kind 32 of stage 1.
#define NewOnly(routine) {DispatchAction::NewOnly, routine, 0}
// Also pairs a routine with an action other than Routine. Its one use is enemy kind 35 of stage
// 526; replacing it with Run would keep the pointer but lose the distinction.
#define Blinker(routine) {DispatchAction::Blinker, routine, 0}
// Has no routine: the flag in the third member is the whole of its data. Zero is a real flag, used
// by stage 504, and stage 523 uses -1, so a gate must be recognised by its action and not by a
// non-zero number. Several stages, such as 10 and 120, name a gate routine of their own with Run
// instead.
#define Gate(flag) {DispatchAction::BossGate, nullptr, flag}
// Uses the same third member as Gate, here for a radius, so the number can be read only together
// with the action. It differs from Run(PartCommonFollower), which stores a routine and leaves the
// number 0. Part kind 20 in area 6, for instance, yields radius 112, and kind 21 there yields 24.
#define Follower(radius) {DispatchAction::Follower, nullptr, radius}

// Enemies.
// Kinds 0-15, the same everywhere.
const EnemyDispatch EnemyCommonKinds[] = {
    Run(EnemyCommonMeleeTrooper),  // 0
    Run(EnemyCommonRifleTrooper),  // 1
    Run(EnemyCommonLightTrooper),  // 2
    Run(EnemyCommonDashTrooper),  // 3
    Run(EnemyCommonDiveBomber),  // 4
    Run(EnemyCommonHopBomb),  // 5
    Run(EnemyCommonMortarBattery),  // 6
    Run(EnemyCommonGunFlyer),  // 7
    Run(EnemyCommonGrenadeTrooper),  // 8
    Run(EnemyCommonPopupTurret),  // 9
    Run(EnemyCommonMissileWalker),  // 10
    Run(EnemyCommonBeamWalker),  // 11
    Run(EnemyCommonMapFixture),  // 12
    Run(EnemyCommonBreakableBlock),  // 13
    Run(EnemyCommonMovingPlatform),  // 14
    Run(EnemyCommonMessageSign),  // 15
};

// The kinds chosen by area, one row per kind, areas 1 to 6.
const EnemyDispatch EnemyAreaKinds[][6] = {
    {Run(EnemyArea1MechWalker), Run(EnemyArea2SawHopper), Run(EnemyArea3VolcanoVent), Run(EnemyArea4DroneHatch), Run(EnemyArea5TimedWaterfall), Run(EnemyArea1MechWalker)},
    {Run(EnemyArea1PodCarrier), Run(EnemyArea2RailSaw), Run(EnemyArea3SwoopFlyer), Run(EnemyArea4DartDrone), Run(EnemyArea3SwoopFlyer), Run(EnemyArea6PodCarrier)},
    {Run(EnemyArea1RifleWalker), Run(EnemyArea1RifleWalker), Run(EnemyArea1RifleWalker), Run(EnemyArea1RifleWalker), Run(EnemyArea1RifleWalker), Run(EnemyArea1RifleWalker)},
    {Run(EnemyArea1GatlingWalker), Run(EnemyArea2OrbitDrone), Run(EnemyArea1GatlingWalker), Run(EnemyArea1GatlingWalker), Run(EnemyArea1GatlingWalker), Run(EnemyArea1GatlingWalker)},
    {Run(EnemyArea1BeamWalker), Run(EnemyArea2HoverDrone), Run(EnemyArea3WaterSurface), Run(EnemyArea1BeamWalker), Run(EnemyArea5CrumblingBlock), Run(EnemyArea6CarrierHatch)},
    {Run(EnemyArea1BombHatch), Run(EnemyArea2SawLauncher), Run(EnemyArea3LeapingMine), Run(EnemyArea4LaserSpinner), Run(EnemyArea1BombHatch), Run(EnemyArea1BombHatch)},
    {Run(EnemyArea1TrooperHatch), Run(EnemyArea2SawCatcher), kNone, Run(EnemyArea4Switch), Run(EnemyArea5TrooperHatch), Run(EnemyArea6TrooperHatch)},
    {Run(EnemyArea1MissileCrawler), kNone, kNone, Run(EnemyArea1MissileCrawler), Run(EnemyArea1MissileCrawler), Run(EnemyArea1MissileCrawler)},
    {Run(EnemyArea1WallCannon), kNone, kNone, Run(EnemyArea4ElectricBarrier), Run(EnemyArea5WaterStrip), Run(EnemyArea6HiddenWallGun)},
    {Run(EnemyArea1Waterfall), kNone, kNone, Run(EnemyArea4Gunship), Run(EnemyArea5BubbleVent), Run(EnemyArea6SpreadTrooper)},
    {kNone, kNone, kNone, Run(EnemyArea4ElectricBarrier), Run(EnemyArea5SplittingBubble), Run(EnemyArea6HeavyTrooperHatch)},
    {kNone, kNone, kNone, Run(EnemyArea4DropSpawner), Run(EnemyArea5SlimeSpawner), Run(EnemyArea6PopupTurret)},
    {kNone, kNone, kNone, Run(EnemyArea4CrossTurret), Run(EnemyArea5Slime), Run(EnemyArea6FanWalker)},
    {Run(EnemyArea1RainStorm), kNone, kNone, Run(EnemyArea1TrooperHatch), kNone, kNone},
};

// The kinds chosen by stage: one row per stage, from kind 30 (bullets: 20) up.
const EnemyStageRow EnemyStageKinds[] = {
    {1, {Run(EnemyStage1Vtol), Run(EnemyStage1Truck), NewOnly(EnemyStage1OpeningScene), Run(EnemyStage1Soldier), Run(EnemyStage1Walker), Run(EnemyStage1Shell), Run(EnemyStage1Cyborg), kNone}},
    {6, {Run(EnemyStage6Boss), Run(EnemyStage6Hatch), Gate(2), kNone, kNone, kNone, kNone, kNone}},
    {8, {Run(EnemyStage8ShuttleWall), Run(EnemyStage8CrusherWall), kSetFree, kNone, kNone, kNone, kNone, kNone}},
    {10, {Run(EnemyStage10Boss), Run(EnemyStage10FloorSlab), Run(EnemyStage10BossGate), kNone, kNone, kNone, kNone, kNone}},
    {15, {Run(EnemyStage8ShuttleWall), Run(EnemyStage8CrusherWall), kNone, kNone, kNone, kNone, kNone, kNone}},
    {30, {Run(EnemyStage8ShuttleWall), Run(EnemyStage8CrusherWall), kNone, kNone, kNone, kNone, kNone, kNone}},
    {111, {Run(EnemyStage111Boss), Gate(2), kNone, kNone, kNone, kNone, kNone, kNone}},
    {115, {Run(EnemyStage115Boss), kNone, Gate(8), kNone, kNone, kNone, kNone, kNone}},
    {119, {Run(EnemyStage119Raider), Run(EnemyStage119Gemini), Run(EnemyStage119RailgunDebris), kNone, kNone, kNone, kNone, kNone}},
    {120, {Run(EnemyStage120Boss), Run(EnemyStage120Gemini), Run(EnemyStage120BossGate), Run(EnemyStage120Switch), Run(EnemyStage120Trap), kNone, kNone, kNone}},
    {201, {Run(EnemyStage201Lift), kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {205, {Run(EnemyStage205Lift), Run(EnemyStage205Switch), Run(EnemyStage205WaterSurface), kNone, kNone, kNone, kNone, kNone}},
    {207, {Run(EnemyStage207Boss), Run(EnemyStage207Platform), Gate(7), kNone, kNone, kNone, kNone, kNone}},
    {213, {Run(EnemyStage213Boss), Run(EnemyStage6Hatch), Gate(8), kNone, kNone, kNone, kNone, kNone}},
    {214, {kNone, kNone, Run(EnemyStage205WaterSurface), kNone, kNone, kNone, kNone, kNone}},
    {302, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {303, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {307, {Run(EnemyStage307Boss), Run(EnemyStage307Platform), Gate(2), kNone, kNone, kNone, kNone, kNone}},
    {309, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {310, {kNone, kNone, Run(EnemyStage310Lift), kNone, kNone, kNone, kNone, kNone}},
    {313, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {315, {Run(EnemyStage315Boss), Run(EnemyStage315BreakableBlock), Run(EnemyStage315BossGate), Run(EnemyStage315Elevator), kNone, kNone, kNone, kNone}},
    {317, {Run(EnemyStage317Airship), Run(EnemyStage317AirshipSpawner), kNone, kNone, kNone, kNone, kNone, kNone}},
    {318, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {320, {Run(EnemyStage320Boss), Run(EnemyStage320WallBlock), Run(EnemyStage320BossGate), Run(EnemyStage320AfterBossSign), kNone, kNone, kNone, kNone}},
    {323, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), Run(EnemyStage323Lift), kNone, kNone, kNone, kNone, kNone}},
    {326, {Run(EnemyStage302ElectricBarrier), Run(EnemyStage302ElectricBarrierOn), kNone, kNone, kNone, kNone, kNone, kNone}},
    {406, {Run(EnemyStage406Boss), kNone, Gate(1), kNone, kNone, kNone, kNone, kNone}},
    {412, {Run(EnemyStage412Boss), Run(EnemyStage6Hatch), Gate(4), kNone, kNone, kNone, kNone, kNone}},
    {417, {Run(EnemyStage417Boss), Run(EnemyStage417Platform), Gate(7), kNone, kNone, kNone, kNone, kNone}},
    {419, {Run(EnemyStage419Guard), Run(EnemyStage419ConveyorBelt), Run(EnemyStage419IntroScript), Run(EnemyStage419Press), Run(EnemyStage419Switch), Run(EnemyStage419Cargo), Run(EnemyStage419Engine), Run(EnemyStage419GearCluster)}},
    {503, {Run(EnemyStage503MovingPlatform), kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {504, {Run(EnemyStage504Boss), Run(EnemyStage504Bridge), Gate(0), Run(EnemyStage504Hand), kNone, kNone, kNone, kNone}},
    {506, {kNone, Run(EnemyStage506FloorSwitch), Run(EnemyStage506SwitchGate), kNone, kNone, kNone, kNone, kNone}},
    {508, {Run(EnemyStage508Elevator), Run(EnemyStage508GunPod), Run(EnemyStage508CannonPod), Run(EnemyStage508BeamPod), Run(EnemyStage508MissilePod), kNone, kNone, kNone}},
    {509, {kNone, kNone, Run(EnemyStage310Lift), kNone, kNone, kNone, kNone, kNone}},
    {516, {Run(EnemyStage508Elevator), Run(EnemyStage508GunPod), Run(EnemyStage508CannonPod), Run(EnemyStage508BeamPod), Run(EnemyStage508MissilePod), kNone, kNone, kNone}},
    {520, {Run(EnemyStage320Boss), kNone, Gate(6), kNone, kNone, kNone, kNone, kNone}},
    {523, {Run(EnemyStage523Boss), Run(EnemyStage523Lift), Run(EnemyStage523BossGate), Run(EnemyStage523FinalLift), Run(EnemyStage523WallGun), Run(EnemyStage523SecondBoss), Run(EnemyStage523Collapse), Gate(-1)}},
    {524, {Run(EnemyStage524EscapeVtol), Run(EnemyStage524VtolCargo), kNone, kNone, kNone, kNone, Run(EnemyStage523Collapse), kNone}},
    {525, {Run(EnemyStage503MovingPlatform), kNone, kNone, kNone, kNone, kNone, Run(EnemyStage523Collapse), kNone}},
    {526, {Run(EnemyStage526StaffRoll), Run(EnemyStage526SceneProp), Run(EnemyStage526Flash), Run(EnemyStage526RisingPuff), Run(EnemyStage526FlyBy), Blinker(EnemyStage526Blinker), kNone, kNone}},
    {527, {Run(EnemyStage503MovingPlatform), kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {528, {Run(EnemyStage528Boss), kNone, Gate(10), kNone, kNone, kNone, kNone, kNone}},
};

// Parts.
// Kinds 0-15, the same everywhere.
const PartDispatch PartCommonKinds[] = {
    Run(PartCommonStrikeBox),  // 0
    Run(PartCommonFollower),  // 1
    Run(PartCommonFollower),  // 2
    Run(PartCommonDashTrooper),  // 3
    kNone,  // 4
    Run(PartCommonFollower),  // 5
    Run(PartCommonBatteryGun),  // 6
    Run(PartCommonFlyerGun),  // 7
    Run(PartCommonFollower),  // 8
    Run(PartCommonPopupTurretGun),  // 9
    Run(PartCommonMissileWalker),  // 10
    Run(PartCommonBeamWalker),  // 11
    Run(PartCommonSavePoint),  // 12
    kNone,  // 13
    Run(PartCommonJetFlame),  // 14
    Run(PartCommonDashEffect),  // 15
};

// The kinds chosen by area, one row per kind, areas 1 to 6.
const PartDispatch PartAreaKinds[][6] = {
    {Run(PartArea1MechWalker), Run(PartArea2SawHopper), kNone, kNone, Run(PartArea5WaterfallColumn), Run(PartArea6MechWalker)},
    {Run(PartArea1CarrierPod), Run(PartArea1CarrierPod), Run(PartArea3SwoopFlyerGun), Run(PartArea4DartDroneGun), Run(PartArea3SwoopFlyerGun), Run(PartArea1CarrierPod)},
    {Run(PartArea1RifleWalker), Run(PartArea1RifleWalker), Run(PartArea1RifleWalker), Run(PartArea1RifleWalker), Run(PartArea1RifleWalker), Run(PartArea1RifleWalker)},
    {Run(PartArea1GatlingWalker), Run(PartArea2OrbitDroneGun), Run(PartArea1GatlingWalker), Run(PartArea1GatlingWalker), Run(PartArea1GatlingWalker), Run(PartArea1GatlingWalker)},
    {Run(PartArea1BeamWalker), Run(PartArea2HoverDroneGun), kNone, Run(PartArea1BeamWalker), Run(PartArea5CrumbleFlash), Follower(112)},
    {Follower(24), kNone, kNone, Run(PartArea4LaserEmitter), Follower(24), Follower(24)},
    {Run(PartArea1HatchDoor), kNone, kNone, Run(PartArea4SwitchBase), Follower(48), Follower(48)},
    {Run(PartArea1MissileCrawler), kNone, kNone, Run(PartArea1MissileCrawler), Run(PartArea1MissileCrawler), Run(PartArea1MissileCrawler)},
    {kNone, kNone, kNone, Run(PartArea4BarrierSegment), Run(PartArea5WaterStripSegment), kNone},
    {Run(PartArea1WaterfallSegment), kNone, kNone, kNone, kNone, Run(PartCommonFollower)},
    {kNone, kNone, kNone, kNone, kNone, Follower(64)},
    {kNone, kNone, kNone, kNone, kNone, Run(PartArea6PopupTurretGun)},
    {kNone, kNone, kNone, Run(PartArea4CrossTurretGun), kNone, Run(PartArea6FanWalkerLeg)},
    {kNone, kNone, kNone, Follower(48), kNone, kNone},
};

// The kinds chosen by stage: one row per stage, from kind 30 (bullets: 20) up.
const PartStageRow PartStageKinds[] = {
    {1, {Run(PartStage1Vtol), Run(PartStage1Truck), Run(PartCommonFollower), Run(PartStage1WalkerCannon), kNone, kNone, Run(PartStage1CyborgArm)}},
    {6, {Run(PartStage6Boss), Follower(48), kNone, kNone, kNone, kNone, kNone}},
    {8, {kNone, Follower(64), kNone, kNone, kNone, kNone, kNone}},
    {10, {Run(PartStage10BossCore), Run(PartStage10BossArm), kNone, kNone, kNone, kNone, kNone}},
    {15, {kNone, Follower(64), kNone, kNone, kNone, kNone, kNone}},
    {30, {kNone, Follower(64), kNone, kNone, kNone, kNone, kNone}},
    {111, {Run(PartStage111BossLeg), Run(PartStage111BossMortar), Run(PartStage111BossGun), Run(PartStage111BossSaw), Run(PartStage111BossMissileBay), Run(PartStage111BossLeg), kNone}},
    {115, {Run(PartStage115Boss), kNone, kNone, kNone, kNone, kNone, kNone}},
    {119, {Run(PartStage119Raider), Run(PartStage119GeminiLeg), Run(PartStage119GeminiRailgun), Run(PartStage119ChargeFlash), kNone, kNone, kNone}},
    {120, {Run(PartStage120BossCore), Run(PartStage120BossArm), Run(PartStage119GeminiLeg), Run(PartStage120GeminiRailgun), kNone, kNone, kNone}},
    {201, {Run(PartStage201Lift), kNone, kNone, kNone, kNone, kNone, kNone}},
    {207, {Run(PartStage207BossSegment), kNone, kNone, kNone, kNone, kNone, kNone}},
    {213, {Run(PartStage213Boss), Follower(48), Run(PartStage213BossArm), kNone, kNone, kNone, kNone}},
    {307, {Run(PartStage307Leg), Run(PartStage307Hatch), Run(PartStage307Cannon), Run(PartStage307Armor), kNone, kNone, kNone}},
    {315, {Run(PartStage315Core), Run(PartStage315Launcher), Run(PartStage315Arm), Run(PartStage315Ram), kNone, kNone, kNone}},
    {317, {Run(PartStage317Propeller), kNone, kNone, kNone, kNone, kNone, kNone}},
    {320, {Run(PartStage320BossGuns), Run(PartStage119ChargeFlash), kNone, kNone, kNone, kNone, kNone}},
    {323, {kNone, kNone, Run(PartStage201Lift), kNone, kNone, kNone, kNone}},
    {406, {Run(PartStage406WeaponPod), kNone, kNone, kNone, kNone, kNone, kNone}},
    {412, {Run(PartStage412WeaponPod), Follower(48), Run(PartStage412Tentacle), kNone, kNone, kNone, kNone}},
    {417, {Run(PartStage417BodySegment), Run(PartStage417Head), kNone, kNone, kNone, kNone, kNone}},
    {419, {Run(PartCommonFollower), Follower(32), kNone, Run(PartStage419Gear), Run(PartArea4SwitchBase), kNone, kNone}},
    {504, {Run(PartStage504Head), Run(PartStage504Arm), Run(PartStage504Turret), Run(PartStage504LowerBody), Run(PartStage504HandGun), Follower(64), kNone}},
    {508, {Run(PartStage508ElevatorCover), Run(PartStage508Gun), Run(PartStage508Cannon), Run(PartStage508BeamGun), Run(PartStage508MissileLauncher), kNone, kNone}},
    {516, {Run(PartStage508ElevatorCover), Run(PartStage508Gun), Run(PartStage508Cannon), Run(PartStage508BeamGun), Run(PartStage508MissileLauncher), kNone, kNone}},
    {520, {Run(PartStage320BossGuns), Run(PartStage119ChargeFlash), kNone, kNone, kNone, kNone, kNone}},
    {523, {Run(PartStage523CoreRing), Run(PartStage523Ornament), kNone, kNone, Run(PartStage523WallGunBarrel), Run(PartStage523SecondBossCore), Run(PartStage523SecondBossGun)}},
    {524, {Run(PartStage524VtolPart), kNone, kNone, kNone, kNone, kNone, kNone}},
    {526, {Run(PartStage526BeamEmitter), kNone, kNone, kNone, kNone, kNone, kNone}},
    {528, {Run(PartStage528BossGuns), kNone, kNone, kNone, kNone, kNone, kNone}},
};

// Enemy bullets.
// Kinds 0-15, the same everywhere.
const BulletDispatch BulletCommonKinds[] = {
    Run(BulletCommonAccelShot),  // 0
    Run(BulletCommonShot),  // 1
    Run(BulletCommonBlast),  // 2
    Run(BulletCommonHeavyShot),  // 3
    Run(BulletCommonGrenade),  // 4
    Run(BulletCommonSmallShot),  // 5
    Run(BulletCommonLobbedBomb),  // 6
    Run(BulletCommonRocket),  // 7
    Run(BulletCommonBeamSegment),  // 8
    Run(BulletCommonBeam),  // 9
    Run(BulletCommonBigShot),  // 10
    Run(BulletCommonArcShell),  // 11
    Run(BulletCommonSmallShot),  // 12
    Run(BulletCommonBeam),  // 13
    Run(BulletCommonSmokeDebris),  // 14
    Run(BulletCommonFireDebris),  // 15
};

// The kinds chosen by area, one row per kind, areas 1 to 6.
const BulletDispatch BulletAreaKinds[][6] = {
    {Run(BulletArea1StraightShot), kNone, Run(BulletArea3FallingShrapnel), Run(BulletArea4LaserBeam), Run(BulletArea5StraightShot), Run(BulletArea1StraightShot)},
    {kNone, kNone, kNone, Run(BulletArea4BeamSegment), Run(BulletArea5SmallShot), Run(BulletArea6StopAndAimShot)},
    {kNone, kNone, kNone, kNone, Run(BulletArea5Grenade), kNone},
};

// The kinds chosen by stage: one row per stage, from kind 30 (bullets: 20) up.
const BulletStageRow BulletStageKinds[] = {
    {10, {Run(BulletStage10LargeShot), kNone, kNone, kNone, kNone, kNone}},
    {111, {Run(BulletStage111Grenade), Run(BulletStage111TimeBomb), kNone, kNone, kNone, kNone}},
    {119, {Run(BulletStage119RailSlug), Run(BulletStage119DashTrail), Run(BulletStage119SlashBeam), Run(BulletStage119RailTrail), kNone, kNone}},
    {120, {Run(BulletStage119RailSlug), kNone, kNone, Run(BulletStage119RailTrail), kNone, kNone}},
    {207, {Run(BulletStage207Firebomb), Run(BulletStage207GroundFire), Run(BulletStage207FlamePillar), kNone, kNone, kNone}},
    {213, {Run(BulletStage213SeekerShot), Run(BulletStage213Trail), kNone, kNone, kNone, kNone}},
    {307, {Run(BulletStage307RollingGrenade), Run(BulletStage213Trail), Run(BulletStage307MortarShell), Run(BulletStage307GuidedShell), Run(BulletStage307Blast), kNone}},
    {315, {Run(BulletStage315Shell), kNone, kNone, kNone, kNone, kNone}},
    {320, {Run(BulletStage320Shot), Run(BulletStage320Blast), Run(BulletStage119SlashBeam), Run(BulletStage320SmallShot), Run(BulletStage320EnergyOrb), Run(BulletStage320OrbArc)}},
    {504, {Run(BulletStage504CurvingOrb), Run(BulletStage504Shot), Run(BulletStage504Blast), kNone, kNone, kNone}},
    {520, {Run(BulletStage320Shot), Run(BulletStage320Blast), Run(BulletStage119SlashBeam), Run(BulletStage320SmallShot), Run(BulletStage320EnergyOrb), Run(BulletStage320OrbArc)}},
    {523, {Run(BulletStage523Shot), Run(BulletStage523BouncingOrb), kNone, Run(BulletStage523GuidedShell), Run(BulletStage523Blast), kNone}},
    {526, {kNone, kNone, Run(BulletStage119SlashBeam), kNone, kNone, kNone}},
    {528, {Run(BulletStage528Firebomb), Run(BulletStage528GroundFire), Run(BulletStage528FlamePillar), kNone, kNone, kNone}},
};

// Missiles: kinds 0-5 everywhere, kind 6 in area 3, kinds 8 and 9 by stage.
const MissileDispatch MissileCommonKinds[] = {
    Run(MissileCommonHoming),  // 0
    Run(MissileCommonFallingBomb),  // 1
    Run(MissileCommonShrapnelBomb),  // 2
    Run(MissileCommonCurving),  // 3
    kNone,  // 4
    Run(MissileCommonCurving),  // 5
};
// The single row is kind 6. A second row would fall on kind 7, which FindMissileDispatch answers
// before it reaches this table, and the row count passed to Find would have to grow with it.
const MissileDispatch MissileAreaKinds[][6] = {
    {kNone, kNone, Run(MissileArea3LobbedBomb), kNone, kNone, kNone},  // 6
};
// Both columns are filled where a stage has two kinds, even if they share a routine as in stage
// 111. Stage 412 borrows the mine of stage 406 for kind 8 and adds its own kind 9. The order of
// the rows does not matter to the lookup, but each stage must appear once.
const MissileStageRow MissileStageKinds[] = {
    {111, {Run(MissileStage111Drone), Run(MissileStage111Drone)}},
    {115, {Run(MissileStage115Drone), kNone}},
    {315, {Run(MissileStage315HomingMissile), kNone}},
    {406, {Run(MissileStage406BubbleMine), kNone}},
    {412, {Run(MissileStage406BubbleMine), Run(MissileStage412BigBubble)}},
    {417, {Run(MissileStage417Bubble), Run(MissileStage417Torpedo)}},
    {504, {Run(MissileStage504BurstRocket), Run(MissileStage504Rocket)}},
};

#undef kNone
#undef kSetFree
#undef Run
#undef NewOnly
#undef Blinker
#undef Gate
#undef Follower

// Builds an entry that has an action and nothing else, for whichever family asks. Find uses it for
// two different answers: None for a kind number that is valid but has nothing to run, and
// OutOfTable for a kind or area that the tables do not cover.
template <typename Dispatch>
constexpr Dispatch Nothing(DispatchAction action) {
    // Relies on every dispatch type taking action, routine and number in this order, as the table
    // macros do. The routine is null, so the action has to be checked before anything is called
    // through the result.
    return Dispatch{action, nullptr, 0};
}

// The lookup shared by the four families: common kinds below areaFirst, area
// kinds below stageFirst (areas 1-6), stage kinds up to stageLast; any other
// kind, or an area outside 1-6 for an area kind, is out of the tables. A stage
// the table does not list has no routine for the stage kinds.
template <typename Dispatch, typename Row, int CommonCount, int AreaRows, int RowCount, int Width>
Dispatch Find(const Dispatch (&common)[CommonCount], const Dispatch (&areas)[AreaRows][6],
              const Row (&stages)[RowCount], int areaFirst, int stageFirst, int kind, int area, int stageId) {
    // Width appears in no function parameter, so it cannot be deduced and the callers have to
    // spell out the whole template argument list. This check rejects only an empty width. The
    // caller must still pass the exact length of the row's kinds array: a smaller value hides the
    // last columns, a larger one would let the index run past the array.
    static_assert(Width >= 1, "stage rows hold kinds");
    // Must come first: a negative kind would pass both comparisons on the next line and index in
    // front of the common table.
    if (kind < 0) return Nothing<Dispatch>(DispatchAction::OutOfTable);
    // Neither area nor stage matters for these kinds, so they resolve even when the area is
    // outside 1 to 6. All four callers pass an areaFirst equal to the length of their common
    // table, so the None fallback applies only if the two are made to differ.
    if (kind < areaFirst) return kind < CommonCount ? common[kind] : Nothing<Dispatch>(DispatchAction::None);
    // Reached only with kind at or above areaFirst, so the row computed below cannot be negative.
    if (kind < stageFirst) {
        // Areas count from 1 and columns from 0, so area 0 would read column -1 and area 7 would
        // read past the sixth column. The area is tested only for area kinds; stage kinds ignore
        // it.
        if (area < 1 || area > 6) return Nothing<Dispatch>(DispatchAction::OutOfTable);
        // Enemy kind 23 gives row 23 - 16 = 7, and in area 1 column 0, which is
        // EnemyArea1MissileCrawler. Inserting a row in the middle of an area table renumbers every
        // kind after it.
        const int row = kind - areaFirst;
        // The table may have fewer rows than the range has kinds. Bullets have three rows for the
        // four numbers 16 to 19, and missiles one row for 6 and 7; a number without a row is None,
        // not OutOfTable.
        return row < AreaRows ? areas[row][area - 1] : Nothing<Dispatch>(DispatchAction::None);
    }
    // Tested before the search, so a kind that is too high is OutOfTable whether or not the stage
    // has a row. For enemies the limit is 30 + 8 = 38. It also keeps the index below Width in the
    // loop.
    if (kind >= stageFirst + Width) return Nothing<Dispatch>(DispatchAction::OutOfTable);
    // A plain linear scan, so the rows need not be sorted, though a second row for the same stage
    // would never be reached.
    for (const Row& r : stages) {
        // For enemy kind 31 in stage 15 the index is 31 - 30 = 1, which gives
        // EnemyStage8CrusherWall. The entry is returned as it stands, so a kNone in a listed row
        // looks the same to the caller as a stage without a row.
        if (r.stage == stageId) return r.kinds[kind - stageFirst];
    }
    // An unlisted stage is an ordinary case, not an error: enemy kind 30 in stage 7 ends here with
    // None, while kind 38 in the same stage has already been answered with OutOfTable.
    return Nothing<Dispatch>(DispatchAction::None);
}

}  // namespace

// Enemy kinds split into common 0 to 15, area 16 to 29 and stage 30 to 37. The result is a copy,
// so changing it does not alter the tables.
EnemyDispatch FindEnemyDispatch(int kind, int area, int stageId) {
    // The 16 and 14 are array lengths and must match the tables exactly, or the array references
    // do not bind and the call fails to compile. The row count comes from sizeof, so a new stage
    // row needs no edit here. The 8 and the two bases, 16 and 30, are not checked against the
    // tables by the compiler.
    return Find<EnemyDispatch, EnemyStageRow, 16, 14, sizeof EnemyStageKinds / sizeof EnemyStageKinds[0], 8>(
        EnemyCommonKinds, EnemyAreaKinds, EnemyStageKinds, 16, 30, kind, area, stageId);
}

// Part numbers are tied to constants elsewhere: the missile crawler attaches its legs and bay as
// kind 23 and the pod carrier its pods as kind 17. In area 1 these are rows 7 and 1,
// PartArea1MissileCrawler and PartArea1CarrierPod. Moving those rows means changing the constants
// as well.
PartDispatch FindPartDispatch(int kind, int area, int stageId) {
    // Uses the same bases as the enemies, 16 and 30, but a width of 7 to match PartStageRow.
    // Copying the enemies' 8 here would make kind 36 + 1 index past the end of a row.
    return Find<PartDispatch, PartStageRow, 16, 14, sizeof PartStageKinds / sizeof PartStageKinds[0], 7>(
        PartCommonKinds, PartAreaKinds, PartStageKinds, 16, 30, kind, area, stageId);
}

// Kind 19 gets the same entry as kind 2, BulletCommonBlast, whatever the area and stage. The test
// has to precede Find, which would answer None in areas 1 to 6 and OutOfTable in any other.
BulletDispatch FindBulletDispatch(int kind, int area, int stageId) {
    // Kind 19 is common although it lies above the area kinds.
    if (kind == 19) return BulletCommonKinds[2];
    // The area table covers kinds 16 to 18 and stage kinds begin at 20. The early return above
    // takes the number in between, which is why three area rows are enough for a range of four.
    return Find<BulletDispatch, BulletStageRow, 16, 3, sizeof BulletStageKinds / sizeof BulletStageKinds[0], 6>(
        BulletCommonKinds, BulletAreaKinds, BulletStageKinds, 16, 20, kind, area, stageId);
}

// Missiles have their own bases, 6 and 8, so the same number means something else here than in the
// other families. The crawler's bay asks for kind 0, which is MissileCommonHoming in every area
// and stage.
MissileDispatch FindMissileDispatch(int kind, int area, int stageId) {
    // Kind 7 lies in the area range but has no row. Find would also say None in areas 1 to 6, but
    // OutOfTable in any other area; answering here makes the result independent of the area.
    if (kind == 7) return Nothing<MissileDispatch>(DispatchAction::None);
    // The 6 appears twice with different roles, as the length of the common table and as the first
    // area kind. Adding a common missile kind would change both and shift the area and stage
    // numbers, unless those are renumbered too.
    return Find<MissileDispatch, MissileStageRow, 6, 1, sizeof MissileStageKinds / sizeof MissileStageKinds[0], 2>(
        MissileCommonKinds, MissileAreaKinds, MissileStageKinds, 6, 8, kind, area, stageId);
}
