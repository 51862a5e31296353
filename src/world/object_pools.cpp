/*
 * Stores the fixed pools of enemies, parts, enemy bullets and missiles, finds free slots in them
 * and puts records and shared stage values back to their defaults. The searches do not change a
 * record's state, so a slot stays free, and a second search can return it again, until the caller
 * sets the state. Records refer to each other by slot number, which the lookup functions turn into
 * pointers. End marks rise as missile and bullet slots are found and fall back in the resets.
 */
#include "world/object_pools.h"

#include <cstring>

#include "state/difficulty.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/stage_scripts.h"

// Bands are half-open ranges, start included and end excluded, and each starts where the one
// before it ends.
const short EnemyBandStart[EnemyBandCount] = {0, 192, 384, 576};
const short EnemyBandEnd[EnemyBandCount] = {192, 384, 576, 1024};
const short EnemyBulletBandStart[EnemyBulletBandCount] = {0, 128};
const short EnemyBulletBandEnd[EnemyBulletBandCount] = {128, 256};

Enemy EnemyPool[EnemyPoolSize];
EnemyPart EnemyPartPool[EnemyPartPoolSize];
EnemyBullet EnemyBulletPool[EnemyBulletPoolSize];
Missile MissilePool[MissilePoolSize];

// A mark equal to its band's first slot means that no slot of the band is in use.
short EnemyEndMarks[EnemyBandCount] = {0, 192, 384, 576};
short EnemyBulletEndMarks[EnemyBulletBandCount] = {0, 128};
short MissileEndMark = 0;

short StageWork[StageWorkCount] = {-1, -1, -1, -1, -1, -1};
double StageWorkReal[StageWorkCount];
short WaterSurfaceSlot = -1;
unsigned char EdgeColumnDrawFlags[2] = {0, 0};

int BossCounter = 0;
unsigned char BossFightActive = 0;
int BossGaugeHp = 0;
int BossGaugeMax = 0;

int EnemyCensus[EnemyKindCount][2];
short SolidEnemyList[SolidEnemyListSize];
short SolidEnemyCount = 0;

short WindAngle = 0;
double WindSpeed = 0.0;
double WindVelocityX = 0.0;
double WindVelocityY = 0.0;

int EnemyBandOfCode(int kindCode) {
    // A kind of 5 in band 2 has code 5 + 128 = 133, which falls below 192 and gives 2. Any code
    // gives 0-3, so the result can index the band tables unchecked.
    if (kindCode < 64) return 0;
    if (kindCode < 128) return 1;
    if (kindCode < 192) return 2;
    return 3;
}

Enemy* FindFreeEnemySlot(int startOffset, int kindCode) {
    const int band = EnemyBandOfCode(kindCode);
    if (startOffset < 0) return nullptr;
    // Offset 10 with code 70 searches slots 202 to 383. An offset as large as the band leaves
    // nothing to search and ends in nullptr.
    for (int slot = EnemyBandStart[band] + startOffset; slot < EnemyBandEnd[band]; ++slot) {
        if (EnemyPool[slot].state == StateFree) {
            // The number is written now because ClearEnemy keeps whatever slot the record holds.
            EnemyPool[slot].slot = static_cast<short>(slot);
            return &EnemyPool[slot];
        }
    }
    return nullptr;
}

Missile* FindFreeMissileSlot() {
    for (int slot = 0; slot < MissilePoolSize; ++slot) {
        if (MissilePool[slot].state == StateFree) {
            if (MissileEndMark < slot + 1) MissileEndMark = static_cast<short>(slot + 1);
            return &MissilePool[slot];
        }
    }
    return nullptr;
}

EnemyBullet* FindFreeEnemyBulletSlot(int first, int end, int band, short* outSlot) {
    if (outSlot) *outSlot = -1;
    if (band < 0 || band >= EnemyBulletBandCount) return nullptr;
    // The range is limited to the pool, not to the band. The band only selects the end mark to
    // raise, so the caller must pass a range that belongs to it.
    if (first < 0) first = 0;
    if (end > EnemyBulletPoolSize) end = EnemyBulletPoolSize;
    for (int slot = first; slot < end; ++slot) {
        if (EnemyBulletPool[slot].state == StateFree) {
            // The mark only rises here: finding slot 130 in band 1 lifts it from 128 to 131, and
            // finding a lower slot later leaves it there.
            if (EnemyBulletEndMarks[band] < slot + 1) EnemyBulletEndMarks[band] = static_cast<short>(slot + 1);
            if (outSlot) *outSlot = static_cast<short>(slot);
            return &EnemyBulletPool[slot];
        }
    }
    return nullptr;
}

void ClearEnemy(Enemy* e) {
    const short slot = e->slot;
    std::memset(e, 0, sizeof(*e));
    e->slot = slot;
    e->depth = 1.0;
    // Zero is a valid slot, so references that memset has just zeroed need -1 to mean none.
    e->standSlot = -1;
    for (int i = 0; i < EnemyCircleCount; ++i) e->circleRadius[i] = -1;
    e->mapColumn = -1;
    e->mapRow = -1;
    e->turnTarget = -1;
    e->brightness = 255;
    e->hitMode = HitContactAndShots;
    e->active = 1;
    e->despawnOffView = 1;
    e->collidable = 1;
    e->blendAmount = 255;
    e->scalePercent = 100.0;
    // The target starts where the cleared record stands.
    e->targetX = e->x;
    e->targetY = e->y;
    // DrawPartPass and FindEnemyPart pass over -1 entries, so a count raised before its entry is
    // filled in does not reach part 0.
    for (short& p : e->partListA) p = -1;
    for (short& p : e->partListB) p = -1;
    e->solidListIndex = -1;
}

void ClearPart(EnemyPart* p) {
    std::memset(p, 0, sizeof(*p));
    // Left at 0, the owner would be enemy 0; with -1 PartOwner returns nullptr and DrawEnemyPart
    // draws nothing.
    p->owner = -1;
    p->parent = -1;
    for (int i = 0; i < PartCircleCount; ++i) p->circleRadius[i] = -1;
    p->blendAmount = 255;
    p->scalePercent = 100.0;
    p->brightness = 255;
    // Left at 0, this would count as an override and draw the part black.
    p->brightnessOverride = -1;
    p->shotGuard = 1;
}

void ClearEnemyBullet(EnemyBullet* b) {
    // Unlike ClearEnemy, this does not keep the slot number: the field becomes 0.
    std::memset(b, 0, sizeof(*b));
    b->ownerPart = -1;
    b->parentBeam = -1;
    for (int i = 0; i < BulletCircleCount; ++i) b->circleRadius[i] = -1;
    b->blendAmount = 255;
    b->damage = 60;
    b->scalePercent = 100.0;
    b->mapTest = 1;
    b->collides = 1;
    b->beamEndX = -999999.0;
    b->beamEndY = -999999.0;
    b->beamSprite = -1;
    b->beamHalfWidth = -1;
}

void ClearMissile(Missile* m) {
    std::memset(m, 0, sizeof(*m));
    for (int i = 0; i < MissileCircleCount; ++i) m->circleRadius[i] = -1;
    m->brightness = 255;
    m->mapCollision = 1;
    m->hitMode = 2;
    m->contactDamage = 100;
}

void ResetEnemyPool() {
    // Every record carries its own slot number, so a reset pool is the same whatever ran before.
    for (int i = 0; i < EnemyPoolSize; ++i) {
        // The number has to be set before the clearing, which carries it over.
        EnemyPool[i].slot = static_cast<short>(i);
        ClearEnemy(&EnemyPool[i]);
    }
}

void ResetPartPool() {
    for (EnemyPart& p : EnemyPartPool) ClearPart(&p);
}

void ResetEnemyBulletPool() {
    for (int i = 0; i < EnemyBulletPoolSize; ++i) ClearEnemyBullet(&EnemyBulletPool[i]);
}

void ResetMissilePool() {
    for (Missile& m : MissilePool) ClearMissile(&m);
}

int EnemySlotOf(const Enemy* enemy) {
    if (enemy < EnemyPool || enemy >= EnemyPool + EnemyPoolSize) return -1;
    // Pointer subtraction counts whole records, so the difference is the slot itself.
    return static_cast<int>(enemy - EnemyPool);
}

int PartSlotOf(const EnemyPart* part) {
    if (part < EnemyPartPool || part >= EnemyPartPool + EnemyPartPoolSize) return -1;
    return static_cast<int>(part - EnemyPartPool);
}

int EnemyBulletSlotOf(const EnemyBullet* bullet) {
    if (bullet < EnemyBulletPool || bullet >= EnemyBulletPool + EnemyBulletPoolSize) return -1;
    return static_cast<int>(bullet - EnemyBulletPool);
}

Enemy* PartOwner(const EnemyPart* part) {
    const int slot = part->owner;
    // The state is not checked, so the enemy returned may be free or may have been reused since
    // the reference was stored.
    return slot >= 0 && slot < EnemyPoolSize ? &EnemyPool[slot] : nullptr;
}

EnemyPart* PartParent(const EnemyPart* part) {
    const int slot = part->parent;
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

EnemyPart* BulletOwnerPart(const EnemyBullet* bullet) {
    const int slot = bullet->ownerPart;
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

EnemyBullet* BulletParentBeam(const EnemyBullet* bullet) {
    const int slot = bullet->parentBeam;
    return slot >= 0 && slot < EnemyBulletPoolSize ? &EnemyBulletPool[slot] : nullptr;
}

void ResetStageObjects() {
    // World and view.
    WorldShiftX = 0.0;
    WorldShiftY = 0.0;
    WorldShifted = 0;
    WrapActive = 0;
    FadeAlpha = 0;
    CameraLocked = 0;
    CameraLookDownMode = 0;
    CameraLeadX = 0;
    CameraLeadY = 0;
    WindAngle = 0;
    WindSpeed = 0.0;
    WindVelocityX = 0.0;
    WindVelocityY = 0.0;
    ExitWalkDirection = -1;
    ShootReleasedFlag = 1;
    FuelWarningLevel = 0;
    PlayerHeat = 0;
    // Values shared by the stage's objects.
    BossCounter = 0;
    BossFightActive = 0;
    BossGaugeHp = 0;
    BossGaugeMax = 0;
    for (int i = 0; i < StageWorkCount; ++i) {
        StageWorkReal[i] = 0.0;
        StageWork[i] = -1;
    }
    WaterSurfaceSlot = -1;
    EdgeColumnDrawFlags[0] = 0;
    EdgeColumnDrawFlags[1] = 0;
    ForceInsaneBalance = 0;
    // End marks.
    for (int b = 0; b < EnemyBandCount; ++b) EnemyEndMarks[b] = EnemyBandStart[b];
    MissileEndMark = 0;
    for (int b = 0; b < EnemyBulletBandCount; ++b) EnemyBulletEndMarks[b] = EnemyBulletBandStart[b];
    // Census and solid list.
    std::memset(EnemyCensus, 0, sizeof(EnemyCensus));
    for (short& s : SolidEnemyList) s = -1;
    SolidEnemyCount = 0;
    // Pools (the effect and item resets also put their end marks back).
    ResetEnemyPool();
    ResetMissilePool();
    ResetPartPool();
    ResetEnemyBulletPool();
    ResetPlayerShots();
    ResetEffectPool();
    ResetItemPool();
    // Screen shake.
    ShakeActive = 0;
    ShakeCounter = 0;
    ShakeDuration = 0;
    ShakeAmplitude = 0;
    // The drawing functions add these offsets to screen positions, so a leftover value would
    // displace the new stage's picture.
    ShakeOffsetX = 0;
    ShakeOffsetY = 0;
}

void ResetObjectPoolsState() {
    // This covers less than ResetStageObjects: the camera and view values, player values, player
    // shots and screen shake are left alone. A new value shared by the pools has to be added to
    // both functions.
    ResetEnemyPool();
    ResetPartPool();
    ResetEnemyBulletPool();
    ResetMissilePool();
    for (int b = 0; b < EnemyBandCount; ++b) EnemyEndMarks[b] = EnemyBandStart[b];
    for (int b = 0; b < EnemyBulletBandCount; ++b) EnemyBulletEndMarks[b] = EnemyBulletBandStart[b];
    MissileEndMark = 0;
    for (int i = 0; i < StageWorkCount; ++i) {
        StageWork[i] = -1;
        StageWorkReal[i] = 0.0;
    }
    WaterSurfaceSlot = -1;
    EdgeColumnDrawFlags[0] = 0;
    EdgeColumnDrawFlags[1] = 0;
    BossCounter = 0;
    BossFightActive = 0;
    BossGaugeHp = 0;
    BossGaugeMax = 0;
    std::memset(EnemyCensus, 0, sizeof(EnemyCensus));
    for (short& s : SolidEnemyList) s = -1;
    SolidEnemyCount = 0;
    WindAngle = 0;
    WindSpeed = 0.0;
    WindVelocityX = 0.0;
    WindVelocityY = 0.0;
    ResetEffectPool();
    ResetItemPool();
}
