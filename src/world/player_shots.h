// The player's shots: 194 slots in three groups (0 the drill, 1-96 fired shots
// and lightning sparks, 97-193 rocket blasts, disrupter trails and the dash).
#pragma once

constexpr int PlayerShotSlotCount = 194;
constexpr int PlayerShotGroupCount = 3;
constexpr int PlayerShotCircleCount = 8;
constexpr int DrillShotSlot = 0;
constexpr int DashShotSlot = 193;
constexpr int FiredShotFirst = 1;
constexpr int FiredShotLast = 96;
constexpr int BlastShotFirst = 97;
constexpr int BlastShotLast = 192;
extern const short PlayerShotGroupStart[PlayerShotGroupCount];

enum PlayerShotKind : int {
    ShotMachineGun = 0,
    ShotDrill = 1,
    ShotRocketBlast = 2,
    ShotDash = 3,
    ShotShotgunPellet = 4,
    ShotLightning = 5,
    ShotLightningSegment = 6,
    ShotRocket = 7,
    ShotDisrupter = 8,
    ShotDisrupterTrail = 9,
    ShotUnused10 = 10,
    ShotHoming = 11,
    ShotSub = 12,
    ShotDashAura = 13,
    PlayerShotKindCount = 14,
};

// Shot states: 0 free, 1 new, 2 active, 3 ending, 4 ending without further effect.
struct PlayerShot {
    int state;
    int endRequest;
    int kind;
    short level;
    short spriteLevel;
    double x, y;
    short moveAngle;
    short drawAngle;
    int power;
    double speed;
    double velocityX, velocityY;
    short boxRadius[PlayerShotCircleCount];    // the list ends at the first radius below 1
    double boxAlong[PlayerShotCircleCount];
    short boxAcross[PlayerShotCircleCount];
    double cullMargin;                          // below 0 never culled
    double drawRadius;
    int age;
    int frame;                                  // below 0 not drawn
    short blendMode, blendAmount;               // 0 none, 1 additive, 2 alpha
    double scalePercent;
    short pivotX, pivotY;
    short flashPivotX, flashPivotY;
    short param, param2;
    double realParam, real2, real3, real4;
    short hitMode;                              // 0 pierces, 1 disrupter, 2 ends on the first hit
    unsigned char collides;
    unsigned char muzzleClear;
    double originX, originY;
    short aimOffset;
    short flashFrame;
    unsigned char endStarted;
    short beamWidth;
    unsigned char isLine;
    double length;
    double impactX, impactY;
    short parentSlot;
    short targetState;                          // 0 none, 1 searching, 2 a target recorded
    double targetX, targetY;
};

extern PlayerShot PlayerShots[PlayerShotSlotCount];
// One past the highest slot in use of each group.
extern short PlayerShotEndMarks[PlayerShotGroupCount];

// The group of a slot: 0 for the drill slot, 1 for 1-96, 2 for 97-193; -1 outside.
int PlayerShotGroupOf(int slot);
// True while the dash shot is new or active.
bool IsDashAlive();

void ClearPlayerShot(int slot);
// Every slot cleared (the stage reset sets the end marks).
void ResetPlayerShots();
// Puts a new shot into a slot, replacing what was there; nothing for a slot outside 0-193.
void SpawnPlayerShot(int slot, short angle, int kind, short level, double x, double y, short param,
                     double realParam);
// Updates, culls, wall-tests and draws one group.
void UpdatePlayerShots(int group);
// Adds the world shift to the live shots of slots first..end-1.
void ShiftPlayerShots(int first, int end);
// One frame of a shot's end animation over cells firstCell..lastCell.
void AdvanceShotEndFrames(int firstCell, int slot, int lastCell);
// A target reports its aim point to a searching shot.
void RecordNearestTarget(int slot, double x, double y);
void UpdateBlastShot(int power, double startScale, double endScale, int slot);

void PlayerShotMachineGun(int slot);
void PlayerShotDrill(int slot);
void PlayerShotRocketBlast(int slot);
void PlayerShotDash(int slot);
void PlayerShotShotgun(int slot);
void PlayerShotLightning(int slot);
void PlayerShotLightningSegment(int slot);
void PlayerShotRocket(int slot);
void PlayerShotDisrupter(int slot);
void PlayerShotDisrupterTrail(int slot);
void PlayerShotHoming(int slot);
void PlayerShotSub(int slot);
void PlayerShotDashAura(int slot);

// Drawing of one shot (in player_drawing.cpp).
void DrawPlayerShot(int slot);
