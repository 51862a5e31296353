#include "support/route_driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/weapons.h"

namespace {

// Bits of the held-key set, in the order of ActionOfBit.
constexpr int HoldLeft = 1 << 0;
constexpr int HoldRight = 1 << 1;
constexpr int HoldUp = 1 << 2;
constexpr int HoldDown = 1 << 3;
constexpr int HoldShoot = 1 << 4;
constexpr int HoldJump = 1 << 5;
constexpr int HoldJet = 1 << 6;
constexpr int HoldPrevious = 1 << 7;
constexpr KeyAction ActionOfBit[] = {KeyActionLeft,  KeyActionRight, KeyActionUp,  KeyActionDown,
                                     KeyActionShoot, KeyActionJump,  KeyActionJet, KeyActionPreviousWeapon};
constexpr int KeyBits = static_cast<int>(std::size(ActionOfBit));
constexpr int HoldSideways = HoldLeft | HoldRight;

// A step that takes longer than this is stuck (the longest boss fight included).
constexpr int StepFrameLimit = 9000;
// How far ahead (frames) and how widely (pixels) the player keeps clear of enemy shots.
constexpr int ShotLookAhead = 60;
constexpr double ShotMargin = 24;

struct Driver {
    const RoutePlan* plans = nullptr;
    int planCount = 0;
    bool recording = false;
    bool trace = false;
    std::vector<ScriptedKeyEvent> events;
    std::vector<short> stages;
    int visits[1000] = {};
    short lastStage = 0;
    const RoutePlan* plan = nullptr;
    int step = 0;
    int stepFrames = 0;
    int phase = 0;           // the step's own progress
    int held = 0;            // the keys held now (Hold bits)
    int failedFrame = -1;
    const char* failure = "";
    int messageFrames = 0;   // frames of the open message window
    int afterMessage = 0;    // frames left with every key let go after it
    int switching = 0;       // frames left of a weapon change
    double lastX = 0;
    int stoppedFrames = 0;   // frames walked without moving
    short lastHp = 0;
    // The enemy shots of the last frame, for the change of their speed.
    bool shotSeen[EnemyBulletPoolSize] = {};
    double shotVx[EnemyBulletPoolSize] = {};
    double shotVy[EnemyBulletPoolSize] = {};
};
Driver D;

void Fail(int frame, const char* reason) {
    if (D.failedFrame >= 0) return;
    D.failedFrame = frame;
    D.failure = reason;
    if (D.trace) {
        std::fprintf(stderr, "route failed at frame %d on stage %d, step %d: %s (player at %.0f,%.0f)\n", frame,
                     CurrentStageId, D.step, reason, PlayerX, PlayerY);
    }
}

// Holds exactly these keys from the next frame on, and records what changed.
void Hold(int frame, int keys) {
    for (int bit = 0; bit < KeyBits; ++bit) {
        const int mask = 1 << bit;
        if ((keys & mask) == (D.held & mask)) continue;
        const bool down = (keys & mask) != 0;
        // The default key of the action, as the recorded events replay it.
        const int code = static_cast<int>(DefaultKeyCodeOfAction[ActionOfBit[bit]]);
        InjectKey(code, down);
        // What is injected now is what the next frame's poll reads.
        D.events.push_back(ScriptedKeyEvent{frame + 1, code, down});
    }
    D.held = keys;
}

int StepKeys(const RouteStep& s) {
    return ((s.keys & RouteKeyShoot) != 0 ? HoldShoot : 0) | ((s.keys & RouteKeyDown) != 0 ? HoldDown : 0);
}

int Toward(double dx, double slack) {
    if (dx > slack) return HoldRight;
    if (dx < -slack) return HoldLeft;
    return 0;
}

Enemy* FindKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) return &e;
    }
    return nullptr;
}

bool BossBeaten(short flag) { return TestAreaEventFlag(flag) != 0; }

// ---- Moving about ----------------------------------------------------------------

// Walking and shooting: up as well (a diagonal shot) when the nearest enemy
// that can be shot ahead of the player flies above him.
int AimKeys(int moveKeys) {
    const double ahead = (moveKeys & HoldLeft) != 0 ? -1 : (moveKeys & HoldRight) != 0 ? 1 : (PlayerFacing >= 2 ? 1 : -1);
    double best = 1e9;
    int keys = moveKeys;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.collidable == 0 || e.hitPoints <= 0 || e.hitMode == 0) continue;
        const double ex = e.x - PlayerX;
        const double ey = PlayerY - e.y;   // above: positive
        if (ex * ahead < -32 || std::fabs(ex) > 400 || ey < -48 || ey > 360) continue;
        const double d = std::fabs(ex) + std::fabs(ey);
        if (d >= best) continue;
        best = d;
        keys = ey > 0.41 * std::fabs(ex) ? moveKeys | HoldUp : moveKeys;
    }
    return keys;
}

// Walking into a step that stops him: a jump, the way still held.
int HopWhenStopped(int moveKeys) {
    const bool moving = (moveKeys & HoldSideways) != 0;
    D.stoppedFrames = moving && PlayerAirState == 0 && std::fabs(PlayerX - D.lastX) < 0.05 ? D.stoppedFrames + 1 : 0;
    D.lastX = PlayerX;
    // The jump key must go down afresh to jump again.
    if (D.stoppedFrames >= 4 && (D.held & HoldJump) == 0) {
        D.stoppedFrames = 0;
        return HoldJump;
    }
    return 0;
}

// The least clearance (pixels; below 0 a hit) between the player and the
// enemy shots over the next frames, were he to walk left (-1), stand (0) or
// walk right (1), with or without a jump now. Each shot goes on with the
// speed and the change of speed it had in the last frame (shells fall).
double Clearance(int walk, bool jump, int frames) {
    const double walkSpeed = PlayerWalkBase + PlayerWalkPerLevel * PlayerSpeedLevel;
    double least = 1e9;
    for (int slot = 0; slot < EnemyBulletPoolSize; ++slot) {
        const EnemyBullet& b = EnemyBulletPool[slot];
        if (b.state == StateFree || b.circleRadius[0] < 0) continue;
        double ax = D.shotSeen[slot] ? b.velocityX - D.shotVx[slot] : 0;
        double ay = D.shotSeen[slot] ? b.velocityY - D.shotVy[slot] : 0;
        if (std::fabs(ax) > 1 || std::fabs(ay) > 1) ax = ay = 0;   // a new shot in the slot
        for (int t = 1; t <= frames; ++t) {
            const double px = PlayerX + walk * walkSpeed * t;
            double lift = 0;
            if (jump || PlayerAirState != 0) {
                const double vy = jump ? PlayerJumpSpeed : PlayerVelocityY;
                lift = -(vy * t + 0.5 * PlayerGravity * t * t);
                if (lift < 0 && PlayerAirState == 0) lift = 0;
            }
            const double top = PlayerY - lift - PlayerBoxTop;
            const double bottom = PlayerY - lift + PlayerBoxBottom;
            const double bx = b.x + b.velocityX * t + 0.5 * ax * t * t;
            const double by = b.y + b.velocityY * t + 0.5 * ay * t * t;
            const double nearestY = by < top ? top : (by > bottom ? bottom : by);
            const double d = std::hypot(bx - px, by - nearestY) - b.circleRadius[0] - 12;
            if (d < least) least = d;
        }
    }
    return least;
}

// Within three cells of the stage's left (way -1) or right (way 1) end.
bool NearStageEnd(int way) {
    constexpr double Reach = 3 * MapCellSize;
    return way < 0 ? PlayerX < Reach : PlayerX > MapWidth * MapCellSize - Reach;
}

// The wanted keys when their move stays clear of the shots; else the clearest
// of walking the wanted way, standing and walking either way, each with or
// without a jump, never aside into a door at the stage's ends.
int SafeMove(int wanted) {
    const int wantWalk = (wanted & HoldLeft) != 0 ? -1 : (wanted & HoldRight) != 0 ? 1 : 0;
    if (Clearance(wantWalk, false, ShotLookAhead) > ShotMargin) return wanted;
    const bool canJump = PlayerAirState == 0 && (D.held & HoldJump) == 0;
    double best = -1e9;
    int bestWalk = wantWalk;
    bool bestJump = false;
    for (int jump = 0; jump < (canJump ? 2 : 1); ++jump) {
        for (int walk : {wantWalk, 0, -1, 1}) {
            // No step aside into the doors at the ends of the stage.
            if (walk != wantWalk && walk != 0 && NearStageEnd(walk)) continue;
            const double c = Clearance(walk, jump != 0, ShotLookAhead);
            if (c > best + 0.5) {
                best = c;
                bestWalk = walk;
                bestJump = jump != 0;
            }
        }
    }
    int keys = wanted & ~HoldSideways;
    if (bestWalk < 0) keys |= HoldLeft;
    if (bestWalk > 0) keys |= HoldRight;
    if (bestJump) keys |= HoldJump;
    return keys;
}

bool Walk(const RouteStep& s, int* keys) {
    const double dx = s.x - PlayerX;
    if (std::fabs(dx) <= 4 && PlayerAirState == 0) return true;
    const int move = Toward(dx, 2);
    *keys = (s.keys & RouteKeyShoot) != 0 ? AimKeys(move) : move;
    *keys = SafeMove(*keys | StepKeys(s) | HopWhenStopped(move));
    return false;
}

bool Leave(const RouteStep& s, int* keys) {
    const int move = s.x < 0 ? HoldLeft : HoldRight;
    *keys = (s.keys & RouteKeyShoot) != 0 ? AimKeys(move) : move;
    *keys |= StepKeys(s) | HopWhenStopped(move);
    if ((s.keys & RouteKeyRush) == 0) *keys = SafeMove(*keys);
    return false;   // the step ends with the stage
}

// A jump, the jet pack lit as the jump tops out (if the jump falls short of
// y) and held up to y, then a glide to x. Done once he has landed near x and
// high enough; a landing elsewhere starts over from there once the tank is full.
bool Fly(const RouteStep& s, int* keys) {
    const double dx = s.x - PlayerX;
    const int shoot = StepKeys(s) & HoldShoot;
    const int lean = PlayerY <= s.y + s.frames ? Toward(dx, 8) : 0;
    switch (D.phase) {
    case 0:   // on the ground with a full tank: jump, aiming up already
        *keys = shoot;
        if (PlayerAirState == 0 && PlayerFuel >= PlayerMaxFuel) {
            *keys = HoldJump | HoldUp | shoot;
            D.phase = 1;
        }
        return false;
    case 1:   // rising
        *keys = HoldUp | shoot | lean;
        if (PlayerVelocityY > -1.0) {
            if (PlayerY > s.y) {
                *keys |= HoldJet;
                D.phase = 2;
            } else {
                D.phase = 3;
            }
        }
        return false;
    case 2:   // jetting up
        *keys = HoldJet | HoldUp | shoot | lean;
        if (PlayerJetActive == 0 || PlayerFuel <= 0) D.phase = 3;
        return false;
    default:   // gliding to x
        *keys = Toward(dx, 4) | shoot;
        if (PlayerAirState == 0) {
            if (std::fabs(dx) <= 16 && PlayerY <= s.y + 48) return true;
            D.phase = 0;
        }
        return false;
    }
}

// The solid enemy (a moving wall) nearest to x, within 64 pixels.
const Enemy* WallNear(double x) {
    const Enemy* best = nullptr;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.collidable == 0) continue;
        if (best == nullptr || std::fabs(e.x - x) < std::fabs(best->x - x)) best = &e;
    }
    return best != nullptr && std::fabs(best->x - x) < 64 ? best : nullptr;
}

bool WaitWall(const RouteStep& s, int* keys) {
    *keys = StepKeys(s);
    const Enemy* wall = WallNear(s.x);
    return wall == nullptr || (wall->velocityY < 0 && wall->y < s.y);
}

bool ShootDown(const RouteStep& s, int* keys) {
    const Enemy* target = nullptr;
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.collidable == 0 || e.hitPoints <= 0 || e.kind != s.frames) continue;
        if (std::fabs(e.x - PlayerX) > s.x) continue;
        if (target == nullptr || std::fabs(e.x - PlayerX) < std::fabs(target->x - PlayerX)) target = &e;
    }
    if (target == nullptr) return true;
    // Turned toward it (a tap of the way), then standing and firing ahead.
    const bool facingRight = PlayerFacing >= 2;
    const bool wantRight = target->x > PlayerX;
    *keys = HoldShoot | StepKeys(s);
    if (facingRight != wantRight && (D.held & HoldSideways) == 0) *keys |= wantRight ? HoldRight : HoldLeft;
    *keys = SafeMove(*keys);
    return false;
}

// Standing at a save point: every key let go, up pressed (the save screen
// opens in that frame), up let go again (the screen waits for that before its
// cursor moves), then one tap of down per slot below the first, OK on the
// slot, and the 64 frames of the saved list until the screen has closed.
bool Save(const RouteStep& s, int* keys) {
    constexpr int LetGo = 4;
    constexpr int Tap = 2;
    constexpr int Pause = 4;
    constexpr int FirstMove = LetGo + Tap + 8;   // the list takes input from its third frame on
    constexpr int Closed = 100;
    const int t = D.stepFrames;
    const int ok = FirstMove + s.frames * (Tap + Pause);
    *keys = 0;
    if (t > LetGo && t <= LetGo + Tap) *keys = HoldUp;
    if (t > FirstMove && t <= ok) {
        const int inMove = (t - FirstMove - 1) % (Tap + Pause);
        if (inMove < Tap) *keys = HoldDown;
    }
    if (t > ok && t <= ok + Tap) *keys = HoldShoot;
    return t >= ok + Closed;
}

// ---- Bosses ------------------------------------------------------------------------

const EnemyPart* ListBPiece(const Enemy* boss, int entry) {
    if (entry >= boss->partCountB || boss->partListB[entry] < 0) return nullptr;
    return &EnemyPartPool[boss->partListB[entry]];
}

// An enemy close on the floor (a hop bomb): the way to face to shoot it.
int NearFloorEnemySide(double range) {
    for (const Enemy& e : EnemyPool) {
        if (e.state != StateActive || e.collidable == 0 || e.hitPoints <= 0 || e.kind >= 16) continue;
        const double ex = e.x - PlayerX;
        if (std::fabs(ex) < range && std::fabs(e.y - PlayerY) < 48) return ex < 0 ? HoldLeft : HoldRight;
    }
    return 0;
}

// The stage 6 boss hovers over the player: under it, aiming up and firing;
// the hop bombs it drops shot down as they come near.
bool FightStage6(int* keys) {
    if (BossBeaten(Stage6BossFlag)) return true;
    const int bomb = NearFloorEnemySide(160);
    if (bomb != 0) {
        *keys = SafeMove(bomb | HoldShoot);
        return false;
    }
    const Enemy* boss = FindKind(30);
    *keys = HoldUp | HoldShoot;
    if (boss != nullptr && boss->state == StateActive) *keys |= Toward(boss->x - PlayerX, 48);
    *keys = SafeMove(*keys);
    return false;
}

// The stage 10 boss: its core holds its life and opens as it comes down the
// shaft. Under the core, aiming straight up, stepping aside from its shots.
bool FightStage10(int* keys) {
    if (BossBeaten(Stage10BossFlag)) return true;
    *keys = HoldUp | HoldShoot;
    const Enemy* boss = FindKind(30);
    if (boss == nullptr || boss->state != StateActive) return false;
    const EnemyPart* core = ListBPiece(boss, 0);
    // Within the core's width he stands still, so that the shots go straight up.
    if (core != nullptr && core->state == StateActive) *keys |= Toward(core->x - PlayerX, 32);
    *keys = SafeMove(*keys);
    return false;
}

// The stage 115 boss hovers over the player and follows him: under it,
// aiming up and firing, stepping aside from its volleys. Once it spins up
// its saw he runs off toward the wider side of the arena and keeps running
// through the charge, which goes for where he stood as it set off.
bool FightStage115(int* keys) {
    if (BossBeaten(Stage115BossFlag)) return true;
    constexpr short SpinningUp = 1;
    constexpr short Charging = 2;
    constexpr double ArenaMiddle = 576;
    *keys = HoldUp | HoldShoot;
    const Enemy* boss = FindKind(30);
    if (boss == nullptr || boss->state != StateActive) {
        *keys = SafeMove(*keys);
        return false;
    }
    if (boss->phase == SpinningUp || boss->phase == Charging) {
        if (D.phase == 0) D.phase = PlayerX < ArenaMiddle ? 1 : -1;
        *keys = HoldShoot | (D.phase > 0 ? HoldRight : HoldLeft);
        return false;
    }
    D.phase = 0;
    *keys |= Toward(boss->x - PlayerX, 48);
    *keys = SafeMove(*keys);
    return false;
}

// The walker of stage 307 keeps its distance: from the arena's left end,
// facing right and firing, with a jump over each grenade rolling in.
bool FightStage307(int* keys) {
    if (BossBeaten(Stage307BossFlag)) return true;
    constexpr double HoldX = 96;
    constexpr int GrenadeKind = 20;
    *keys = HoldShoot;
    if (PlayerX > HoldX + 8) *keys = HoldLeft;
    else if (PlayerX < HoldX - 8 || PlayerFacing != 3) *keys |= HoldRight;
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || b.kind != GrenadeKind || PlayerAirState != 0 || (D.held & HoldJump) != 0) continue;
        if (b.x > PlayerX && b.x - PlayerX < 72 && std::fabs(b.y - PlayerY) < 48) *keys |= HoldJump;
    }
    return false;
}

// Turns the aim toward a point (up raises it and the aim holds once the key
// is let go; a tap to the right lowers it).
int AimToward(double x, double y) {
    const int want = static_cast<int>(std::lround(std::atan2(y - PlayerMuzzleY, x - PlayerMuzzleX) * 512.0 / 3.14159265358979)) & 1023;
    const int diff = ((want - PlayerAimAngle + 1536) % 1024) - 512;   // below 0: turn up
    if (diff <= -10) return HoldUp;
    if (diff >= 10) return HoldRight;
    return 0;
}

// The flying fortress of stage 315 hovers right of the player, its core
// open: from the left part of the arena, the aim turned up to the core (or
// to a homing missile coming close), crouching under the charge beam while
// it lies along the floor, and at the left wall while the ram charges (its
// tip stops short of him there).
bool FightStage315(int* keys) {
    if (BossBeaten(Stage315BossFlag)) return true;
    constexpr double HomeX = 260;
    constexpr double WallX = 110;
    constexpr int MissileKind = 8;
    constexpr int GunEntry = 5;
    *keys = HoldShoot;
    const Enemy* boss = FindKind(30);
    if (boss == nullptr || boss->state != StateActive) return false;
    const bool ramCharging = boss->phase == 5 || boss->phase == 100;
    const int move = Toward((ramCharging ? WallX : HomeX) - PlayerX, 8);
    if (move != 0) {
        *keys |= move;
        return false;
    }
    if (PlayerFacing != 3) {
        *keys |= HoldRight;
        return false;
    }
    const EnemyPart* gun = ListBPiece(boss, GunEntry);
    const int beamOn = Difficulty >= 2 ? 90 : 160;
    if (gun != nullptr && gun->phase >= 1 && gun->phase <= beamOn + 6) {
        *keys |= HoldDown;
        return false;
    }
    const Missile* near = nullptr;
    double nearest = 360;
    for (const Missile& m : MissilePool) {
        if (m.state != StateActive || m.kind != MissileKind || m.x < PlayerX) continue;
        const double d = std::hypot(m.x - PlayerX, m.y - PlayerY);
        if (d < nearest) {
            nearest = d;
            near = &m;
        }
    }
    if (near != nullptr) {
        *keys |= AimToward(near->x, near->y);
        return false;
    }
    const EnemyPart* core = boss->partCountA > 0 && boss->partListA[0] >= 0 ? &EnemyPartPool[boss->partListA[0]] : nullptr;
    if (core != nullptr && core->state == StateActive) *keys |= AimToward(core->x + 37, core->y + core->bodyOffsetY);
    return false;
}

// ---- Steps and plans ---------------------------------------------------------------

// Plays one frame of the step; true when it is done.
bool PlayStep(int frame, const RouteStep& s, int* keys) {
    switch (s.action) {
    case RouteAction::Walk: return Walk(s, keys);
    case RouteAction::Fly: return Fly(s, keys);
    case RouteAction::Leave: return Leave(s, keys);
    case RouteAction::Wait:
        *keys = StepKeys(s);
        return D.stepFrames >= s.frames;
    case RouteAction::UntilFree:
        *keys = StepKeys(s);
        return ScriptedInputMode == 0 && D.stepFrames > 1;
    case RouteAction::WaitWall: return WaitWall(s, keys);
    case RouteAction::ShootDown: return ShootDown(s, keys);
    case RouteAction::Save: return Save(s, keys);
    case RouteAction::Fight:
        if (CurrentStageId == 6) return FightStage6(keys);
        if (CurrentStageId == 10) return FightStage10(keys);
        if (CurrentStageId == 115) return FightStage115(keys);
        if (CurrentStageId == 307) return FightStage307(keys);
        if (CurrentStageId == 315) return FightStage315(keys);
        Fail(frame, "no boss fight for this stage");
        return false;
    case RouteAction::Defeat:
        *keys = StepKeys(s);
        return false;   // the step ends with the stage
    }
    return false;
}

const RoutePlan* FindPlan(short stage, int visit) {
    for (int i = 0; i < D.planCount; ++i) {
        if (D.plans[i].stage == stage && D.plans[i].visit == visit) return &D.plans[i];
    }
    return nullptr;
}

void TraceFrame(int frame) {
    if (frame % 30 == 0) {
        std::fprintf(stderr, "  %6d stage %3d step %d.%d at %7.1f %7.1f speed %5.2f %5.2f air %d jet %d fuel %3d hp %3d weapon %d keys %02x\n",
                     frame, CurrentStageId, D.step, D.phase, PlayerX, PlayerY, PlayerVelocityX, PlayerVelocityY,
                     PlayerAirState, PlayerJetActive, PlayerFuel, PlayerHp, CurrentWeapon, D.held);
    }
    if (PlayerHp < D.lastHp) {
        std::fprintf(stderr, "  %6d hit: hp %d -> %d at %.0f,%.0f; shots near:", frame, D.lastHp, PlayerHp, PlayerX, PlayerY);
        for (const EnemyBullet& b : EnemyBulletPool) {
            if (b.state != StateFree && std::hypot(b.x - PlayerX, b.y - PlayerY) < 100) {
                std::fprintf(stderr, " kind %d at %.0f,%.0f speed %.1f,%.1f;", b.kind, b.x, b.y, b.velocityX, b.velocityY);
            }
        }
        std::fprintf(stderr, "\n");
    }
    D.lastHp = PlayerHp;
}

void RememberShots() {
    for (int slot = 0; slot < EnemyBulletPoolSize; ++slot) {
        const EnemyBullet& b = EnemyBulletPool[slot];
        D.shotSeen[slot] = b.state != StateFree;
        D.shotVx[slot] = b.velocityX;
        D.shotVy[slot] = b.velocityY;
    }
}

// The driver's keys for this frame.
int PlayFrame(int frame) {
    if (StageExitFlag != 0 || D.plan == nullptr || D.step >= D.plan->stepCount) {
        if (D.plan == nullptr) Fail(frame, "no plan for this visit of the stage");
        return 0;
    }
    if (MessageWindowOpen != 0) {
        // An item's text: OK now and then until it closes, then every key let go,
        // so that the shoot key that closed it fires again.
        ++D.messageFrames;
        D.afterMessage = 4;
        return D.messageFrames % 10 == 0 ? HoldShoot : 0;
    }
    if (D.afterMessage > 0) {
        --D.afterMessage;
        return 0;
    }
    if (D.switching > 0) {
        --D.switching;
        return 0;
    }
    if (CurrentWeapon > WeaponSub && WeaponEnergy[CurrentWeapon] <= 0 && WeaponSwitchProgress == 0.0) {
        // Hits have drained the weapon in hand: back toward one that needs no energy.
        D.switching = 20;
        return HoldPrevious;
    }
    const RouteStep& s = D.plan->steps[D.step];
    ++D.stepFrames;
    int keys = 0;
    if (PlayStep(frame, s, &keys)) {
        if (D.trace) {
            std::fprintf(stderr, "frame %d: stage %d step %d done at %.0f,%.0f\n", frame, CurrentStageId, D.step,
                         PlayerX, PlayerY);
        }
        ++D.step;
        D.stepFrames = 0;
        D.phase = 0;
        keys = 0;
    } else if (D.stepFrames > StepFrameLimit) {
        Fail(frame, "a step took too long");
    }
    if (PlayerDeathTimer > 0 && s.action != RouteAction::Defeat) Fail(frame, "the player died");
    return keys;
}

}  // namespace

void BeginRoute(const RoutePlan* plans, int planCount, bool recording) {
    D = Driver{};
    D.plans = plans;
    D.planCount = planCount;
    D.recording = recording;
    D.trace = std::getenv("QUELVARIS_ROUTE_TRACE") != nullptr;
}

void RouteFrame(int frame) {
    if (StageAssetsLoaded == 0 || CurrentStageId <= 0) return;
    if (CurrentStageId != D.lastStage) {
        D.lastStage = CurrentStageId;
        D.stages.push_back(CurrentStageId);
        const int visit = CurrentStageId < 1000 ? ++D.visits[CurrentStageId] : 0;
        D.plan = FindPlan(CurrentStageId, visit);
        D.step = 0;
        D.stepFrames = 0;
        D.phase = 0;
        if (D.trace) std::fprintf(stderr, "frame %d: stage %d, visit %d\n", frame, CurrentStageId, visit);
    }
    if (D.trace) TraceFrame(frame);
    if (!D.recording) return;
    Hold(frame, PlayFrame(frame));
    RememberShots();
}

const std::vector<ScriptedKeyEvent>& RouteEvents() { return D.events; }
const std::vector<short>& RouteStages() { return D.stages; }
int RouteFailedFrame() { return D.failedFrame; }
const char* RouteFailure() { return D.failure; }
