// Stage 523, the final base on INSANE after the area 6 rematch was won: the
// second boss that the dying base boss releases. A floating machine follows
// the player across the arena and holds still while it attacks; its core
// sends out rings of bouncing orbs, two burst guns fire aimed shots and two
// beam guns, each paired with the burst gun on its side, sweep a charged beam
// after the player. Its end lets the base collapse start.
#include "enemies/regular/area_bullet_steps.h"
#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_523.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short CoreKind = 35;
constexpr short GunKind = 36;
constexpr int ShotKind = 20;
constexpr int OrbKind = 21;
constexpr int BeamKind = 9;
constexpr int SoundDeath1 = 23;     // "data/se/enemy_death1.wav"
constexpr int SoundBossDeath = 25;  // "data/se/boss_death.wav"
constexpr int SoundShot2 = 28;      // "data/se/enemy_shot2.wav"
constexpr int SoundCharge = 32;     // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;       // "data/se/enemy_beam2.wav"
constexpr short EffectHugeExplosion = 0;
// The next two constants share the value 4 but belong to different objects, the boss and the orb,
// and are tested in separate switches.
constexpr short EffectShockRing = 4;
constexpr short StateBursting = 4;   // the boss's own dying state
constexpr short StateEnding = 4;     // an orb's common ending

constexpr int HitPoints = 45000;
constexpr double TopSpeed = 6.4;
constexpr double SpeedStep = 0.1;
constexpr double SlowDownRange = 256;
constexpr double KeepFromLimit = 192;
constexpr int BurstsEnd = 64;

// Core: work1 the volley interval, work2 the frames of the running volley,
// work3 which ring comes next (0 the four-orb ring, 1 the eight-orb ring).
constexpr int CoreFirstInterval = 288;
constexpr int CoreShortestInterval = 144;
constexpr int CoreIntervalStep = 6;
constexpr double CoreLowered = 32;
constexpr double CoreSlide = 0.8;
constexpr int RingFrame = 24;
constexpr int VolleyEnd = 48;

// Burst gun (pictures 0-3): work1 its interval, work2 the glow frames, work3
// the shots fired, work4 the attacks since the partner's last beam.
constexpr int GunFirstInterval = 192;
constexpr int GunShortestInterval = 96;
constexpr int GunIntervalStep = 4;
constexpr int GlowFrames = 32;
constexpr int ShotsPerBurst = 8;
constexpr int AttacksPerBeam = 4;
constexpr double ShotSpeed = 12.8;
// Beam gun (pictures 4-7): phase the charge and beam countdown, work4 1 while
// the beam runs.
constexpr short FirstBeamPicture = 4;
// An order, not a count: a burst gun writes it into its partner's phase, and the beam gun replaces
// it with ChargeStart before counting down. It must stay above any real countdown value.
constexpr short BeamOrder = 9999;
constexpr short ChargeStart = 160;
// Counting down from 160, the charge takes 120 frames and the beam the last 40.
constexpr short BeamStart = 40;
constexpr double BeamTurn = 6.4;
constexpr int BeamWidth = 80;

// The box the orbs bounce in.
constexpr double OrbLeft = 166, OrbRight = 986, OrbTop = 134, OrbBottom = 538;
constexpr int OrbBounces = 5;
constexpr int OrbPauseFrames = 128;

double PlayerHeadY() { return GetPlayerCircleY(2); }

bool PlayerIsDying() { return PlayerDeathTimer != 0; }

// ---- The body -----------------------------------------------------------------

void SecondBossSetup(Enemy* e) {
    e->radius = 160;
    e->state = StateActive;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitPoints = e->maxHitPoints = HitPoints;
    e->circleRadius[0] = 70;
    e->circleOffsetX[0] = 0;
    e->circleOffsetY[0] = -50;
    e->circleRadius[1] = 50;
    e->circleOffsetX[1] = 0;
    e->circleOffsetY[1] = 48;
    e->speed = 0;
    e->boxHalfWidth = 192;
    e->boxTop = 64;
    e->boxBottom = 64;
    e->airborne = 1;
    AttachPartA(e, 0, CoreKind, 0, 0, 0, nullptr, 0);
    if (EnemyPart* core = BossPart(e, false, 0)) core->brightness = 192;
    static constexpr double GunX[4] = {-36, 36, -36, 36};
    // List B holds the burst guns at 0 and 1 and the beam guns at 2 and 3, with the same x
    // offsets. RunBurstGun finds its partner by adding 2, so this order must be kept.
    static constexpr short GunPicture[4] = {0, 0, FirstBeamPicture, FirstBeamPicture};
    for (short i = 0; i < 4 && e->state != StateFree; ++i) AttachPartB(e, i, GunKind, GunX[i], 6, 0, nullptr, GunPicture[i]);
    // Registered even when a part was missing and the boss is gone: it is then
    // counted out at once and the collapse can begin. The base boss's sum is
    // replaced, its counter and music channel stay.
    e->countsForBoss = 1;
    BossGaugeMax = HitPoints;
}

// A phase other than 0 counts as attacking, which includes a beam order not yet taken up. Missing
// parts count as idle.
bool AnyPartAttacks(const Enemy* e) {
    if (const EnemyPart* core = BossPart(e, false, 0); core != nullptr && core->phase != 0) return true;
    for (short i = 0; i < 4; ++i) {
        const EnemyPart* gun = BossPart(e, true, i);
        if (gun != nullptr && gun->phase != 0) return true;
    }
    return false;
}

void FollowPlayer(Enemy* e) {
    const double left = CameraLimitLeft + KeepFromLimit;
    const double right = CameraLimitRight - KeepFromLimit;
    // The target is halfway between the arena's centre and the player's head. With limits 0 and
    // 1000 and the player at 900 it is 700, inside the allowed 192 to 808. If the limits stood too
    // close together, the left one would win, being applied last.
    double target = ((CameraLimitLeft + CameraLimitRight) / 2 + PlayerHeadX()) / 2;
    if (target > right) target = right;
    if (target < left) target = left;
    double wanted = 0;
    if (!AnyPartAttacks(e)) {
        const double distance = target > e->x ? target - e->x : e->x - target;
        if (target > e->x) wanted = TopSpeed;
        else if (target < e->x) wanted = -TopSpeed;
        // Within 256 px the wanted speed falls with the distance: 64 px away it is 6.4 * 64 / 256
        // = 1.6.
        if (distance < SlowDownRange) wanted *= distance / SlowDownRange;
    }
    e->velocityX = Approach(e->velocityX, SpeedStep, wanted);
    // When the boss already moves the right way but too fast, it drops to the wanted speed at
    // once, so it does not slide past the target. During an attack wanted is 0, the product is 0,
    // and it brakes by 0.1 a frame instead.
    if (e->velocityX * wanted > 0) {
        if (e->velocityX > 0 && e->velocityX > wanted) e->velocityX = wanted;
        if (e->velocityX < 0 && e->velocityX < wanted) e->velocityX = wanted;
    }
    // The vertical speed follows a sine with a 256-frame cycle. The height has no anchor; it holds
    // because a full cycle adds up to about zero.
    e->velocityY = 0.4 * SinAt(WrapAngleInt(4 * FrameCounter));
    e->x += e->velocityX;
    e->y += e->velocityY;
    e->frame = static_cast<short>((e->age / 4) % 4);
}

void SecondBossDeathStart(Enemy* e) {
    SpawnExplosionHuge(1, 0, 0, e->x, e->y - 32);
    RequestSoundEffect(SoundDeath1);
    e->velocityY = 0;
    // Leaving StateDying makes this run once. The timer is cleared here because the burst sequence
    // counts on it from 0.
    e->state = StateBursting;
    e->boxBottom = 0;
    e->airborne = 1;
    e->age = 0;
    e->y += 4;
    e->timer = 0;
    e->frame = 0;
    ResetEnemyTurn6(e);
}

void SecondBossBursts(Enemy* e) {
    ++e->timer;
    // Explosions come at 12, 24, 36, 48 and 60, up to 90 px sideways and 60 px up or down from the
    // boss; the end follows at 65.
    if (e->timer % 12 == 0) {
        const short rotation = static_cast<short>(NextRandom() & 1023);
        const int dy = NextRandom() % 121;
        const int dx = NextRandom() % 181;
        SpawnEffect(e->x - 90 + dx, e->y - 60 + dy, rotation, 0, 1, 1, EffectHugeExplosion, 0);
    }
    if (e->timer <= BurstsEnd) return;
    SpawnEffect(e->x, e->y - 32, 0, 0, 1, 0, EffectShockRing, 0);
    RequestSoundEffect(SoundBossDeath);
    e->state = StateFree;
    SpawnExplosionHuge(1, 1, 1, e->x, e->y - 32);
    CameraLimitTargetLeft = 128.0;
    // Clearing this flag ends the fight for other code too: the wall gun barrels free themselves
    // when they see it at 0.
    BossFightActive = 0;
    CameraLimitsChanged = 1;
}

// ---- The core -----------------------------------------------------------------

void FireOrbRing(const EnemyPart* p) {
    const bool four = p->work3 == 0;
    const int count = four ? 4 : 8;
    // Four orbs leave at 128, 384, 640 and 896, the diagonals. Eight leave at 64, 192 and so on up
    // to 960, and fly slower.
    const double first = four ? 128 : 64;
    const double step = four ? 256 : 128;
    const double speed = four ? 2.8 : 2.1;
    for (int i = 0; i < count; ++i) FireEnemyBullet(OrbKind, 1, 0, 0, 0, p->x, p->y + 56, speed, first + step * i, 64, 0);
}

void RunCore(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    p->frame = owner->frame;
    if (PlayerIsDying()) {
        // While the player is dying the interval count is pushed back, so no new volley starts,
        // but one already running goes on.
        --p->timer;
    } else if (p->timer >= BalanceFrames(p->work1, 2)) {
        p->timer = 0;
        p->phase = 1;
        // The interval shrinks by 6 with each volley and reaches 144 after 24 of them.
        if (p->work1 > CoreShortestInterval) p->work1 -= CoreIntervalStep;
        p->work2 = 0;
        // The ring is switched before it is fired. Setup leaves 1 here, so the first volley is the
        // four-orb ring.
        p->work3 = 1 - p->work3;
    }
    if (p->phase > 0) {
        p->timer = 0;
        p->offsetY = Approach(p->offsetY, CoreSlide, CoreLowered);
        // Lowering from 0 to 32 at 0.8 takes 40 frames, and the volley frames count only once the
        // core is fully down. The ring follows on the 24th and the volley ends on the 48th, after
        // which the core slides back.
        if (p->offsetY == CoreLowered) {
            ++p->work2;
            if (p->work2 == RingFrame) FireOrbRing(p);
            if (p->work2 == VolleyEnd) p->phase = 0;
        }
    } else {
        p->offsetY = Approach(p->offsetY, CoreSlide, 0);
    }
}

// ---- The guns -----------------------------------------------------------------

void StartGun(EnemyPart* p) {
    p->state = StateActive;
    p->blendMode = BlendAdditive;
    p->blendAmount = 0;
    p->work1 = GunFirstInterval;
    p->work2 = p->work3 = p->work4 = 0;
    // The picture decides which gun this is, here and in the dispatch on later frames. A burst gun
    // must therefore keep its pictures within 0 to 3.
    if (p->frame >= FirstBeamPicture) {
        p->aimAngle = 256;
        p->radius = 96;
    } else {
        p->radius = 64;
    }
}

void RunBurstGun(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    if (p->age % 3 == 0) p->frame = (p->frame + 1) % 4;
    EnemyPart* partner = BossPart(owner, true, static_cast<short>(p->indexInOwner + 2));
    if (PlayerIsDying()) {
        --p->timer;
    } else if (p->timer >= BalanceFrames(p->work1, 2)) {
        p->timer = 0;
        if (p->work1 > GunShortestInterval) p->work1 -= GunIntervalStep;
        ++p->work4;
        p->work2 = p->work3 = 0;
        // Three attacks are bursts; the fourth becomes an order to the partner. If the partner is
        // missing, that turn passes without an attack.
        if (p->work4 == AttacksPerBeam) {
            if (partner != nullptr) partner->phase = BeamOrder;
            p->work4 = 0;
        } else {
            p->phase = 1;
        }
    }
    // While the partner charges or fires, the count is held at 0, so the next burst comes a full
    // interval after the beam.
    if (partner != nullptr && partner->phase > 0) p->timer = 0;
    if (p->phase > 0) {
        p->timer = 0;
        // An attack has three stages: the glow rises by 16 a frame, 16 frames from 0, then holds
        // for 32, then the shots begin.
        if (p->blendAmount < 255) {
            p->blendAmount = static_cast<short>(p->blendAmount + 16 < 255 ? p->blendAmount + 16 : 255);
        } else if (p->work2 < GlowFrames) {
            ++p->work2;
        } else {
            ++p->phase;
            // From here the phase doubles as the shot clock. If BalanceFrames gave 6, shots would
            // fall at phases 6, 12 and so on to 48, each aimed anew at the player's head.
            if (p->phase % BalanceFrames(6, 2) == 0) {
                const double aim = AngleBetween(p->x, p->y, PlayerHeadX(), PlayerHeadY());
                FireEnemyBullet(ShotKind, 1, 0, 0, 0, p->x, p->y, ShotSpeed, aim, 64, 0);
                if (++p->work3 >= ShotsPerBurst) p->phase = 0;
            }
        }
    } else {
        p->blendAmount = ApproachShort(p->blendAmount, 8, 0);
    }
}

// Width 0 gives the aim line and BeamWidth the beam; both are linked to the gun.
void FireBeam(EnemyPart* p, int width) {
    EnemyBullet* b = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15, p->aimAngle, -1, 0);
    LinkBulletToPart(b, p, width, 16, 0, 0);
}

void RunBeamGun(EnemyPart* p) {
    PlacePartOnOwner(p);
    const double toPlayer = AngleBetween(p->x, p->y, PlayerHeadX(), PlayerHeadY());
    if (p->phase >= BeamOrder) p->phase = ChargeStart;
    if (p->phase > 0) {
        if (p->phase == ChargeStart) {
            RequestSoundEffect(SoundCharge);
            FireBeam(p, 0);
        } else if (p->phase == BeamStart) {
            RequestSoundEffect(SoundBeam);
            p->work4 = 1;
            FireBeam(p, BeamWidth);
        }
        // The count drops after the tests, so the start values 160 and 40 are each met once and
        // fire one bullet each.
        --p->phase;
        p->blendAmount = static_cast<short>(p->blendAmount + 2 < 255 ? p->blendAmount + 2 : 255);
    } else {
        p->work4 = 0;
        p->blendAmount = ApproachShort(p->blendAmount, 8, 0);
    }
    // The gun keeps turning after the player even when idle, by at most 6.4 of 1024 steps a frame.
    // As this comes last, a bullet fired above starts with the angle of the frame before.
    p->aimAngle = TurnToward(toPlayer, p->aimAngle, BeamTurn);
}

// ---- The bouncing orb -------------------------------------------------------------
// real1, real2 its saved velocity, auxInt2 its bounces, auxInt3 its pause.

bool BounceInBox(EnemyBullet* b) {
    bool bounced = false;
    if (b->x <= OrbLeft) {
        b->x = OrbLeft;
        // The speed is turned only if it still points outward. An orb held at the wall for a
        // second frame would otherwise be turned back into it. A corner turns both axes but counts
        // as one bounce.
        if (b->velocityX < 0) b->velocityX = -b->velocityX;
        bounced = true;
    } else if (b->x >= OrbRight) {
        b->x = OrbRight;
        if (b->velocityX > 0) b->velocityX = -b->velocityX;
        bounced = true;
    }
    if (b->y <= OrbTop) {
        b->y = OrbTop;
        if (b->velocityY < 0) b->velocityY = -b->velocityY;
        bounced = true;
    } else if (b->y >= OrbBottom) {
        b->y = OrbBottom;
        if (b->velocityY > 0) b->velocityY = -b->velocityY;
        bounced = true;
    }
    return bounced;
}

void StartOrb(EnemyBullet* b) {
    StartAreaShot(b, {SoundShot2, 5, 32, 92, false});
    // The real pair moves the orb, while velocityX and velocityY keep its direction through a
    // pause.
    b->real1 = b->velocityX;
    b->real2 = b->velocityY;
    b->auxInt2 = 0;
    b->auxInt3 = 0;
    // The map test is off, as BounceInBox keeps the orb inside the arena.
    b->mapTest = 0;
    b->blendMode = BlendAlpha;
    b->blendAmount = 255;
}

void RunOrb(EnemyBullet* b) {
    b->x += b->real1;
    b->y += b->real2;
    AnimateAreaShotFlight(b);
    if (b->state == StateDying) {
        // It hit the player: it waits half-transparent, then goes on.
        b->real1 = b->real2 = 0;
        b->blendAmount = 128;
        // The velocity was not touched by the pause. On the first active frame the orb still
        // stands, then the lines at the end copy the velocity back and it moves on.
        if (++b->auxInt3 >= OrbPauseFrames) b->state = StateActive;
        return;
    }
    const bool bounced = BounceInBox(b);
    // Tested before the count goes up, so the orb makes its fifth bounce and ends on the frame
    // after it. When BossCounter is 1 or less, the first bounce already ends it.
    if (b->auxInt2 >= OrbBounces) b->state = StateEnding;
    if (bounced) {
        ++b->auxInt2;
        if (BossCounter <= 1) b->state = StateEnding;
    }
    b->real1 = b->velocityX;
    b->real2 = b->velocityY;
    b->blendAmount = 255;
    b->auxInt3 = 0;
}

}  // namespace

void EnemyStage523SecondBoss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SecondBossSetup(enemy); break;
    case StateActive: FollowPlayer(enemy); break;
    case StateDying: SecondBossDeathStart(enemy); break;
    case StateBursting: SecondBossBursts(enemy); break;
    default: break;
    }
    // Called after the switch in all states, including the frame on which the boss becomes free.
    FeedBossGauge(enemy);
}

void PartStage523SecondBossCore(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 448;
        part->state = StateActive;
        part->brightnessOverride = 255;
        part->work1 = CoreFirstInterval;
        part->work2 = 0;
        // RunCore flips this before the first volley.
        part->work3 = 1;
    } else if (part->state == StateActive) {
        RunCore(part, owner);
    }
}

void PartStage523SecondBossGun(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) StartGun(part);
    else if (part->state == StateActive && part->frame >= FirstBeamPicture) RunBeamGun(part);
    else if (part->state == StateActive) RunBurstGun(part, owner);
    else if (part->state >= StateDying) part->state = StateFree;
}

void BulletStage523Shot(EnemyBullet* bullet) { RunAreaStraightShot(bullet, {SoundShot2, 6, 48, 96, true}); }

void BulletStage523BouncingOrb(EnemyBullet* bullet) {
    switch (bullet->state) {
    case StateNew: StartOrb(bullet); break;
    case StateActive:
    // StateDying is not an end here: RunOrb treats it as the pause after a hit, and the real
    // ending is StateEnding.
    case StateDying: RunOrb(bullet); break;
    case StateEnding: AnimateAreaShotDeath(bullet); break;
    default: break;
    }
}
