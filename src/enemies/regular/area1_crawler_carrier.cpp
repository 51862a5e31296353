// The missile crawler and the pod carrier of area 1, with their parts.
//
// The missile crawler hangs under the ceiling on four two-segment legs, walks
// along it to stay 256 px beside the player and drops homing missiles from the
// bay in its belly; killed, it falls from the ceiling and bursts where it lands.
// The pod carrier floats and bobs with six gun pods around its body; at its
// interval it triggers all pods, which open in three waves, fire four shots
// along one aimed line and close. A destroyed pod hangs on as a wreck.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// ---- Missile crawler ---------------------------------------------------------

constexpr short CrawlerPartKind = 23;
constexpr short CrawlerBaySub = 6;
constexpr int CrawlerBayEntry = 6;
constexpr int CrawlerHitPoints = 360;
constexpr double CrawlerKeepDistance = 256.0;
constexpr double CrawlerWalkSpeed = 3.2;
constexpr int HomingMissileKind = 0;
constexpr short LegSegmentLength = 19;
constexpr short FootAnkleLength = 32;

// The legs as each list holds them (list A also the bay): offset, parent entry
// (-1 on the body) and sub-kind: 0/1 rear/front hip, 2/3 knees, 4/5 feet.
struct CrawlerPiece {
    double offsetX, offsetY;
    int parent;
    short sub;
};
constexpr CrawlerPiece CrawlerPieces[] = {
    {-16, -12, -1, 0}, {0, 0, 0, 2}, {-32, 0, 1, 4}, {16, -12, -1, 1}, {0, 0, 3, 3}, {32, 0, 4, 5},
    {0, 8, -1, CrawlerBaySub},
};
constexpr int CrawlerLegPieces = 6;

EnemyPart* PartAt(const short* list, short count, int entry) {
    if (entry < 0 || entry >= count) return nullptr;
    const int slot = list[entry];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

EnemyPart* CrawlerBay(const Enemy* e) { return PartAt(e->partListA, e->partCountA, CrawlerBayEntry); }

// Builds one leg side (or, in list A, the legs and the bay); false when the
// part pool ran out, which has freed the crawler.
bool AttachCrawlerPieces(Enemy* e, bool listA) {
    const int count = listA ? CrawlerLegPieces + 1 : CrawlerLegPieces;
    for (int n = 0; n < count; ++n) {
        const CrawlerPiece& p = CrawlerPieces[n];
        const short* list = listA ? e->partListA : e->partListB;
        const short listCount = listA ? e->partCountA : e->partCountB;
        EnemyPart* parent = p.parent >= 0 ? PartAt(list, listCount, p.parent) : nullptr;
        if (listA) {
            AttachPartA(e, static_cast<short>(n), CrawlerPartKind, p.offsetX, p.offsetY, 256, parent, p.sub);
        } else {
            AttachPartB(e, static_cast<short>(n), CrawlerPartKind, p.offsetX, p.offsetY, 768, parent, p.sub);
        }
        if (e->state == StateFree) return false;
    }
    return true;
}

void CrawlerSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = CrawlerHitPoints;
    e->circleRadius[0] = 28;
    e->circleOffsetX[0] = 0;
    e->circleOffsetY[0] = 0;
    e->boxHalfWidth = 4;
    e->boxTop = 48;
    e->boxBottom = 16;
    SnapEnemyToCeiling(e, 256.0);
    if (e->state == StateFree) return;
    FaceEnemyToPlayer(e);
    e->facing = 0;
    if (!AttachCrawlerPieces(e, true)) return;
    if (!AttachCrawlerPieces(e, false)) return;
    e->state = StateActive;
}

void CrawlerActive(Enemy* e) {
    // Keep 256 px to the side of the player it is on, inside the view.
    e->targetX = ClampTargetToView(e->x, e->targetX, CrawlerKeepDistance, PlayerHeadX(), 16.0, 0.0);
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
    e->facing = 0;
    const EnemyPart* bay = CrawlerBay(e);
    const double speed = bay != nullptr && bay->phase > 0 ? 0.0 : CrawlerWalkSpeed;
    MoveWalkerEnemy(e, 64, -1, speed, 0.1, 0.0, 0.0, 999.0);
    if (e->state != StateActive) return;
    ProbeEnemySurface(e);
}

void CrawlerStartFall(Enemy* e) {
    e->velocityY = 0.0;
    e->work0 = 0.0;
    e->state = 4;
    e->airborne = 1;
    e->boxBottom = 0;
    e->age = 0;
    e->y += e->bodyOffsetY;
    e->bodyOffsetY = 0;
    e->timer = 0;
    SpawnEffect(e->x, e->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 1, 2, 0);
}

void CrawlerFall(Enemy* e) {
    if (FreeFallenDyingWalker(e)) return;   // it fell into a pit
    e->work0 += e->velocityY;
    ApplyEnemyGravity(e);
    if (e->airborne == 0) {
        SpawnExplosionSmall(1, 1, e->x, e->y);
        e->state = StateFree;
        RewardKill(1, 0, 0, e->x, e->y - 32.0);
        return;
    }
    if (e->age % 8 == 0) SpawnEffect(e->x, e->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 1, 3, 0);
}

// The bay drops a homing missile at its interval while it is on the view.
void CrawlerBayActive(EnemyPart* part, const Enemy* owner) {
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    if (part->phase == 0) {
        if (PlayerDeathTimer == 0 && IsOffScreen(part->x, part->y, 32.0, 1.0) == 0) {
            if (part->timer >= FifthSlotFrames(owner, 96, 48, 72)) {
                part->timer = 0;
                part->phase = 1;
            }
        } else {
            part->timer -= 1;
        }
    } else {
        part->timer = 0;
        ++part->phase;
        if (part->phase == 16) {
            CreateMissile(HomingMissileKind, 0, part->x, part->y + 31.0, 256.0);
            part->recoil = 16.0;
        }
        if (part->phase >= 24) part->phase = 0;
    }
}

void CrawlerLegSetup(EnemyPart* part) {
    part->state = StateActive;
    part->radius = 32.0;
    part->rollAngle = static_cast<short>(part->angle);
    part->drawWhileTurning = 1;
    switch (part->frame) {
    case 0:
    case 1:
        part->real1 = part->real2 = 0.0;
        part->work1 = part->work2 = LegSegmentLength;
        break;
    case 2:
    case 3: {
        const EnemyPart* hip = PartParent(part);
        part->offsetX = hip != nullptr ? hip->work1 : LegSegmentLength;
        part->real1 = part->real2 = 0.0;
        break;
    }
    default:
        part->real1 = part->real2 = LegUnset;
        part->work1 = part->work2 = FootAnkleLength;
        part->work3 = -1;
        part->real3 = FootAnkleLength;
        part->work4 = -1;
        part->phase = 0;
        break;
    }
}

void CrawlerLeg(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) CrawlerLegSetup(part);
    if (part->state != StateActive && part->state != StateDying) return;
    SolveTwoSegmentLimb(part, owner, 64, 12, 0, -1, 4.0, 14);
    // The far rear foot bobs the body as it steps.
    if (part->frame == 4 && part->brightness < 255)
        owner->bodyOffsetY = static_cast<short>(-TruncToInt(std::fabs(16.0 * CosAt(part->rollAngle))));
    if (part->state == StateDying) {
        part->age = 0;
        SpawnEffect(part->x, part->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, 1, 2, 0);
        part->state = StateFree;
    }
}

// ---- Pod carrier -------------------------------------------------------------

constexpr short PodKind = 17;
constexpr int PodCount = 6;
constexpr int CarrierHitPoints = 800;
constexpr int PodHitPoints = 400;
constexpr double BobAmplitude = 32.0;
constexpr double BobStep = 2.4;
constexpr short PodTrigger = 100;
constexpr short PodOpening = 1;
constexpr short PodFiring = 2;
constexpr short PodClosing = 3;
constexpr short PodWreck = 4;
constexpr int PodOpenFrame = 3;
constexpr int PodShots = 4;
constexpr int AcceleratingShotKind = 0;
constexpr double PodShotSpeed = 4.0;

struct PodPlace {
    double x, y;
};
constexpr PodPlace PodPlaces[PodCount] = {{-43, -25}, {-62, 17}, {-37, 59}, {43, -25}, {62, 17}, {37, 59}};

void CarrierSetup(Enemy* e) {
    e->hitPoints = e->maxHitPoints = CarrierHitPoints;
    e->circleRadius[0] = 20;
    e->circleOffsetX[0] = -17;
    e->circleOffsetY[0] = 13;
    e->circleRadius[1] = 20;
    e->circleOffsetX[1] = 17;
    e->circleOffsetY[1] = 13;
    e->radius = 64.0;
    e->y -= 16.0;
    e->boxHalfWidth = 72;
    e->boxTop = 72;
    e->boxBottom = 72;
    e->facing = 0;
    for (int n = 0; n < PodCount; ++n) {
        AttachPartB(e, static_cast<short>(n), PodKind, PodPlaces[n].x, PodPlaces[n].y, 0, nullptr, 0);
        if (e->state == StateFree) return;
    }
    e->work0 = BobAmplitude;
    e->work1 = 0.0;
    e->work2 = e->y;
    e->state = StateActive;
}

bool AllPodsOffView(const Enemy* e) {
    for (int n = 0; n < PodCount; ++n) {
        const EnemyPart* pod = PartAt(e->partListB, e->partCountB, n);
        if (pod != nullptr && IsOffScreen(pod->x, pod->y, 32.0, 1.0) == 0) return false;
    }
    return true;
}

void CarrierActive(Enemy* e) {
    e->y = RotatedOffsetY(e->work2, e->work0, 0.0, e->work1);
    e->work1 = WrapAngle(e->work1 + BobStep);
    if (PlayerDeathTimer != 0 || AllPodsOffView(e)) return;
    if (e->activeAge >= BalanceFrames(96, 0)) {
        e->activeAge = 0;
        for (int n = 0; n < PodCount; ++n) {
            if (EnemyPart* pod = PartAt(e->partListB, e->partCountB, n)) pod->phase = PodTrigger;
        }
    }
}

void PodSetup(EnemyPart* part) {
    part->radius = 64.0;
    part->auxInt = PodHitPoints;
    part->angle = 0.0;
    part->hitPoints = PodHitPoints;
    part->frame = 0;
    part->circleRadius[0] = 17;
    part->circleOffsetX[0] = 0;
    part->circleOffsetY[0] = 0;
    part->hitMode = HitContactAndShots;
    part->shotGuard = 1;
    part->state = StateActive;
}

// Work fields: work3 the wait before opening, work1 the frames of a phase,
// work2 the shots fired.
void PodActive(EnemyPart* part) {
    PlacePartOnOwnerSmoothly(part, 3);
    switch (part->phase) {
    case PodTrigger:
        // Three waves: entries 0 and 3 at once, 1 and 4 one wait later, 2 and 5 two.
        part->work3 = BalanceFrames(8, 0) * (part->indexInOwner % 3);
        part->phase = PodOpening;
        break;
    case PodOpening:
        if (part->work3 > 0) {
            --part->work3;
            break;
        }
        ++part->work1;
        if (part->work1 % 3 == 0) ++part->frame;
        if (part->frame >= PodOpenFrame) {
            part->aimAngle = -1.0;
            part->phase = PodFiring;
            part->work1 = 0;
            part->work2 = 0;
        }
        break;
    case PodFiring:
        ++part->work1;
        if (part->work1 > 8 && part->work1 % 6 == 0) {
            // Aimed once, at the first shot: the others follow the same line.
            if (part->aimAngle < 0.0) part->aimAngle = AngleBetween(part->x, part->y, PlayerHeadX(), PlayerHeadAimY());
            FireEnemyBullet(AcceleratingShotKind, 1, 0, 0, 0, part->x, part->y, PodShotSpeed, part->aimAngle, 32.0,
                            0.0);
            ++part->work2;
            if (part->work2 >= PodShots) {
                part->phase = PodClosing;
                part->work1 = 0;
            }
        }
        break;
    case PodClosing:
        ++part->work1;
        if (part->work1 % 4 == 0 && part->frame > 0) --part->frame;
        if (part->frame <= 0) part->phase = 0;
        break;
    default:
        break;
    }
}

}  // namespace

void EnemyArea1MissileCrawler(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: CrawlerSetup(enemy); return;
    case StateActive: CrawlerActive(enemy); return;
    case StateDying: CrawlerStartFall(enemy); return;
    case 4: CrawlerFall(enemy); return;
    default: return;
    }
}

void PartArea1MissileCrawler(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->frame != CrawlerBaySub) {
        CrawlerLeg(part, owner);
        return;
    }
    switch (part->state) {
    case StateNew:
        part->radius = 32.0;
        part->state = StateActive;
        return;
    case StateActive: CrawlerBayActive(part, owner); return;
    case StateDying: part->state = StateFree; return;
    default: return;
    }
}

void EnemyArea1PodCarrier(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: CarrierSetup(enemy); return;
    case StateActive: CarrierActive(enemy); return;
    case StateDying:
        SpawnExplosionLarge(0, 1, 1, enemy->x, enemy->y);
        enemy->state = StateFree;
        RewardKill(2, 0, 0, enemy->x, enemy->y);
        return;
    default: return;
    }
}

void PartArea1CarrierPod(EnemyPart* part) {
    switch (part->state) {
    case StateNew: PodSetup(part); return;
    case StateActive: PodActive(part); return;
    case StateDying:
        // Destroyed: it stays on the carrier as a wreck until the carrier dies.
        PlacePartOnOwnerSmoothly(part, 3);
        SpawnExplosionTiny(1, part->x, part->y);
        part->state = PodWreck;
        part->frame = 4;
        return;
    case PodWreck: {
        PlacePartOnOwnerSmoothly(part, 3);
        const Enemy* owner = PartOwner(part);
        if (owner == nullptr || owner->state != StateActive) part->state = StateFree;
        return;
    }
    default: return;
    }
}
