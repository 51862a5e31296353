// Stage 523, the final base: the base boss, a huge fixed machine with a core
// and a ring of 32 turrets around it, and the pieces of its INSANE form. The
// fight runs once the final lift has arrived (StageWork[0] 1, written by the
// lift in stage_523_lifts.cpp); the core is the only point that can be hurt.
// On INSANE, with the area 6 rematch won, the dying boss sinks, its last
// ornament fades and a second boss follows.
#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_523.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int SecondBossCode = 35 + 64 * 2;
constexpr short CoreRingKind = 30;
constexpr short OrnamentKind = 31;
constexpr short ExtraFormArea = 6;
constexpr short ExtraFormFlag = 6;
constexpr int SoundDeath1 = 23;   // "data/se/enemy_death1.wav"
constexpr int SoundBossDeath = 25;  // "data/se/boss_death.wav"
constexpr short EffectHugeExplosion = 0;
constexpr short EffectShockRing = 4;
constexpr short StateWreck = 4;
constexpr short StateDead = 5;

// The shared values of the stage (the final lift writes the first four).
constexpr int FightRuns = 0;
constexpr int RearmDelay = 2;
constexpr int BaseBossDead = 4;

constexpr int CoreHitPoints = 32000;
constexpr int TurretHitPoints = 128;
constexpr int TurretCount = 32;
constexpr double RingRadius = 320.0;

// Frames of the core ring part: the main picture, the core, the ring turret.
constexpr short FrameMain = 0;
constexpr short FrameMainWreck = 1;
constexpr short FrameCore = 2;
constexpr short FrameCoreOpen = 5;
constexpr short FrameTurret = 6;
constexpr short FrameTurretOpeningFirst = 7;
constexpr short FrameTurretOpen = 10;

// Ring turret: real1 its base angle, auxInt its hit points once open, work1 a
// frame timer, work2 the opening loop count, work3 its mode.
constexpr int TurretClosed = 0;
constexpr int TurretOpening = 1;
constexpr int TurretOpen = 2;
constexpr int TurretOpensAt = 1240;
constexpr int TurretRestartTimer = 1120;   // 120 fight frames before opening
constexpr int TurretOpeningLoops = 16;

// Asked at setup and again on each wreck frame. The answer must not change in between, because the
// sinking end waits for ornaments that only setup attaches.
bool ExtraForm() { return Difficulty == 3 && TestAreaEventFlagOf(ExtraFormArea, ExtraFormFlag) != 0; }

// A huge explosion effect (band 1, no speed, full scale) at a random point of
// the wreck: rotation, then the y offset, then the x offset.
void BurstOnWreck(const Enemy* e) {
    // The modulo gives 0 to 444, so the burst lies at most 222 from the boss centre on either
    // axis.
    const short rotation = static_cast<short>(NextRandom() & 1023);
    const int dy = NextRandom() % 445;
    const int dx = NextRandom() % 445;
    SpawnEffect(e->x - 222 + dx, e->y - 222 + dy, rotation, 0, 1, 1, EffectHugeExplosion, 0);
}

void ShakeScreen(int frames) {
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = frames;
}

void BossSetup(Enemy* e) {
    // The body itself holds -1 hit points; the gauge maximum takes the same -1 here, and the core
    // part adds its 32000 in its own setup.
    BossGaugeMax -= 1;
    e->radius = 320;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->state = StateActive;
    e->x += 16;
    e->y -= 208;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    e->countsForBoss = 1;
    // RunCollapse in stage_523.cpp takes a BossCounter of 1 as its start signal, so the count has
    // to stand above 1 while a boss remains.
    BossCounter = 2;
    AttachPartA(e, 0, CoreRingKind, 0, 320, 0, nullptr, FrameMain);
    // Attaching can leave the boss in StateFree. Setup then stops, so nothing more is written to a
    // freed slot.
    if (e->state == StateFree) return;
    if (CheckpointNumber != 0) {
        // Beaten before the checkpoint: only the wreck is left.
        e->state = StateDead;
        e->frame = -1;
        return;
    }
    BossFightActive = 2;
    AttachPartA(e, 1, CoreRingKind, 0, 224, 0, nullptr, FrameCore);
    for (short i = 0; i < TurretCount && e->state != StateFree; ++i)
        AttachPartB(e, i, CoreRingKind, RingRadius, 0, 0, nullptr, FrameTurret);
    if (e->state == StateFree) return;
    if (ExtraForm()) {
        static constexpr short Frames[4] = {8, 0, 4, 8};
        static constexpr double OffsetY[4] = {0, -32, -32, 0};
        // These take list A slots 2 to 5. Slot 5 is the one that fades and that SinkExtraForm
        // watches, so the order matters.
        for (short i = 0; i < 4 && e->state != StateFree; ++i)
            AttachPartA(e, static_cast<short>(2 + i), OrnamentKind, 0, OffsetY[i], 0, nullptr, Frames[i]);
        BossCounter = 3;   // the second boss will follow
    }
}

void BossDeathStart(Enemy* e) {
    StageWork[BaseBossDead] = 1;
    SpawnExplosionHuge(1, 0, 0, e->x, e->y);
    RequestSoundEffect(SoundDeath1);
    e->velocityY = 0;
    e->state = StateWreck;
    e->frame = 1;
    e->age = 0;
    // BossWreck reuses timer for the burst rhythm and timer2 as the sinking step, so both must
    // start from 0.
    e->timer = 0;
    e->timer2 = 0;
    e->blendMode = BlendAlpha;
    e->blendAmount = 255;
}

void BossEnd(Enemy* e, bool extraForm) {
    SpawnEffect(e->x, e->y, 0, 0, 1, 0, EffectShockRing, 0);
    RequestSoundEffect(SoundBossDeath);
    // Leaving StateWreck here makes the ending run once, as BossWreck is no longer called.
    e->state = StateDead;
    e->frame = -1;
    SpawnExplosionHuge(1, 1, 1, e->x, e->y);
    static constexpr double Dx[5] = {-149, 149, -144, 144, 0};
    static constexpr double Dy[5] = {142, 142, -130, -130, -200};
    for (int i = 0; i < 5; ++i) {
        const short rotation = static_cast<short>(NextRandom() & 1023);
        SpawnEffect(e->x + Dx[i], e->y + Dy[i], rotation, 0, 1, 1, EffectHugeExplosion, 0);
    }
    CameraLimitTargetLeft = 128.0;
    CameraLimitsChanged = 1;
    if (!extraForm) {
        BossFightActive = 0;
        return;
    }
    // With a second boss to come, BossFightActive stays set and the new enemy starts 32 above the
    // spot where this one stopped, with the same map cell.
    CreateEnemy(SecondBossCode, 0, e->x, e->y - 32, 0, e->mapColumn, e->mapRow, 0, 0);
}

// The INSANE form sinks to y 256, waits for its last ornament to fade, then ends.
void SinkExtraForm(Enemy* e) {
    e->y += e->velocityY;
    switch (e->timer2) {
    case 0:
        e->velocityY = Approach(e->velocityY, 0.8, 2.4);
        // The speed goes 0, 0.8, 1.6, 2.4. The exact comparison works only because Approach lands
        // on its target value.
        if (e->velocityY == 2.4) e->timer2 = 1;
        break;
    case 1:
        // Braking starts after the line is crossed, so the boss overshoots: reaching exactly 256
        // it still moves 1.6 and 0.8 and rests at 258.4.
        if (e->y >= 256) {
            e->velocityY = Approach(e->velocityY, 0.8, 0);
            if (e->velocityY == 0) e->timer2 = 2;
        }
        break;
    case 2: {
        const int slot = e->partCountA > 5 ? e->partListA[5] : -1;
        // A missing ornament counts as fully faded, so the death sequence cannot hang on it.
        e->blendAmount = slot >= 0 && slot < EnemyPartPoolSize ? EnemyPartPool[slot].blendAmount : 0;
        if (e->blendAmount == 0) e->timer2 = 3;
        break;
    }
    default:
        BossEnd(e, true);
        break;
    }
}

void BossWreck(Enemy* e) {
    // Bursts come on frames 8, 16 and so on. The normal form ends on frame 65, after eight of
    // them; the INSANE form keeps bursting until its sinking is done.
    ++e->timer;
    if (e->timer % 8 == 0) {
        BurstOnWreck(e);
        ShakeScreen(8);
    }
    if (ExtraForm()) SinkExtraForm(e);
    else if (e->timer > 64) BossEnd(e, false);
}

// ---- The core ring part -----------------------------------------------------------

void MainPicture(EnemyPart* p, const Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 448;
        p->brightnessOverride = 255;
        p->state = StateActive;
        return;
    }
    // Tests the state copied last frame. Once the boss has left StateActive, this routine no
    // longer moves the picture, even while the boss sinks.
    if (p->state == StateActive) PlacePartOnOwner(p);
    const short before = p->state;
    p->state = owner->state;
    // True only on the frame the boss becomes dead, so the wreck frame is set once.
    if (before < StateDead && p->state >= StateDead) p->frame = FrameMainWreck;
}

void Core(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 128;
        // With -1 the core cannot be hurt, though its hit circles already work. The real value
        // waits in auxInt until the core is open.
        p->hitPoints = -1;
        p->auxInt = CoreHitPoints;
        p->angle = 0;
        p->circleRadius[0] = p->circleRadius[1] = 51;
        p->circleOffsetX[0] = -35;
        p->circleOffsetX[1] = 35;
        p->circleOffsetY[0] = p->circleOffsetY[1] = -10;
        p->hitMode = HitContactAndShots;
        p->shotGuard = 1;
        BossGaugeMax += CoreHitPoints;
        p->state = StateActive;
    } else if (p->state == StateActive) {
        PlacePartOnOwner(p);
        // Once the fight runs, the core opens in three steps, frames 2 to 5, one every fourth
        // frame of its age. The frame check also keeps the hit points from being refilled later.
        if (p->frame < FrameCoreOpen && StageWork[FightRuns] == 1 && p->age % 4 == 0) {
            ++p->frame;
            if (p->frame == FrameCoreOpen) p->hitPoints = p->auxInt;
        }
    } else if (p->state == StateDying) {
        SpawnExplosionHuge(1, 0, 0, p->x, p->y);
        // The core's loss is the boss's death: the owner continues in BossDeathStart on its next
        // update.
        owner->state = StateDying;
        p->state = StateFree;
    }
    if (p->state == StateActive) BossGaugeHp += p->hitPoints;
}

void TurretSetup(EnemyPart* p) {
    const int i = p->indexInOwner;
    p->radius = 32;
    p->state = StateActive;
    p->auxInt = TurretHitPoints;
    // A full turn is 1024, so 32 turrets at steps of 32 fill the ring evenly.
    p->real1 = 32.0 * i;
    p->angle = p->real1;
    p->circleRadius[0] = 16;
    p->circleOffsetX[0] = p->circleOffsetY[0] = 0;
    p->shotGuard = 1;
    p->hitPoints = -1;
    p->hitMode = HitNone;
    p->phase = 0;
    // Odd turrets start at 1120 and begin to open after 120 fight frames, even ones after 1240, so
    // the ring opens in two alternating halves.
    p->work1 = i % 2 == 1 ? TurretRestartTimer : 0;
    p->work2 = 0;
    p->work3 = TurretClosed;
}

void TurretOpens(EnemyPart* p) {
    if (p->frame < FrameTurretOpen) {
        ++p->work1;
        // Every second call advances one picture. The first pass goes from 6 to 10 in 8 calls, the
        // other fifteen from 7 to 10 in 6 each, so opening takes 98 calls.
        if (p->work1 % 2 == 0) ++p->frame;
        if (p->frame == FrameTurretOpen) {
            ++p->work2;
            if (p->work2 < TurretOpeningLoops) {
                p->frame = FrameTurretOpeningFirst;
            } else {
                p->work3 = TurretOpen;
                p->work1 = 0;
                p->work2 = 0;
                // Only now can the turret be hurt; until this point it has -1 hit points and
                // HitNone.
                p->hitPoints = p->auxInt;
                p->hitMode = HitShotsOnly;
            }
        }
    }
    // The timer is advanced outside these functions. Holding it at 0 makes the firing interval
    // count from the moment the turret is open.
    p->timer = 0;
}

void TurretFires(EnemyPart* p, const Enemy* owner) {
    if (p->timer == BalanceFrames(80, 1)) {
        p->timer = 0;
        // While the player is dead the interval restarts but the shot is dropped.
        if (PlayerDeathTimer == 0) p->phase = 1;
    }
    if (p->phase > 0 && owner->state == StateActive) {
        const double mx = RotatedOffsetX(p->x, 27, 0, p->angle);
        const double my = RotatedOffsetY(p->y, 27, 0, p->angle);
        FireEnemyBullet(1, 1, 0, 0, 0, mx, my, 2.5, p->angle, 64, 0);
        p->recoil = 6;
        p->phase = 0;
    }
}

void Turret(EnemyPart* p, const Enemy* owner) {
    if (p->state == StateNew) {
        TurretSetup(p);
        return;
    }
    if (p->state == StateActive) {
        p->aimAngle = p->angle;
        p->visible = 1;
        // Uses the angle computed at the end of the last frame and pulls the turret toward the
        // centre by its recoil.
        p->x = RotatedOffsetX(owner->x, RingRadius, 0, p->angle) - p->recoil * CosAt(p->aimAngle);
        p->y = RotatedOffsetY(owner->y, RingRadius, 0, p->angle) - p->recoil * SinAt(p->aimAngle);
        if (p->work3 == TurretClosed) {
            if (StageWork[FightRuns] == 1) ++p->work1;
            if (p->work1 == TurretOpensAt) {
                p->work3 = TurretOpening;
                p->work1 = 0;
                p->work2 = 0;
            }
        } else if (p->work3 == TurretOpening) {
            TurretOpens(p);
        } else {
            TurretFires(p, owner);
        }
        // Adding one shared rotation to each fixed base angle turns the ring without changing the
        // spacing.
        p->angle = WrapAngle(p->real1 + StageWorkReal[0]);
    } else if (p->state == StateDying) {
        // Once the boss is no longer active, a destroyed turret is removed for good instead of
        // waiting to rearm.
        if (owner->state > StateActive) {
            p->state = StateFree;
            return;
        }
        SpawnExplosionSmall(0, 0, p->x, p->y);
        p->state = StateWreck;
        p->hitMode = HitNone;
        p->frame = FrameTurret;
        p->hitPoints = -1;
        p->shotGuard = 1;
        p->phase = 0;
        p->work1 = 0;
    } else if (p->state == StateWreck) {
        ++p->work1;
        // The comparison is strict, so a delay of 100 lasts 101 frames. The turret then starts
        // closed at 1120 and needs another 120 fight frames before it opens again.
        if (p->work1 > StageWork[RearmDelay]) {
            p->state = StateActive;
            p->phase = 0;
            p->work1 = TurretRestartTimer;
            p->work2 = 0;
            p->work3 = TurretClosed;
        }
    }
}

}  // namespace

void EnemyStage523Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BossSetup(enemy); break;
    case StateDying: BossDeathStart(enemy); break;
    case StateWreck: BossWreck(enemy); break;
    // Repeated every frame, so a restart that skips BossDeathStart reports the boss as dead too.
    case StateDead: StageWork[BaseBossDead] = 1; break;
    // StateActive has no work here: the parts run the fight, and the core part moves the boss to
    // StateDying.
    default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage523CoreRing(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    // The picture number alone decides the role: 0 and 1 the main picture, 2 to 5 the core, 6 and
    // up a turret. A part whose frame leaves its range would start running another role's code.
    if (part->frame <= FrameMainWreck && part->frame >= FrameMain) MainPicture(part, owner);
    else if (part->frame >= FrameCore && part->frame < FrameTurret) Core(part, owner);
    else if (part->frame >= FrameTurret) Turret(part, owner);
}

void PartStage523Ornament(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 128;
        part->state = StateActive;
        part->blendAmount = 255;
        // Keeps the first picture as the base of the animation, since frame itself is overwritten
        // below.
        part->work1 = part->frame;
        return;
    }
    if (part->state < StateActive) return;
    PlacePartOnOwner(part);
    if (owner->state >= StateDead) {
        part->frame = -1;
        return;
    }
    if (part->indexInOwner == 5) {
        part->blendMode = BlendAlpha;
        // The boss waits in step 2 for this fade. From 255 in steps of 2 it needs 128 frames to
        // reach 0.
        if (owner->state >= StateDying && owner->timer2 == 2)
            part->blendAmount = ApproachShort(part->blendAmount, 2, 0);
    }
    // Cycles four pictures from the base, each for four frames: base 4 at age 20 shows 5.
    // Ornaments with base 8 keep a still picture.
    if (part->work1 < 8) part->frame = part->work1 + (part->age / 4) % 4;
}
