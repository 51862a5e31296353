// Stage 419: the opening scene in the running factory. The player stands
// without control on a conveyor belt under a stamping press while gears turn
// and an engine runs; a guard walks in, turns and fires at the player, the
// shot hits a switch that stops the line (the engine blows up), the guard
// walks off, the view fades to black and back and the player gets control.
// On a restart at a checkpoint, or once the scene is over, every object of
// the line shows its stopped state.
//
// The objects share the scene through StageWork: [0] the scene state (-1 no
// scene, 0 running, 1 the guard has left, 2 fading in), [1] the line (-1
// running, 1 stopped), [2] the slot of the press head, [3] 1 while the belt
// pauses at the end of its stroke; StageWorkReal[0] the belt's speed.
#include "enemies/stage/stage_419.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Plays a scripted scene with objects that do not call each other but read and write shared
// StageWork slots. The script opens the scene, the belt times the press, the guard's shot reaches
// the switch, and the switch stops the line for belt, press, gears and engine. The guard leaving
// the view starts the fade, whose end closes the scene. Several objects choose their moving or
// stopped form from the scene state during set-up, so the script's set-up has to come before
// theirs.
enum SceneState : short { NoScene = -1, SceneRunning = 0, GuardLeft = 1, FadingIn = 2 };
constexpr int Scene = 0;
constexpr int Line = 1;
constexpr int PressHeadSlot = 2;
constexpr int BeltPause = 3;
constexpr int BeltSpeed = 0;   // of StageWorkReal
constexpr short LineStopped = 1;
constexpr short LineRunning = -1;

constexpr int MessageSignCode = 15;   // common kind 15, band 0
// A creation code is the kind plus 64 times the band: 33 + 3 * 64 = 225.
constexpr int PressRodCode = 33 + 192;   // band 3
constexpr int GuardShotKind = 5;
constexpr int SoundSwitch = 43;
constexpr double Belt = 1.6;
constexpr short FollowerKind = 30;
constexpr short BeltBoxKind = 31;
constexpr short GearKind = 33;
constexpr short SwitchBaseKind = 34;
constexpr short FadeStep = 8;

bool SceneIs(short state) { return StageWork[Scene] == state; }

// The press head whose slot the head left in StageWork, if it is there.
const Enemy* PressHead() {
    const int slot = StageWork[PressHeadSlot];
    if (slot < 0 || slot >= EnemyPoolSize) return nullptr;
    const Enemy* head = &EnemyPool[slot];
    if (head->state == StateFree || head->kind != 33 || head->auxShort != 0) return nullptr;
    return head;
}

// The engine and the gear cluster: scenery at the centre of their cell.
void SetUpMachinery(Enemy* e, double radius) {
    e->radius = radius;
    e->state = StateActive;
    e->hitMode = HitNone;
    e->x += 16;
    e->y += 16;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
}

// ---- Guard ----------------------------------------------------------------------

enum GuardStep : int { WaitingToFire = 0, StartAttack = 1, Watching = 2, WalkingOff = 3 };
enum GuardAttack : short { NoAttack = 0, TurnToPlayer = 1, Turning = 2, Firing = 3 };

// Facing 0 is left and 3 is right; 1 and 2 are the steps between them.
bool IsTurning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }

void SetGuardCircles(Enemy* e) {
    struct Circle {
        short r, dx, dy;
    };
    static constexpr Circle Standing[3] = {{12, 0, -12}, {12, 0, 0}, {12, 0, 16}};
    static constexpr Circle Aiming[3] = {{13, -21, 19}, {11, 0, 21}, {11, 21, 21}};
    static constexpr Circle Raising[3] = {{11, 0, -1}, {11, 0, 21}, {12, 21, -12}};
    // Frame 23 is the aiming pose and frames 21 and 22 are the way there and back. Frame 20, at
    // both ends of the attack, still uses the standing circles.
    const Circle* c = e->frame == 23 ? Aiming : (e->frame == 21 || e->frame == 22 ? Raising : Standing);
    for (int i = 0; i < 3; ++i) SetEnemyCircle(e, i, c[i].r, c[i].dx, c[i].dy);
    e->circleRadius[3] = -1;
}

void SetUpGuard(Enemy* e) {
    if (SceneIs(NoScene)) {
        e->state = StateFree;
        return;
    }
    e->radius = 48;
    e->hitPoints = 32;
    e->maxHitPoints = 32;
    e->state = StateActive;
    e->frame = 0;
    SetGuardCircles(e);
    SetEnemyBox(e, 4, 16, 32);
    SnapEnemyToFloor(e, 16, 1);
    if (e->state == StateFree) return;
    FaceEnemyToPlayer(e);
    AttachPartB(e, 0, FollowerKind, 0, 0, 0, nullptr, 0);
    if (e->state == StateFree) return;
    e->directionX = 0;
    e->timer3 = WaitingToFire;
}

// Runs the attack as turn, raise, hold and lower. timer2 names the stage within Firing, and timer
// counts the frames of that stage; RunGuard adds to timer after this call, so a stage that sets it
// to 0 sees 1 on its next pass.
void RunGuardAttack(Enemy* e) {
    switch (e->phase) {
    case TurnToPlayer:
        e->turnTarget = PlayerHeadX() < e->x ? 0 : 3;
        e->phase = Turning;
        break;
    case Turning:
        if (e->facing == e->turnTarget) {
            e->phase = Firing;
            e->timer2 = 1;
            e->timer = 0;
            e->frame = 20;
        }
        break;
    case Firing:
        if (e->timer2 == 1) {
            // The frame rises at counts 2, 4 and 6, from 20 to 23, and the hold begins in that
            // last frame.
            if (e->timer % 2 == 0 && e->frame < 23) ++e->frame;
            if (e->frame >= 23) {
                e->timer2 = 2;
                e->timer = 0;
            }
        } else if (e->timer2 == 2) {
            // The shot leaves at count 32 and the arm stays up until 36. As the count goes up by
            // one a frame, the equality fires exactly once.
            if (e->timer == 32) {
                const bool playerLeft = PlayerHeadX() < e->x;
                const double fx = playerLeft ? e->x - 32 : e->x + 32;
                FireEnemyBullet(GuardShotKind, 1, 1, 0, 0, fx, e->y + 16, 9.6, e->facing == 0 ? 512 : 0, 64, 0);
            }
            if (e->timer == 36) {
                e->timer2 = 3;
                e->timer = 0;
            }
        } else if (e->timer % 2 == 0) {
            --e->frame;
            if (e->frame < 20) {
                // The step to 19 marks the end; the frame goes back to 20 and the phase to
                // NoAttack, after which RunGuard chooses the walking or idle frames again.
                e->frame = 20;
                e->phase = NoAttack;
            }
        }
        break;
    default: break;
    }
}

void RunGuard(Enemy* e) {
    e->directionX = 0;
    double walkSpeed = 0;
    if (e->timer3 == WalkingOff) {
        e->directionX = 1;
        e->turnTarget = 3;
        walkSpeed = 3.4;
        if (IsOffScreen(e->x, e->y, e->radius, 1.0)) {
            e->state = StateFree;
            // This is what sets off the fade: the script waits for GuardLeft, so it has to be
            // written as the guard is freed.
            StageWork[Scene] = GuardLeft;
            return;
        }
    }
    // Comes after the walking speed is chosen, so a guard still turning stands until he faces his
    // way.
    if (IsTurning(e)) walkSpeed = 0;
    MoveWalkerEnemy(e, 16, 1, walkSpeed, 3.2, 4.8, 64, 3.6);
    // The move can end the guard's active state; the script steps below are then skipped.
    if (e->state != StateActive) return;
    if (e->age % 2 == 0) StepEnemyFacing(e);
    // The scene runs on the guard's age: he attacks at 600 and leaves at 820. The attack needs
    // well under 220 frames, so it is over before he walks.
    if (e->timer3 == WaitingToFire && e->age == 600) {
        e->phase = TurnToPlayer;
        e->activeAge = 0;
        e->timer3 = Watching;
    } else if (e->timer3 == Watching && e->age == 820) {
        e->timer3 = WalkingOff;
    }
    if (e->phase > NoAttack) {
        RunGuardAttack(e);
        e->activeAge = 0;
    }
    if (IsTurning(e)) {
        e->frame = 3;
    } else if (e->phase == NoAttack) {
        if (e->airborne != 0) AnimateEnemyWalk(e);
        else if (e->velocityX >= 1 || e->velocityX <= -1) AnimateEnemyFrames(e, 4, 15, 4);
        else AnimateEnemyIdle(e, 1);
    }
    SetGuardCircles(e);
    ++e->timer;
}

// ---- Press ----------------------------------------------------------------------

enum PressPhase : short { WaitingUp = 0, Down = 1, LineStop = 2, Rising = 3, StaysUp = 4 };

void SetUpPress(Enemy* e) {
    e->auxShort = e->frame;   // 0 the head, 1 its rod
    e->radius = 48;
    e->state = StateActive;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    if (e->auxShort == 0) {
        e->x += 16;
        SetEnemyBox(e, 64, 16, 16);
        e->speed = 0;
        e->work0 = e->y;   // resting on the belt
        e->y -= 224;
        e->work1 = e->y;   // raised
        // The slot has to be stored before the rod is created, as the rod finds the head through
        // it. The 1 passed for the rod ends up in its frame and makes it take the other branch
        // here.
        StageWork[PressHeadSlot] = e->slot;
        CreateEnemy(PressRodCode, 1, 0, 0, 0, -1, -1, 0, 0);
        e->velocityX = 0;
        e->velocityY = 0;
    } else {
        SetEnemyBox(e, 16, 128, 128);
        if (const Enemy* head = PressHead()) {
            e->x = head->x;
            e->y = head->y - 144;
        }
    }
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;
    e->angle = 0;
    e->phase = 0;
    e->active = 1;
    e->targetX = e->x;
    e->targetY = e->y;
}

// The move comes first, so a velocity chosen below acts in the next frame. The head drops when the
// belt pauses and rises when it runs again.
void RunPressHead(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    // A stopped line interrupts any phase of the stroke, even a drop halfway. The head hangs there
    // for 65 passes, rises and stays up. The phase test keeps this from starting over in each
    // frame.
    if (StageWork[Line] == LineStopped && e->phase < LineStop) {
        e->phase = LineStop;
        e->timer = 0;
    }
    switch (e->phase) {
    case WaitingUp:
        // The drop of 224 px at 6.4 takes 35 frames and fits into the belt's pause of about 64.
        // The velocity persists, so a drop once begun goes on to the bottom.
        if (StageWork[BeltPause] == 1) e->velocityY = 6.4;
        if (e->y >= e->work0) {
            e->y = e->work0;
            ShakeActive = 1;
            ShakeCounter = 0;
            ShakeDuration = 6;
            e->velocityY = 0;
            e->phase = Down;
        }
        break;
    case Down:
        // The climb gains speed by 0.8 a frame up to 2.4 and takes about 95 frames, less than the
        // belt's stroke of 120, so the head is up again before the next pause.
        if (StageWork[BeltPause] == 0) e->velocityY = Approach(e->velocityY, 0.8, -2.4);
        if (e->y <= e->work1) {
            e->y = e->work1;
            e->velocityY = 0;
            e->phase = WaitingUp;
        }
        break;
    case LineStop:
        e->velocityY = 0;
        if (++e->timer > 64) e->phase = Rising;
        break;
    case Rising:
        e->velocityY = Approach(e->velocityY, 0.8, -2.4);
        if (e->y <= e->work1) {
            e->y = e->work1;
            e->velocityY = 0;
            e->phase = StaysUp;
        }
        break;
    default: break;
    }
}

}  // namespace

void EnemyStage419Guard(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpGuard(enemy);
    } else if (enemy->state == StateActive) {
        RunGuard(enemy);
    } else if (enemy->state >= StateDying) {
        enemy->state = StateFree;   // the player has no control while it is there
    }
}

void EnemyStage419ConveyorBelt(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->radius = 32;
        e->state = StateActive;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitNone;
        e->hitPoints = -1;
        for (int i = 0; i < 20; ++i) {
            // Twenty boxes 64 px apart, from 64 to 1280 px right of the belt's origin. If one
            // cannot be attached the belt is freed and the rest is left undone.
            AttachPartB(e, static_cast<short>(i), BeltBoxKind, 64.0 * (i + 1), 0, 0, nullptr, 0);
            if (e->state == StateFree) return;
        }
        e->velocityX = Belt;
        e->timer = 0;
        e->phase = 0;
        e->velocityY = 0;
        e->active = 1;
        e->x += 16;
        e->work0 = e->x;
        e->work1 = e->x + 192;   // three spacings of its hit boxes
        StageWork[BeltPause] = 0;
        StageWorkReal[BeltSpeed] = Belt;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    // Without a scene the speed is set to 0 and the phases are left alone. BeltPause then keeps
    // the 0 from set-up, so the press is given no reason to drop.
    if (SceneIs(NoScene)) {
        StageWorkReal[BeltSpeed] = 0;
        return;
    }
    if (StageWork[Line] == LineStopped) e->phase = 2;
    if (e->phase == 0) {
        StageWorkReal[BeltSpeed] = Belt;
        // The stroke of 192 px takes 120 frames. BeltPause goes up in the frame in which the end
        // is reached; the carrying speed drops to 0 one frame later.
        e->x += Belt;
        if (e->x >= e->work1) {
            e->x = e->work1;
            e->timer = 0;
            e->phase = 1;
            StageWork[BeltPause] = 1;
        }
    } else if (e->phase == 1) {
        StageWorkReal[BeltSpeed] = 0;
        if (++e->timer > 64) {
            // Jumps back by three box spacings, so each box but the leading ones lands where
            // another one stood and the row seems unbroken. The speed is 0 in this frame, so
            // player and cargo do not jump along.
            e->x = e->work0;
            e->phase = 0;
            StageWork[BeltPause] = 0;
        }
    } else {
        StageWorkReal[BeltSpeed] = 0;
    }
    PlayerX += StageWorkReal[BeltSpeed];   // the belt carries the player
}

void EnemyStage419IntroScript(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        // Set ahead of the checkpoint test, so that a restart leaves a definite NoScene for the
        // other objects to read.
        StageWork[Scene] = NoScene;
        e->state = StateActive;
        if (CheckpointNumber != 0) return;   // a restart: no scene
        StageWork[Scene] = SceneRunning;
        e->radius = 0;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitNone;
        e->frame = -1;
        CreateEnemy(MessageSignCode, 0, 0, 0, 0, -1, -1, 0, 0);
        e->active = 1;
        ScriptedInputMode = 2;
        ForceInsaneBalance = 1;   // for the whole visit
        return;
    }
    if (e->state != StateActive) return;
    if (SceneIs(GuardLeft)) {
        StageTransitionCounter = -1;   // the fade is the script's
        // From 0, steps of 8 reach 248 after 31 frames and the 32nd stops at 255, so the equality
        // test is sure to be met. The way back to 0 takes the same time.
        FadeAlpha = ApproachShort(FadeAlpha, FadeStep, 255);
        if (FadeAlpha == 255) StageWork[Scene] = FadingIn;
    } else if (SceneIs(FadingIn)) {
        // Control returns as the view begins to clear, not when the fade is over.
        ScriptedInputMode = 0;
        FadeAlpha = ApproachShort(FadeAlpha, FadeStep, 0);
        if (FadeAlpha == 0) {
            StageWork[Scene] = NoScene;
            StageTransitionCounter = 0;
        }
    }
}

void EnemyStage419Press(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpPress(e);
        return;
    }
    if (e->state >= StateDying) {
        e->state = StateFree;
        return;
    }
    if (e->state != StateActive) return;
    if (e->auxShort == 0) {
        RunPressHead(e);
        return;
    }
    e->targetX = e->x;
    e->targetY = e->y;
    if (const Enemy* head = PressHead()) {
        e->x = head->x;
        // 144 is the head's 16 px above its centre plus the rod's 128 below its own, so the two
        // boxes just touch.
        e->y = head->y - 144;
    }
}

void EnemyStage419Switch(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->state = StateActive;
        e->radius = 16;
        e->hitPoints = 9999;
        e->maxHitPoints = 9999;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitShotsOnly;
        SetEnemyCircle(e, 0, 15, 0, 0);
        SetEnemyCircle(e, 1, 7, -8, -8);
        SetEnemyCircle(e, 2, 7, -8, 8);
        SetEnemyCircle(e, 3, 7, 8, -8);
        SetEnemyCircle(e, 4, 7, 8, 8);
        e->circleRadius[5] = -1;
        SetEnemyBox(e, 13, 13, 13);
        RegisterSolidEnemy(e, SolidBlock);
        if (e->state == StateFree) return;
        // The switch is drawn back 16 px along moveAngle before its rest position is stored. The
        // pressed position lies another 8 px back, this time along angle.
        e->x -= 16 * CosAt(e->moveAngle);
        e->y -= 16 * SinAt(e->moveAngle);
        e->targetX = e->work0 = e->x;   // unpressed
        e->targetY = e->work1 = e->y;
        e->speed = 0;
        e->velocityX = 0;
        e->velocityY = 0;
        e->frame = 0;
        e->work2 = e->x - 8 * CosAt(e->angle);   // pressed
        e->work3 = e->y - 8 * SinAt(e->angle);
        e->phase = 0;
        AttachPartB(e, 0, SwitchBaseKind, 0, 0, e->angle, nullptr, 0);
        StageWork[Line] = LineRunning;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->timer = 0;
    e->x += e->velocityX;
    e->y += e->velocityY;
    // Without a scene the switch is shown pressed and takes no hits. This also covers the time
    // after the scene, when it was pressed already.
    if (SceneIs(NoScene)) {
        e->x = e->work2;
        e->y = e->work3;
        e->hitMode = HitNone;
    } else if (e->phase == 0) {
        e->hitMode = HitShotsOnly;
        // The search ends at the band's end mark or its limit, whichever is lower. A match needs
        // the guard's bullet kind, an active state and less than 24 px of horizontal distance; the
        // height is not compared.
        const int end = EnemyBulletEndMarks[1] < EnemyBulletBandEnd[1] ? EnemyBulletEndMarks[1] : EnemyBulletBandEnd[1];
        for (int slot = EnemyBulletBandStart[1]; slot < end; ++slot) {
            EnemyBullet* b = &EnemyBulletPool[slot];
            if (b->kind != GuardShotKind || b->state != StateActive || std::abs(b->x - e->x) >= 24) continue;
            b->state = StateDying;
            e->phase = 1;
            StageWork[Line] = LineStopped;
            RequestSoundEffect(SoundSwitch);
        }
    } else if (e->phase == 1) {
        // One frame after the hit the switch jumps to its pressed place. Phase -1 matches neither
        // branch, so this happens once and later bullets are ignored.
        e->phase = -1;
        e->speed = 0;
        e->frame = 1;
        e->x = e->work2;
        e->y = e->work3;
        e->hitMode = HitNone;
    }
    e->hitPoints = e->maxHitPoints;   // shots on it leave nothing
}

void EnemyStage419Cargo(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->auxShort = e->frame;   // its parameter
        // Cargo left of x 704 does not appear when there is no scene; cargo further right stays in
        // place.
        if (SceneIs(NoScene) && e->x < 704) {
            e->state = StateFree;
            return;
        }
        e->radius = 48;
        e->hitMode = HitNone;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->state = StateActive;
        e->hitPoints = -1;
        SetEnemyBox(e, 16, 4, 4);
        return;
    }
    if (e->state == StateActive) {
        e->x += StageWorkReal[BeltSpeed];   // it rides the belt
        if (const Enemy* head = PressHead()) {
            // Crushed when the boxes overlap sideways, here with centres less than 64 + 16 = 80 px
            // apart, and the head's lower edge has come down to the cargo's top. The explosion
            // follows on the next pass, in the dying state.
            if (std::abs(head->x - e->x) < head->boxHalfWidth + e->boxHalfWidth &&
                e->y - e->boxTop <= head->y + head->boxBottom) {
                e->state = StateDying;   // crushed
            }
        }
        // FadingIn begins when the view is fully black, so cargo with parameter 0 goes away unseen
        // and without an explosion.
        if (e->state == StateActive && SceneIs(FadingIn) && e->auxShort == 0) e->state = StateFree;
        return;
    }
    if (e->state == StateDying) {
        SpawnExplosionSmall(1, 1, e->x, e->y);
        e->state = StateFree;
    }
}

void EnemyStage419Engine(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpMachinery(e, 32);
        if (SceneIs(NoScene)) {
            // Has to follow SetUpMachinery, which makes the engine active. In state 4 no branch
            // below applies, so the broken frame stays.
            e->state = 4;   // already broken
            e->frame = 4;
        }
        return;
    }
    if (e->state == StateActive) {
        if (StageWork[Line] == LineStopped) {
            e->state = StateDying;
        } else if (e->age % 2 == 0) {
            e->frame = static_cast<short>(e->frame + 1 > 3 ? 0 : e->frame + 1);
        }
    } else if (e->state == StateDying) {
        SpawnExplosionLarge(2, 1, 1, e->x, e->y);
        e->frame = 4;
        e->state = 4;   // it stays broken
    }
}

void EnemyStage419GearCluster(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpMachinery(e, 0);
        // The two gears with frame 1 spin at -6.4 and the one with frame 0 at 3.2, so they turn
        // against it at twice its speed. A failed attachment frees the cluster, hence the test
        // before the next one.
        AttachPartB(e, 0, GearKind, -20, -16, 0, nullptr, 1);
        if (e->state == StateFree) return;
        AttachPartB(e, 1, GearKind, -16, 20, 0, nullptr, 1);
        if (e->state == StateFree) return;
        AttachPartB(e, 2, GearKind, 10, 0, 0, nullptr, 0);
    } else if (e->state == StateDying) {
        e->state = StateFree;
    }
}

void PartStage419Gear(EnemyPart* part) {
    EnemyPart* p = part;
    if (p->state == StateNew) {
        p->radius = 32;
        p->state = StateActive;
        p->real1 = p->frame == 0 ? 3.2 : -6.4;   // its spin
        // The line's own flag would not hold the gear still here, because the switch sets it to
        // running in its set-up even without a scene.
        if (SceneIs(NoScene)) p->real1 = 0;
        return;
    }
    if (p->state == StateActive) {
        PlacePartOnOwner(p);
        if (StageWork[Line] < LineStopped) p->angle = WrapAngle(p->angle + p->real1);
    } else if (p->state >= StateDying) {
        p->state = StateFree;
    }
}
