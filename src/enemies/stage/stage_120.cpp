// The set pieces of stage 120 around its boss: the floor switch that takes
// the controls, pulls the player onto it and sinks, bringing the boss and a
// gemini robot; the trap doors that swing open meanwhile and close 800 frames
// later; the stage's own gate, shut from the start and opened when the boss
// has crashed (area event flag 11), which blows up when the player keeps left
// of it for too long; and the gemini, which fires its railgun twice and walks
// off; and the boss, the flying machine of stage 10 back for one pass: it
// drops in, rises beside the player, dives, loses its left arm as the dive
// ends and crashes to the floor, with or without its core destroyed.
#include "enemies/stage/stage_120.h"

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_10_steps.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short FightOverFlag = 11;
constexpr int BossCode = 30 + 64;
constexpr int GeminiCode = 31 + 64;
constexpr short GeminiLegKind = 32;
constexpr short GeminiRailgunKind = 33;
constexpr short JetFlameKind = 14;
constexpr short JetFlameSub = 90;
constexpr int RailSlugKind = 20;
constexpr int RailStreakKind = 23;

constexpr int SoundSwitch = 43;
constexpr int SoundGateOpen = 41;
constexpr int SoundGateClose = 42;

// StageWork[0], the switch state.
constexpr int SwitchState = 0;
constexpr short Waiting = 0;
constexpr short Pressed = 1;
constexpr short Sunk = 2;
constexpr short AlreadyBeaten = 3;
constexpr short BossDead = 4;
constexpr int GeminiStopX = 0;   // StageWorkReal[0]

bool FacesLeft(short facing) { return facing <= 1; }

// A moving solid object keeps its place before the move, then moves by its
// speed along its direction.
void MoveSolid(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
}

void StopSolid(Enemy* e) {
    e->speed = 0.0;
    e->velocityX = e->velocityY = 0.0;
}

bool ControlsHeld() { return ScriptedInputMode == 1 && StageWork[SwitchState] >= Pressed; }

void SwitchSetup(Enemy* e) {
    e->radius = 16.0;
    e->activationMarginX = e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    SetEnemyBox(e, 16, 16, 16);
    e->state = StateActive;
    RegisterSolidEnemy(e, 2);   // the player stands on it
    if (e->state == StateFree) return;
    e->y += 16.0;
    e->speed = 0.0;
    e->work0 = 3.2;   // sinking speed
    e->work1 = 0.2;   // its acceleration
    e->moveAngle = 256;
    e->angle = 0;
    e->phase = 0;
    e->frame = 0;
    e->work2 = e->x;          // rest position
    e->work3 = e->y + 32.0;   // sunk position
    StageWork[SwitchState] = Waiting;
    if (TestAreaEventFlag(FightOverFlag) != 0) {
        e->x = e->work2;
        e->y = e->work3;
        e->phase = 2;
        StageWork[SwitchState] = AlreadyBeaten;
    }
}

void SwitchActive(Enemy* e) {
    MoveSolid(e);
    if (e->phase == 0) {
        if (PlayerPlatformSlot == e->slot) {
            e->phase = 1;
            ScriptedInputMode = 1;
            StageWork[SwitchState] = Pressed;
            RequestSoundEffect(SoundSwitch);
        }
    } else if (e->phase == 1) {
        e->speed = Approach(e->speed, e->work1, e->work0);
        if (e->y >= e->work3) {
            StopSolid(e);
            e->x = e->work2;
            e->y = e->work3;
            e->phase = 2;
            StageWork[SwitchState] = Sunk;
            CreateEnemy(BossCode, 0, e->x + 128.0, -640.0, 0, e->mapColumn, e->mapRow, 0, 0);
            CreateEnemy(GeminiCode, 0, 1088.0, 512.0, 0, e->mapColumn, e->mapRow, 0, 0);
        }
    }
    if (ControlsHeld()) PlayerX = Approach(PlayerX, 2.0, e->x);   // the player is drawn onto the switch
    else if (StageWork[SwitchState] == BossDead) e->state = StateFree;
}

// The doors: the one placed with angle 512 (frame 0) is the left one.
void TrapSetup(Enemy* e) {
    e->radius = 48.0;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->x += 16.0;
    if (TestAreaEventFlag(FightOverFlag) != 0) {
        e->state = StateFree;
        return;
    }
    const bool left = e->angle == 512;
    e->x += left ? -4.0 : 4.0;
    e->frame = left ? 0 : 1;
    e->moveAngle = e->angle;
    e->phase = 0;
    e->timer = 0;
    e->work0 = 0.0;   // 1 once the timer runs
    e->state = StateActive;
}

void TrapActive(Enemy* e) {
    const short state = StageWork[SwitchState];
    if (e->phase == 0 && state >= Pressed && state <= AlreadyBeaten) {
        e->moveAngle = TurnToward(768.0, e->moveAngle, 16.0);   // it swings open
        e->work0 = 1.0;
    }
    if (e->work0 != 0.0 && ++e->timer == 800) e->phase = 1;
    if (e->phase == 1) {
        e->moveAngle = TurnToward(e->frame == 0 ? 512.0 : 0.0, e->moveAngle, 16.0);
        if (e->frame == 0 && e->moveAngle == 512.0) {   // the left door gives the controls back
            ScriptedInputMode = 0;
            PlayerKnockedBack = 0;
        }
    }
    e->angle = static_cast<short>(TruncToInt(e->moveAngle));
    if (ControlsHeld()) PlayerKnockedBack = 1;   // held as after a hit: no firing, no jet pack
}

void GateSetup(Enemy* e) {
    if (TestAreaEventFlag(FightOverFlag) != 0) {
        e->state = StateFree;
        return;
    }
    e->radius = 64.0;
    e->hitMode = HitNone;
    e->activationMarginX = e->activationMarginY = -1;
    e->hitPoints = -1;
    SetEnemyBox(e, 16, 64, 64);
    e->state = StateActive;
    RegisterSolidEnemy(e, 2);
    if (e->state == StateFree) return;
    e->frame = 0;
    e->y += 16.0;
    ScriptedInputMode = 1;
    e->speed = 0.0;
    e->moveAngle = 256;
    e->angle = 0;
    e->active = 1;
    e->timer = 0;
    e->phase = -1;
    e->work0 = e->y - 128.0;   // open
    e->work1 = e->y;           // closed
    e->y = e->work0;           // it starts open
    RequestSoundEffect(SoundGateClose);
}

void GateActive(Enemy* e) {
    MoveSolid(e);
    if (e->phase == -1) {
        e->speed = 3.2;
        e->moveAngle = 256;
        if (e->y >= e->work1) {
            e->y = e->work1;
            e->phase = 0;
            ScriptedInputMode = 0;
            StopSolid(e);
        }
    } else if (e->phase == 0) {
        if (StageWork[SwitchState] == BossDead) {
            e->moveAngle = 768;
            e->phase = 1;
            SetAreaEventFlag(FightOverFlag);
            RequestSoundEffect(SoundGateOpen);
        }
    } else if (e->phase == 1) {
        e->speed = 1.6;
        if (e->y <= e->work0) {
            e->phase = 2;
            StopSolid(e);
        }
    }
    // Kept left of it too long while the boss is up, it blows up.
    if (PlayerHeadX() < e->x && StageWork[SwitchState] > Pressed && ++e->timer > 292) e->state = StateDying;
}

void GeminiSetup(Enemy* e) {
    e->radius = 32.0;
    e->activationMarginX = e->activationMarginY = -1;
    e->hitMode = HitNone;   // it neither hurts nor can be shot
    e->hitPoints = e->maxHitPoints = 640;
    SetEnemyBox(e, 4, 16, 32);
    const double floor =
        FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
    if ((floor - 32.0) - (e->y + 32.0) >= 16.0) e->airborne = 1;
    else e->y = floor - 32.0;
    e->directionX = -1;
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    AttachPartA(e, 0, GeminiLegKind, 0, 0, 256, nullptr, 0);
    AttachPartA(e, 1, JetFlameKind, 16, -11, 160, nullptr, JetFlameSub);
    AttachPartB(e, 0, GeminiLegKind, 0, 0, 768, nullptr, 0);
    AttachPartB(e, 1, GeminiRailgunKind, 3, -12, 0, nullptr, 0);
    StageWorkReal[GeminiStopX] = 736.0;
    e->phase = 0;
    e->work0 = 0.0;
}

void GeminiActive(Enemy* e) {
    if (e->phase == 0) {
        if (e->x <= StageWorkReal[GeminiStopX]) {
            e->phase = 1;
        } else if (e->age > 355) {
            e->directionX = -1;
            e->work0 = Approach(e->work0, 0.8, 3.2);   // it walks in
        }
    } else if (e->phase == 1) {
        e->work0 = Approach(e->work0, 0.8, 0.0);
    } else if (e->phase == 2) {
        e->work0 = 0.0;
    } else if (e->phase == 3) {
        e->directionX = 1;
        e->work0 = Approach(e->work0, 0.8, 3.2);   // it walks off
        if (e->x > 1088.0) {
            e->state = StateFree;
            return;
        }
    }
    MoveWalkerEnemy(e, 16, 1, e->work0, 3.2, 5.6, 64.0, 3.6);
    UpdateEnemyTurn(e, 0, 1);
}

// The stage 120 railgun: shots at part ages 292 and 472, the barrel sweeping
// up slowly between them, then lowered, and the gemini sent off 129 frames
// later. EnemyPart.work1 counts the frames since a shot, work2 the shots (3
// once lowered), work3 the wait before leaving.
void RunRailgun(EnemyPart* p, Enemy* owner) {
    PlaceAimingPart(p, owner, 2.0);
    const double side = FacesLeft(p->facing) ? -6.0 : 6.0;
    const double mx = RotatedOffsetX(p->x, 25.0, side, p->aimAngle);
    const double my = RotatedOffsetY(p->y + p->bodyOffsetY, 25.0, side, p->aimAngle);
    if (p->phase == 0) {
        if (p->age == 292 || p->age == 472) {
            p->phase = 1;
            p->work1 = 0;
        }
    } else if (p->phase == 1) {
        if (p->work1 == 0) {
            FireEnemyBullet(RailSlugKind, 1, 1, 0, 0, mx, my, 32.0, p->aimAngle, 64.0, 0.0);
            FireEnemyBullet(RailStreakKind, 1, 1, 0, 0, mx, my, 32.0, p->aimAngle, 64.0, 0.0);
            p->recoil = 6.0;
            ++p->work2;
        }
        if (++p->work1 > 64) p->phase = p->work2 == 1 ? 0 : 2;
    } else if (p->phase == 2) {
        owner->phase = 2;
        if (p->aimAngle == 512.0) {
            p->work2 = 3;
            p->phase = 3;
        }
    } else if (p->phase == 3) {
        if (++p->work3 > 128) owner->phase = 3;   // the gemini leaves
    }
    switch (p->work2) {
        case 0: p->aimAngle = TurnToward(576.0, p->aimAngle, 8.0); break;
        case 1: p->aimAngle = TurnToward(704.0, p->aimAngle, 0.8); break;
        case 2: p->aimAngle = TurnToward(512.0, p->aimAngle, 8.0); break;
        default: p->aimAngle = FacesLeft(p->facing) ? 512.0 : 0.0; break;
    }
    p->angle = FacesLeft(p->facing) ? WrapAngle(p->aimAngle + 512.0) : p->aimAngle;
}

// ---- The boss: the stage 10 machine on one floor, for a single pass ----------------

constexpr int MachineCoreHitPoints = 9900;
constexpr double MachineFloorY = 544;   // the body rests 32 above it, a slamming forearm 192
constexpr double EntryEndY = -64;       // base height from which the drop slows down
constexpr double AttackY = -256;        // the wind-up point, above the view
constexpr double BreakOffY = -54;       // a dive back below this height ends
constexpr short BreakOffFrames = 170;

double MachineFloor() { return MachineFloorY; }

constexpr flying_machine::MachineSetup MachineSetup120 = {-1, true, 144};
constexpr flying_machine::ArmRules MachineArms120 = {MachineFloor, false, true};

void StepMachinePhase(Enemy* boss) {
    using namespace flying_machine;
    switch (boss->phase) {
    case PhaseEntry:
        boss->moveAngle = 256;
        if (boss->work0 >= EntryEndY) {
            AimTilt(boss);
            boss->speed = Approach(boss->speed, 0.1, 0.0);
            if (boss->speed == 0) {
                SetTarget(boss, ClampedTargetX(420), 560);
                boss->phase = PhasePrepare;
                boss->timer = 0;
            }
        }
        break;
    case PhasePrepare:
        boss->speed = Approach(boss->speed, 0.1, 0.0);
        if (boss->speed == 0 && PiecesIdle(boss)) {
            const double headX = PlayerHeadX();
            boss->timer2 = 0;
            boss->timer = 0;
            if (headX < 576) {
                boss->phase = PhaseWindUpLeft;
            } else if (headX > 576) {
                boss->phase = PhaseWindUpRight;
            } else {
                boss->phase = (NextRandom() & 1) != 0 ? PhaseWindUpRight : PhaseWindUpLeft;
            }
            SetTarget(boss, headX + (boss->phase == PhaseWindUpLeft ? 190 : -190), AttackY);
        }
        break;
    case PhaseWindUpLeft:
    case PhaseWindUpRight:
        StepWindUp(boss, PlayerHeadX());
        break;
    case PhaseDiveLeft:
    case PhaseDiveRight:
        StepDive(boss, 6.4);
        // The break-off counts from the end of the dive, whether the body
        // ends it here or the slamming forearm does.
        boss->timer2 = 0;
        if (boss->y > BreakOffY) boss->phase = PhaseImpact;
        break;
    case PhaseImpact:
        TiltToward(boss, 0, 1.6);
        boss->speed = Approach(boss->speed, 0.07, -1.6);
        if (++boss->timer2 >= BreakOffFrames) boss->state = StateDying;
        break;
    default:
        break;
    }
}

}  // namespace

void EnemyStage120Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        flying_machine::SetUpMachine(enemy, MachineSetup120);
        break;
    case StateActive:
        StepMachinePhase(enemy);
        flying_machine::StepMotion(enemy);
        break;
    case StateDying:
        flying_machine::BeginFall(enemy);
        break;
    case 4:
        if (enemy->y + 32 >= MachineFloorY) {
            flying_machine::Crash(enemy);
            StageWork[SwitchState] = BossDead;
            enemy->velocityY = 0;
        }
        flying_machine::StepFall(enemy);
        break;
    case 5:
        FadeOutBoss(enemy);
        break;
    default:
        break;
    }
}

void EnemyStage120Gemini(Enemy* enemy) {
    if (enemy->state == StateNew) GeminiSetup(enemy);
    else if (enemy->state == StateActive) GeminiActive(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}

void EnemyStage120BossGate(Enemy* enemy) {
    if (enemy->state == StateNew) {
        GateSetup(enemy);
    } else if (enemy->state == StateActive) {
        GateActive(enemy);
    } else if (enemy->state == StateDying) {
        SpawnExplosionLarge(1, 1, 1, enemy->x, enemy->y);   // flag 11 stays unset
        enemy->state = StateFree;
    }
}

void EnemyStage120Switch(Enemy* enemy) {
    if (enemy->state == StateNew) SwitchSetup(enemy);
    else if (enemy->state == StateActive) SwitchActive(enemy);
}

void EnemyStage120Trap(Enemy* enemy) {
    if (enemy->state == StateNew) TrapSetup(enemy);
    else if (enemy->state == StateActive) TrapActive(enemy);
}

void PartStage120BossCore(EnemyPart* part) { flying_machine::UpdateBodyPiece(part, MachineCoreHitPoints); }

void PartStage120BossArm(EnemyPart* part) { flying_machine::UpdateArmPiece(part, MachineArms120); }

void PartStage120GeminiRailgun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 48.0;
        part->aimAngle = 576.0;
        part->work1 = part->work2 = part->work3 = 0;
        part->state = StateActive;
    } else if (part->state == StateActive) {
        RunRailgun(part, owner);
    } else if (part->state == StateDying) {
        part->state = StateFree;
    }
}
