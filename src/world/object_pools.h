// The object pools of a stage: enemies, their parts, enemy bullets and
// missiles, with their bands, end marks, free-slot searches, clearing and the
// stage reset that every stage start runs before objects are created.
#pragma once

// State of every pool record; a slot is free exactly when its state is 0.
enum ObjectState : short {
    StateFree = 0,
    StateNew = 1,
    StateActive = 2,
    StateDying = 3,
};

enum SolidType : short {
    SolidNone = 0,
    SolidLateUpdate = 1,
    SolidBlock = 2,
};

// Blend modes of the records (the platform numbers alpha and additive the other way round).
enum BlendMode : short {
    BlendNone = 0,
    BlendAdditive = 1,
    BlendAlpha = 2,
};

enum EnemyHitMode : short {
    HitNone = 0,
    HitContactOnly = 1,
    HitContactAndShots = 2,
    HitShotsOnly = 3,
};

constexpr int EnemyCircleCount = 16;
constexpr int PartCircleCount = 6;
constexpr int BulletCircleCount = 8;
constexpr int MissileCircleCount = 4;
constexpr int PartListACapacity = 29;
constexpr int PartListBCapacity = 40;
constexpr int TrailLength = 16;
constexpr int PartWorkArrayLength = 16;

struct Enemy {
    int auxInt;
    double depth;
    double prevX, prevY;
    double x, y;
    double velocityX, velocityY;
    double airSpeedX;
    short recentMoveX;
    short backOffTimer;
    short aimPointOffsetX, aimPointOffsetY;
    short bodyOffsetY;
    unsigned char airborne;
    short lightGravity;
    unsigned char airborneAtFrameStart;
    short stunTimer;
    unsigned char dashing, dashStopped;
    short auxShort;
    short standSlot;
    short circleRadius[EnemyCircleCount];
    short circleOffsetX[EnemyCircleCount];
    short circleOffsetY[EnemyCircleCount];
    short boxHalfWidth, boxTop, boxBottom;
    short solidType;
    short state;
    int age;
    int activeAge;
    int hitPoints, maxHitPoints;
    unsigned char dashHitLatch;
    int mapColumn, mapRow;
    unsigned char fromMap;
    int kind;
    double moveAngle;
    short angle;
    short bobAngle;
    short groundAngle;
    short frame;
    short facing;
    short facing6;
    short turnTarget;
    unsigned char drawPartsBehindFirst;
    int brightness;
    double speed;
    short phase;
    short directionX;
    short blockedSide, turnLock;
    unsigned char verticalJump;
    int timer, timer2, timer3, timer4;
    double work0, work1, work2, work3;
    short hitMode;
    int contactDamage;
    double radius;
    double activationMarginX, activationMarginY;
    unsigned char active;
    unsigned char despawnOffView;
    unsigned char collidable;
    short flashTimer;
    short blendMode, blendAmount;
    double scalePercent;
    double targetX, targetY;
    unsigned char countsForBoss;
    short partCountA, partCountB;
    short partListA[PartListACapacity];
    short partListB[PartListBCapacity];
    short slot;
    short solidListIndex;
    int trailX[TrailLength], trailY[TrailLength];
};

// References between records are slot numbers (-1 none), four bytes wide like
// the references of the tuned layout, so the records keep their sizes; read
// them through PartOwner, PartParent, BulletOwnerPart and BulletParentBeam.
struct EnemyPart {
    int owner;    // EnemyPool slot of the owning enemy
    int parent;   // EnemyPartPool slot of the parent part (none: placed on the owner)
    double prevX, prevY;
    double x, y;
    double offsetX, offsetY;
    short bodyOffsetY;
    double recoil;
    short circleRadius[PartCircleCount];
    short circleOffsetX[PartCircleCount];
    short circleOffsetY[PartCircleCount];
    short state;
    unsigned char visible;
    short indexInOwner;
    short ownerSlot;
    int age;
    int timer;
    int hitPoints;
    int auxInt;
    unsigned char dashHitLatch;
    int kind;
    double aimAngle;
    double angle;
    short rollAngle;
    unsigned char liftRaising;
    short auxShort;
    short blendMode, blendAmount;
    double scalePercent;
    int frame;
    short facing;
    unsigned char drawWhileTurning;
    unsigned char flipLayerA, flipLayerB;
    int brightness;
    int brightnessOverride;
    double auxReal;
    short phase;
    int work1, work2, work3, work4;
    double real1, real2, real3, real4;
    short hitMode;
    unsigned char auxByte;
    short shotGuard;
    int contactDamage;
    double radius;
    short flashTimer;
    int workArrayA[PartWorkArrayLength], workArrayB[PartWorkArrayLength];
};

struct EnemyBullet {
    short slot;
    int ownerPart;    // EnemyPartPool slot of the part a linked bullet belongs to
    int parentBeam;   // EnemyBulletPool slot of the beam that emitted this segment
    double x, y;
    short pivotX, pivotY;
    double velocityX, velocityY;
    short circleRadius[BulletCircleCount];
    short circleOffsetX[BulletCircleCount];
    short circleOffsetY[BulletCircleCount];
    short state;
    int age;
    int kind;
    short moveAngle;
    short angle;
    int frame;
    double speed;
    double baseSpeed;
    int param;
    int auxInt2, auxInt3;
    double extra;
    double real1, real2;
    short blendMode, blendAmount;
    int damage;
    double scalePercent;
    short mapTest;
    unsigned char collides;
    double radius;
    double margin;
    short drawStyle;
    double beamLength;
    double linkOffsetX, linkOffsetY;
    double beamEndX, beamEndY;
    short beamSprite;
    short beamHalfWidth;
    double originX, originY;
    short spawnAngle;
    short muzzleFrame;
};

struct Missile {
    double x, y;
    double velocityX, velocityY;
    short circleRadius[MissileCircleCount];
    short circleOffsetX[MissileCircleCount];
    short circleOffsetY[MissileCircleCount];
    short state;
    int age;
    int hitPoints;
    unsigned char dashHitLatch;
    int kind;
    double direction;
    short rotation;
    short impactAngle;
    int frame;
    int brightness;
    double speed;
    short phase;
    int param;
    int timer, timer2;
    double work0, work1, work2, work3;
    unsigned char mapCollision;
    short hitMode;
    int contactDamage;
    double radius;
    double margin;
    short flashTimer;
};

// The records keep the layout the game's saved tunings were measured against.
static_assert(sizeof(Enemy) == 696, "Enemy record layout");
static_assert(sizeof(EnemyPart) == 432, "EnemyPart record layout");
static_assert(sizeof(EnemyBullet) == 304, "EnemyBullet record layout");
static_assert(sizeof(Missile) == 192, "Missile record layout");

constexpr int EnemyPoolSize = 1024;
constexpr int EnemyBandCount = 4;
constexpr int EnemyPartPoolSize = 2048;
constexpr int EnemyBulletPoolSize = 256;
constexpr int EnemyBulletBandCount = 2;
constexpr int MissilePoolSize = 128;
constexpr int EnemyKindCount = 40;
constexpr int SolidEnemyListSize = 448;
constexpr int StageWorkCount = 6;

// First slot of each enemy band and one past its last (bands 0: 0-191, 1: 192-383, 2: 384-575, 3: 576-1023).
extern const short EnemyBandStart[EnemyBandCount];
extern const short EnemyBandEnd[EnemyBandCount];
extern const short EnemyBulletBandStart[EnemyBulletBandCount];
extern const short EnemyBulletBandEnd[EnemyBulletBandCount];

extern Enemy EnemyPool[EnemyPoolSize];
extern EnemyPart EnemyPartPool[EnemyPartPoolSize];
extern EnemyBullet EnemyBulletPool[EnemyBulletPoolSize];
extern Missile MissilePool[MissilePoolSize];

// One past the highest slot of a band that may be in use; never below the band's first slot.
extern short EnemyEndMarks[EnemyBandCount];
extern short EnemyBulletEndMarks[EnemyBulletBandCount];
extern short MissileEndMark;

// Shared by the objects of one stage.
extern short StageWork[StageWorkCount];
extern double StageWorkReal[StageWorkCount];
// The enemy whose y is the stage's water line, -1 none.
extern short WaterSurfaceSlot;
// Set by map objects: entry 0 has the front map layer also draw map columns 4
// and 5, entry 1 the sixth and fifth columns from the right edge. 0 at each stage start.
extern unsigned char EdgeColumnDrawFlags[2];

// Bosses and the boss gauge.
extern int BossCounter;
extern unsigned char BossFightActive;
extern int BossGaugeHp;
extern int BossGaugeMax;

// Live enemies per kind: [kind][0] this frame, [kind][1] the previous frame.
extern int EnemyCensus[EnemyKindCount][2];
// Enemies that act as platforms and walls; -1 entries are unused.
extern short SolidEnemyList[SolidEnemyListSize];
extern short SolidEnemyCount;

// Wind, 0 during play unless a stage sets it.
extern short WindAngle;
extern double WindSpeed;
extern double WindVelocityX;
extern double WindVelocityY;

// Band of an enemy kind code (kind + 64 x band); codes of 192 and above are band 3, negative codes band 0.
int EnemyBandOfCode(int kindCode);
// First Free slot from the band's start + startOffset to its last slot, with
// Enemy.slot written; none when the band is full there or the offset lies outside the band.
Enemy* FindFreeEnemySlot(int startOffset, int kindCode);
// First Free missile; raises MissileEndMark.
Missile* FindFreeMissileSlot();
// First Free bullet in [first, end) of a band; raises that band's end mark.
// The slot number goes to outSlot (-1 when none; may be null).
EnemyBullet* FindFreeEnemyBulletSlot(int first, int end, int band, short* outSlot);

// Every field to its default; an enemy keeps its slot number.
void ClearEnemy(Enemy* enemy);
void ClearPart(EnemyPart* part);
void ClearEnemyBullet(EnemyBullet* bullet);
void ClearMissile(Missile* missile);
void ResetEnemyPool();
void ResetPartPool();
void ResetEnemyBulletPool();
void ResetMissilePool();

// Slot of a record, -1 for a pointer that is not in its pool.
int EnemySlotOf(const Enemy* enemy);
int PartSlotOf(const EnemyPart* part);
int EnemyBulletSlotOf(const EnemyBullet* bullet);

// The records that the references name; none for -1 or a slot outside its pool.
Enemy* PartOwner(const EnemyPart* part);
EnemyPart* PartParent(const EnemyPart* part);
EnemyPart* BulletOwnerPart(const EnemyBullet* bullet);
EnemyBullet* BulletParentBeam(const EnemyBullet* bullet);

// The reset at every stage start: view, stage flow, shared values, end marks,
// census and solid list, every pool and the screen shake.
void ResetStageObjects();

// Program-start state of the pools and the values above.
void ResetObjectPoolsState();

// Visits the parts that an enemy's lists A and B name, list A first, passing over slots outside
// the part pool, until visit answers true; answers that part, or nullptr.
template <typename F>
EnemyPart* FindEnemyPart(Enemy* e, F&& visit) {
    const short* lists[2] = {e->partListA, e->partListB};
    const int counts[2] = {e->partCountA < PartListACapacity ? e->partCountA : PartListACapacity,
                           e->partCountB < PartListBCapacity ? e->partCountB : PartListBCapacity};
    for (int l = 0; l < 2; ++l) {
        for (int i = 0; i < counts[l]; ++i) {
            const int slot = lists[l][i];
            if (slot < 0 || slot >= EnemyPartPoolSize) continue;
            EnemyPart* part = &EnemyPartPool[slot];
            if (visit(part)) return part;
        }
    }
    return nullptr;
}
