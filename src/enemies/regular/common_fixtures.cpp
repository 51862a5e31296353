// Map fixtures and the save point, breakable blocks, moving platforms and message signs.
#include <cmath>

#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Parameters of the map fixture.
constexpr short FixtureKeyTerminal = 12;
constexpr short FixtureMapTerminal = 13;
constexpr short FixtureGateFirst = 48;   // needs 1 key; 49 and 50 need 2 and 3
constexpr short FixtureGateLast = 50;
constexpr short FixtureSaveStand = 60;
constexpr short FixtureSavePoint = 61;

// Kind codes (kind + 64 x band) of the objects the fixtures create.
constexpr int SavePointCode = 12 + 64 * 3;
// Kind 12 is shared with the save point, and the band tells them apart: 12 + 64 gives 76 here,
// against 12 + 192 = 204 for the save point.
constexpr int PedestalCode = 12 + 64 * 1;
constexpr int MessageSignCode = 15 + 64 * 3;
constexpr short FixturePartKind = 12;

// Sub-kinds (and picture ranges) of the fixture part.
constexpr short GlowLast = 3;
// The first hint picture is also HintAtOwner, so a hint created with this value starts out as if
// the player were already there and its pop-in does not play on the first call.
constexpr short HintFirst = 4;
constexpr short HintLast = 10;
constexpr short HintAtOwner = 4;
constexpr short HintIdle = 5;
constexpr short HintScripted = 6;

constexpr int UpAction = 2;
constexpr int SoundHint = 20;
constexpr int SoundBlockBreak = 40;
constexpr int SoundGateOpen = 41;
constexpr int SoundGateClose = 42;
constexpr short BlockDebrisEffect = 12;

// At this speed the travel of 128 takes about 80 moves.
constexpr double GateSpeed = 1.6;
constexpr double GateReach = 64;
constexpr double GateTravel = 128;

// Guards the direct reads of the map arrays below, which have no bounds check of their own.
bool HasMapCell(const Enemy* e) { return IsMapCellInside(e->mapColumn, e->mapRow); }

// The door marker of a cell, -1 for a cell outside the map.
short DoorMarkerAt(int column, int row) {
    // The test runs on the full ints, before the narrowing to short, so a far-off coordinate
    // cannot wrap round into a valid cell.
    if (!IsMapCellInside(column, row)) return -1;
    return GetDoorMarker(static_cast<short>(column), static_cast<short>(row));
}

// The sideways shift a map cell asks of its terminal or pedestal (the thousands of its spawn mode).
double CellOffsetX(const Enemy* e) {
    if (!HasMapCell(e)) return 0;
    // The integer division drops the lower digits: 1000 to 1999 shifts right by 16, 2000 to 2999
    // shifts left by 16, and other values leave the object where it is. A mode of 2012, for
    // example, gives 2 and so -16.
    const int shift = SpawnModeMap[e->mapRow][e->mapColumn] / 1000;
    return shift == 1 ? 16.0 : shift == 2 ? -16.0 : 0.0;
}

// The save point number of the owner's map cell, -1 when the cell holds no save point.
int SavePointNumberOf(const Enemy* owner) {
    if (owner == nullptr || !HasMapCell(owner)) return -1;
    // Other events share this map, so a number outside 0 to SavePointCount - 1 means that the cell
    // holds something else.
    const int n = EventMap[owner->mapRow][owner->mapColumn] - EventSavePointBase;
    return n >= 0 && n < SavePointCount ? n : -1;
}

// Sets speed and velocity without moving the object or touching its moveAngle; callers add the
// velocity to the position themselves. The angle is cut to a whole number and wrapped because it
// indexes the tables, where 256 points down the screen and 768 up.
void MoveAlong(Enemy* e, double speed, double angle) {
    e->speed = speed;
    const short a = WrapAngleInt(TruncToInt(angle));
    e->velocityX = CosineTable[a] * speed;
    e->velocityY = SineTable[a] * speed;
}

// The hint indicator of list B entry 0 goes out (it stays shown until its owner goes).
void RetireHint(Enemy* e) {
    // The count is tested before the list is read, and the slot before it indexes the pool, so an
    // owner whose hint could not be made passes through here without effect.
    if (e->partCountB < 1) return;
    const int slot = e->partListB[0];
    if (slot < 0 || slot >= EnemyPartPoolSize) return;
    EnemyPart& hint = EnemyPartPool[slot];
    if (hint.state == StateNew || hint.state == StateActive) hint.state = StateDying;
}

// ---- Key gates ----------------------------------------------------------------

enum GatePhase : short { GateClosed = 0, GateOpening = 1, GateOpen = 2, GateClosing = 3 };

// Reads the variant from the timer, so setup must store it there first: 48 gives 1 key, 49 gives 2
// and 50 gives 3.
short KeysNeeded(const Enemy* gate) { return static_cast<short>(gate->timer - FixtureGateFirst + 1); }

// The height is passed in rather than taken from the gate, so that a moving gate can still be
// measured from its closed position. The reach is a square, 64 to each side.
bool PlayerNearGate(const Enemy* gate, double gateY) {
    return std::fabs(PlayerHeadX() - gate->x) <= GateReach && std::fabs(GetPlayerCircleY(2) - gateY) <= GateReach;
}

void SetUpKeyGate(Enemy* e, short param) {
    e->radius = 64;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->boxHalfWidth = 16;
    e->boxTop = 64;
    e->boxBottom = 64;
    // Registration can free the gate, so it comes before the position and the phase are worked
    // out.
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;   // no room in the solid list
    e->y += 16;
    // The creation angle serves here just to choose the side the gate is pushed to. It is cleared
    // further down, so this shift has to come first.
    if (e->angle == 0) e->x += 32;
    if (e->angle == 512) e->x -= 32;
    e->timer = param;
    e->frame = static_cast<short>(param - FixtureGateFirst);
    MoveAlong(e, 0, 768);
    e->moveAngle = 768;
    e->angle = 0;
    e->active = 1;
    // Both end heights come from the position after the shift of 16: a gate placed at y = 200 is
    // closed at 216 and open at 88.
    e->work0 = e->y - GateTravel;
    e->work1 = e->y;
    e->phase = GateClosed;
    e->state = StateActive;
    // A player who already stands here with enough keys finds the gate open, with no movement and
    // no sound. The jump comes before the old position is stored below, so it does not count as a
    // move of 128 in one step.
    if (KeyCount >= KeysNeeded(e) && PlayerNearGate(e, e->y)) {
        e->y = e->work0;
        e->phase = GateOpen;
    }
    // The box test reads the position before each move from here.
    e->targetX = e->x;
    e->targetY = e->y;
}

// The phase changes even when keys are lacking; the opening step then turns it back to closed. The
// sound is tied to the key count, so a gate that will not open stays silent.
void StartGateOpening(Enemy* e) {
    e->moveAngle = 768;
    e->phase = GateOpening;
    if (KeyCount >= KeysNeeded(e)) RequestSoundEffect(SoundGateOpen);
}

void RunKeyGate(Enemy* e) {
    // The old position must be stored before the velocity is added, or the difference between the
    // two would be lost.
    e->targetX = e->x;
    e->targetY = e->y;
    // This applies the velocity chosen on the previous call; what the phases below decide takes
    // effect on the next one.
    e->x += e->velocityX;
    e->y += e->velocityY;
    // Measured from the closed height in work1. With the gate's own height, a gate raised by 128
    // would seem out of reach of the player standing under it and would start to close.
    const bool near = PlayerNearGate(e, e->work1);
    switch (e->phase) {
    case GateClosed:
        if (near) StartGateOpening(e);
        break;
    case GateOpening:
        // The key count is tested again on each call of this phase. A player waiting at a closed
        // gate without enough keys makes it switch between closed and opening, without lift or
        // sound.
        if (KeyCount < KeysNeeded(e)) {
            e->phase = GateClosed;
            break;
        }
        MoveAlong(e, GateSpeed, e->moveAngle);
        // Steps of 1.6 need not land exactly on the end height, so the gate is stopped on reaching
        // or passing it and then set to the exact value. Otherwise the error would be carried into
        // the next trip.
        if (e->y <= e->work0) {
            MoveAlong(e, 0, e->moveAngle);
            e->y = e->work0;
            e->phase = GateOpen;
        }
        break;
    case GateOpen:
        // The gate stays open as long as the player is within reach of its closed position, so it
        // does not come down on someone standing in the passage.
        if (!near) {
            e->moveAngle = 256;
            e->phase = GateClosing;
            RequestSoundEffect(SoundGateClose);
        }
        break;
    case GateClosing:
        MoveAlong(e, GateSpeed, e->moveAngle);
        if (e->y >= e->work1) {
            MoveAlong(e, 0, e->moveAngle);
            e->y = e->work1;
            e->phase = GateClosed;
        }
        if (near) StartGateOpening(e);   // still on its way down: back up
        break;
    default:
        break;
    }
}

// ---- The save point -------------------------------------------------------------

void SetUpSaveStand(Enemy* e) {
    e->radius = 80;
    e->activationMarginX = 80;
    e->activationMarginY = 80;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->hitMode = HitNone;
    // The stand moves first because the save point is created at its shifted position and adds no
    // shift of its own.
    e->x += 16;
    e->y -= 32;
    e->timer = FixtureSaveStand;
    e->frame = 8;
    e->state = StateActive;
    // The save point gets the same map cell as the stand, since its glow later looks up the save
    // point number from that cell.
    CreateEnemy(SavePointCode, FixtureSavePoint, e->x, e->y, 0, e->mapColumn, e->mapRow, 0, 0);
}

void SetUpSavePoint(Enemy* e) {
    e->radius = 80;
    e->activationMarginX = 80;
    e->activationMarginY = 80;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->timer = FixtureSavePoint;
    e->frame = 9;
    e->state = StateActive;
    const int glow = CreatePart(e, 0, FixturePartKind, 0, 0, 0, nullptr, 0);
    if (glow < 0) {
        // The glow is what tests the player's position and activates the save point. Without it
        // the fixture could do nothing, so it gives up its slot.
        e->state = StateFree;
        return;
    }
    e->partListA[0] = static_cast<short>(glow);
    if (e->partCountA < 1) e->partCountA = 1;
    EnemyPartPool[glow].brightness = 192;
    // The hint hangs 84 above the save point and reads the owner's phase, which the glow sets.
    AttachPartB(e, 0, FixturePartKind, 0, -84, 0, nullptr, HintFirst);
}

// ---- Terminals ------------------------------------------------------------------

bool PlayerAtTerminal(const Enemy* e, double yOffset) {
    // Setup raised the terminal by 32, and the offset brings the centre of the test partly back
    // down. Placed at y = 200, it stands at 168, and with an offset of 16 the player's y may lie
    // between 152 and 216.
    return std::fabs(e->x - PlayerX) <= 30 && std::fabs(e->y + yOffset - PlayerY) <= 32;
}

void SetUpTerminal(Enemy* e, short param) {
    e->radius = 64;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->x += CellOffsetX(e);
    e->timer = param;
    // Two pictures per terminal: 12 starts at frame 10 and 13 at frame 12, and the odd frame after
    // each shows it as taken.
    e->frame = static_cast<short>((param - 7) * 2);
    e->y -= 32;
    e->state = StateActive;
    // The door marker of the cell serves as the number of the event flag. A terminal already taken
    // gets no hint, since there is nothing left to offer.
    if (TestAreaEventFlag(DoorMarkerAt(e->mapColumn, e->mapRow)) != 0) {
        e->timer2 = 1;   // taken on an earlier visit
        ++e->frame;
        return;
    }
    AttachPartB(e, 0, FixturePartKind, 0, -44, 0, nullptr, HintFirst);
    e->timer2 = 0;
    e->phase = 0;
}

void RunTerminal(Enemy* e) {
    // Once taken, the terminal ignores the player; phase 0 keeps it from reporting anyone as
    // standing there.
    if (e->timer2 != 0) {
        e->phase = 0;
        return;
    }
    // Phase 0 means the player is away, 1 at the terminal, and 2 that the item has been handed out
    // and the player has not yet left.
    if (e->phase <= 1) {
        e->phase = PlayerAtTerminal(e, 16) ? 1 : 0;
        // Moving on to phase 2 in the same step stops a second item from being handed out while
        // the player stays.
        if (e->phase == 1 && GetActionCounter(UpAction) == 1) {
            SpawnItem(static_cast<short>(e->timer), PlayerX, PlayerY, nullptr, 1);
            ++e->frame;
            e->phase = 2;
            RetireHint(e);
        }
    } else if (e->phase == 2 && !PlayerAtTerminal(e, 16)) {
        // The flag is set when the player steps away, not when the item appears. From then on
        // timer2 blocks the terminal, and on a later visit the flag does.
        e->phase = 0;
        SetAreaEventFlag(DoorMarkerAt(e->mapColumn, e->mapRow));
        e->timer2 = 1;
    }
}

// ---- Item pedestals -------------------------------------------------------------

void SetUpPedestal(Enemy* e, short param) {
    e->radius = 32;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->x += CellOffsetX(e);
    // The timer holds the row offset for the message sign: -1 for the cell above when there is an
    // item, 0 for the pedestal's own cell when there is none. Neither value matches another
    // fixture variant, so the dispatcher keeps coming back to the pedestal.
    e->timer = param < 0 ? 0 : -1;
    e->y -= 16;
    const short marker = DoorMarkerAt(e->mapColumn, e->mapRow);
    // With an item still to be had, the pedestal waits in phase 0 for the pickup. One that is
    // empty or already emptied goes straight to phase 2 and makes its message sign.
    if (param >= 0 && TestAreaEventFlag(marker) == 0) {
        SpawnItem(param, e->x, e->y - 8, e, 1);
        e->phase = 0;
    } else {
        e->phase = 2;
    }
    // The marker picks one of four pictures, 3 to 6: marker 10 gives 10 % 4 + 3 = 5.
    if (marker >= 0) e->frame = static_cast<short>(marker % 4 + 3);
    // A marker in the cell to the right overrides that picture. At the right edge of the map the
    // lookup gives -1 and the first choice stands.
    const short right = DoorMarkerAt(e->mapColumn + 1, e->mapRow);
    if (right >= 0) e->frame = right;
    e->state = StateActive;
    // Values above 100 name a part picture instead: 112 attaches part frame 12, which lies beyond
    // the glow and hint ranges and so runs as a plain picture.
    if (e->frame > 100) {
        // A picture of the part sheet stands in for the fixture's own.
        AttachPartB(e, 0, FixturePartKind, 0, 0, 0, nullptr, static_cast<short>(e->frame - 100));
        e->frame = -1;
    }
}

void RunPedestal(Enemy* e) {
    switch (e->phase) {
    case 1:   // the item was collected
        // The flag keeps the item from being offered again on a later visit; the message sign
        // follows on the next call.
        SetAreaEventFlag(DoorMarkerAt(e->mapColumn, e->mapRow));
        e->phase = 2;
        break;
    case 2:
        // The message terminal of the cell above (of its own cell for a pedestal without an item).
        CreateEnemy(MessageSignCode, 1, e->x, e->y, 0, e->mapColumn, e->mapRow + e->timer, 0, 0);
        // No case handles phase 3, so the sign is created once and the pedestal then rests.
        e->phase = 3;
        break;
    default:
        break;
    }
}

// ---- The fixture part -------------------------------------------------------------

bool PlayerStandsAtSavePoint(const EnemyPart* p) {
    // The player's centre must be within 16 sideways, and the whole height of the body box must
    // fit between 48 above and 48 below the glow. Jumping partly out of that band counts as having
    // left.
    return std::fabs(PlayerX - p->x) <= 16 && PlayerY - PlayerBoxTop >= p->y - 48 &&
           PlayerY + PlayerBoxBottom <= p->y + 48;
}

void RunSaveGlow(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 48;
        p->blendMode = BlendAlpha;
        p->blendAmount = 0;
        // Looked up once from the owner's map cell. A result of -1 is kept and tested again before
        // it is used as an index into SaveMarks.
        p->work1 = SavePointNumberOf(owner);
        p->work2 = 0;
        p->state = StateActive;
    }
    if (p->state != StateActive) return;
    // Cleared on each active call and raised again just below when the player is present, so the
    // hint never works from an old answer.
    owner->phase = 0;
    if (PlayerStandsAtSavePoint(p)) {
        // Called for as long as the player stands here. work2 tells the first call of a visit, 0,
        // from the later ones, 1, and goes back to 0 when the player leaves.
        ActivateSavePoint(static_cast<short>(p->work1), static_cast<unsigned char>(p->work2));
        p->work2 = 1;
        owner->phase = 1;
    } else {
        p->work2 = 0;
    }
    PlacePartOnOwner(p);
    // A marked save point shows its glow at full strength at once. When the mark goes, the glow
    // fades by 8 a call, from 255 to 0 in 32 calls.
    if (p->work1 >= 0 && p->work1 < SavePointCount && SaveMarks[p->work1] == 1) {
        p->blendAmount = 255;
    } else {
        p->blendAmount = ApproachShort(p->blendAmount, 8, 0);
    }
    // The result stays within 0 to 3, and it must: the dispatcher recognises the glow by that
    // range, so a higher frame would turn it into a hint. Each picture lasts two steps of age.
    if (p->blendAmount > 0) p->frame = (p->age / 2) % 4;
}

void RunHintIndicator(EnemyPart* p, Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 16;
        p->blendMode = BlendAlpha;
        p->blendAmount = 255;
        // The resting height is kept apart because offsetY is overwritten by the bob; adding the
        // sine to offsetY itself would make the hint drift away.
        p->real1 = p->offsetY;
        p->scalePercent = 100;
        p->state = StateActive;
    }
    if (p->state == StateDying) {
        p->frame = HintScripted;
        p->state = 4;
        return;
    }
    if (p->state != StateActive) return;
    // Placed before the new bob offset is worked out, so the offset shows on the next call. At age
    // 16 the table index is 256, a quarter turn, and the hint sits 8 lower than at rest.
    PlacePartOnOwner(p);
    // Only the low bits of the age matter to the bob (16 x 64 is a whole turn).
    p->offsetY = p->real1 + 8 * SineTable[(p->age % 64) * 16];
    const int before = p->frame;
    p->frame = owner->phase == 1 ? HintAtOwner : HintIdle;
    if (ScriptedInputMode != 0) p->frame = HintScripted;
    // Just the change from idle to present triggers the pop-in; coming from the scripted picture
    // does not. The scale then falls from 1000 to 100 in 18 calls, while the picture fades in
    // within 8.
    if (before == HintIdle && p->frame == HintAtOwner) {
        p->scalePercent = 1000;
        p->blendAmount = 0;
        RequestSoundEffect(SoundHint);
    }
    p->scalePercent = Approach(p->scalePercent, 50, 100);
    p->blendAmount = static_cast<short>(p->blendAmount + 32 > 255 ? 255 : p->blendAmount + 32);
}

void RunPlainPicture(EnemyPart* p) {
    if (p->state == StateNew) {
        p->radius = 32;
        p->state = StateActive;
    }
    // The frame is left untouched, since here it is the picture itself and also what selects this
    // role.
    if (p->state == StateActive) PlacePartOnOwner(p);
}

// ---- Moving platforms -------------------------------------------------------------

// The travel direction of a creation angle (a quarter turn or a direction code
// next to it), -1 for any other angle.
int PlatformDirectionOf(int angle) {
    struct Pair { int angle, direction; };
    // Each axis is accepted exactly or 64 to either side, so 192, 256 and 320 all give 256. An
    // angle such as 100 matches nothing.
    constexpr Pair pairs[] = {{0, 0},     {64, 0},    {960, 0},   {192, 256}, {256, 256}, {320, 256},
                              {448, 512}, {512, 512}, {576, 512}, {704, 768}, {768, 768}, {832, 768}};
    for (const Pair& p : pairs) {
        if (p.angle == angle) return p.direction;
    }
    return -1;
}

// How far the centre of the cell lies ahead along the direction of travel.
double DistanceToCellCentre(const Enemy* e, int column, int row) {
    // The sign follows the direction of travel: positive while the centre is ahead, zero or
    // negative once it is reached. Moving left from x = 100 toward a centre at 80 gives 20, and at
    // x = 78 it gives -2.
    const double cx = column * MapCellSize + 16.0;
    const double cy = row * MapCellSize + 16.0;
    switch (TruncToInt(e->moveAngle)) {
    case 0: return cx - e->x;
    case 256: return cy - e->y;
    case 512: return e->x - cx;
    case 768: return e->y - cy;
    // Off the four axes the answer is 16, which the slowing formula turns into full speed.
    default: return 16;
    }
}

void SnapToCellCentre(Enemy* e, int column, int row) {
    // Corrects just the axis of travel. It reads moveAngle, so it must run before the new
    // direction is stored, or the wrong axis would be set.
    const int direction = TruncToInt(e->moveAngle);
    if (direction == 0 || direction == 512) {
        e->x = column * MapCellSize + 16.0;
    } else {
        e->y = row * MapCellSize + 16.0;
    }
}

void RunMovingPlatform(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    // The pause after a turn: the speed is forced to 0 on each call until the counter runs out,
    // which undoes the small gain made at the end of the call before.
    if (e->phase > 0) {
        e->speed = 0;
        --e->phase;
    }
    MoveAlong(e, e->speed, e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    const int column = MapCellOf(e->x);
    const int row = MapCellOf(e->y);
    const int turn = IsMapCellInside(column, row)
                         ? GetSpawnDirection(static_cast<short>(column), static_cast<short>(row), 0)
                         : 0;
    // A turn counts if the cell holds one of the quarter directions and it differs from the
    // present one. Once moveAngle has taken it over, the test fails and the platform speeds up
    // again.
    if (turn != TruncToInt(e->moveAngle) && turn != -1 && turn % 256 == 0) {
        const double distance = DistanceToCellCentre(e, column, row);
        if (distance <= 0) {
            SnapToCellCentre(e, column, row);
            e->phase = 16;
            e->moveAngle = turn;
        } else {
            // The speed shrinks with the distance left: with work0 = 2, a distance of 8 gives 1.
            // The floor of work1, here 0.125, is needed because a speed that fell with the
            // distance would never carry the platform to the centre.
            const double slowed = distance * e->work0 / 16;
            e->speed = slowed < e->work1 ? e->work1 : slowed;
        }
        return;
    }
    // A gain of work1, a sixteenth of full speed, brings the platform from rest to full speed in
    // 16 steps.
    e->speed = Approach(e->speed, e->work1, e->work0);
}

// ---- Message signs ----------------------------------------------------------------

bool PlayerAtSign(const Enemy* e) { return std::fabs(e->x - PlayerX) <= 30 && std::fabs(e->y - PlayerY) <= 32; }

// A sign made by code: shows its message at once and goes.
void RunCodeSign(Enemy* e) {
    if (e->state == StateNew) {
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitNone;
        // The frame carries the message number at creation, so it is saved before being set to -1.
        e->timer = e->frame;
        e->timer2 = 0;
        e->timer3 = -9999;
        e->frame = -1;
        e->phase = 0;
        e->state = StateActive;
    }
    if (e->state == StateDying) {
        e->state = StateFree;
        return;
    }
    // A new sign has just become active above and goes on from here, so its message appears on its
    // first call and it is freed on the next.
    if (e->state != StateActive) return;
    if (e->phase == 0) {
        ShowMessageText(static_cast<short>(e->timer));
        e->phase = 1;
    } else {
        e->state = StateFree;
    }
}

void SetUpMessageTerminal(Enemy* e) {
    e->radius = 0;
    e->hitMode = HitNone;
    e->activationMarginX = 0;
    e->activationMarginY = 0;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->state = StateActive;
    // The cell's door marker is the number of the message to show.
    e->timer = DoorMarkerAt(e->mapColumn, e->mapRow);
    if (e->timer < 0) {
        e->state = StateFree;   // no message in its cell
        return;
    }
    AttachPartB(e, 0, FixturePartKind, 0, -44, 0, nullptr, HintFirst);
}

void RunMessageTerminal(Enemy* e) {
    // As at the item terminals, phase 2 waits for the player to leave; otherwise the same visit
    // could open the message again.
    if (e->phase <= 1) {
        e->phase = PlayerAtSign(e) ? 1 : 0;
        if (e->phase == 1 && GetActionCounter(UpAction) == 1) {
            ShowMessageText(static_cast<short>(e->timer));
            e->phase = 2;
        }
    } else if (!PlayerAtSign(e)) {
        e->phase = 0;   // may be read again
    }
}

}  // namespace

// The first call does setup alone, and running begins on the next. Setup replaces the frame with a
// picture number, which is why the variant must come from the timer later.
void EnemyCommonMapFixture(Enemy* enemy) {
    // The parameter picks the variant at setup; Enemy.timer keeps it afterwards.
    const bool isNew = enemy->state == StateNew;
    const int variant = isNew ? enemy->frame : enemy->timer;
    if (isNew) {
        const short param = enemy->frame;
        if (variant == FixtureSaveStand) {
            SetUpSaveStand(enemy);
        } else if (variant == FixtureSavePoint) {
            SetUpSavePoint(enemy);
        } else if (variant >= FixtureGateFirst && variant <= FixtureGateLast) {
            SetUpKeyGate(enemy, param);
        } else if (variant == FixtureKeyTerminal || variant == FixtureMapTerminal) {
            SetUpTerminal(enemy, param);
        } else {
            // Whatever matches no other variant becomes a pedestal, with the parameter as its
            // item; a negative one means no item.
            SetUpPedestal(enemy, param);
        }
        return;
    }
    if (enemy->state != StateActive) return;   // fixtures never die
    if (variant >= FixtureGateFirst && variant <= FixtureGateLast) {
        RunKeyGate(enemy);
    } else if (variant == FixtureKeyTerminal || variant == FixtureMapTerminal) {
        // The stand and the save point have no step of their own here, because the glow part does
        // their work.
        RunTerminal(enemy);
    } else if (variant != FixtureSaveStand && variant != FixtureSavePoint) {
        RunPedestal(enemy);
    }
}

void PartCommonSavePoint(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    // Without an owner there is no phase to read and nothing to be placed on, so the part is left
    // as it is.
    if (owner == nullptr) return;
    // The picture range tells the role: every role keeps its frames inside its own range.
    if (part->frame >= 0 && part->frame <= GlowLast) {
        RunSaveGlow(part, owner);
    } else if (part->frame >= HintFirst && part->frame <= HintLast) {
        RunHintIndicator(part, owner);
    } else {
        RunPlainPicture(part);
    }
}

void EnemyCommonBreakableBlock(Enemy* enemy) {
    if (enemy->state == StateNew) {
        const short param = enemy->frame;
        // These two make no block: 14 sets edge flag 0 and 15 sets edge flag 1, and the object
        // then goes.
        if (param == 14 || param == 15) {
            EdgeColumnDrawFlags[param - 14] = 1;
            enemy->state = StateFree;
            return;
        }
        if (param < 0 || param >= 16) {
            enemy->state = StateFree;
            return;
        }
        if (param == 11) {
            // A symbol picture: neither solid nor breakable.
            enemy->radius = 32;
            enemy->activationMarginX = 63;
            enemy->activationMarginY = -1;
            enemy->phase = 0;
            enemy->hitMode = HitNone;
            enemy->x += 16;
            enemy->y += 16;
            enemy->state = StateActive;
            return;
        }
        enemy->phase = 0;
        enemy->hitMode = HitShotsOnly;
        // Must be set before registration, which reports a refusal by freeing the block; set
        // afterwards, it would hide that refusal.
        enemy->state = StateActive;
        RegisterSolidEnemy(enemy, SolidLateUpdate);
        if (enemy->state == StateFree) return;
        enemy->speed = 2;
        enemy->angle = 0;
        enemy->moveAngle = 0;
        enemy->age = 0;
        enemy->boxHalfWidth = 16;
        enemy->boxTop = 16;
        enemy->boxBottom = 16;
        enemy->radius = 16;
        enemy->hitPoints = 128;
        enemy->maxHitPoints = 128;
        // Radius and offsets of the hit circles: four of radius 8 fill the corners that the
        // central one of radius 16 leaves uncovered.
        const short circles[5][3] = {{8, -8, -8}, {8, -8, 8}, {8, 8, -8}, {8, 8, 8}, {16, 0, 0}};
        for (int i = 0; i < 5; ++i) {
            enemy->circleRadius[i] = circles[i][0];
            enemy->circleOffsetX[i] = circles[i][1];
            enemy->circleOffsetY[i] = circles[i][2];
        }
        enemy->circleRadius[5] = -1;
        // The block also writes a tile into the terrain at its cell. The dying step below clears
        // it, and both sides test the cell, since an object without one has no tile to change.
        if (HasMapCell(enemy)) {
            SetTerrainTile(TerrainObjectFlag + 1, static_cast<short>(enemy->mapColumn),
                           static_cast<short>(enemy->mapRow));
        }
        enemy->activationMarginX = 32;
        enemy->activationMarginY = 32;
        // A block placed to come with the view is made a few cells outside it,
        // beyond these margins: left to go off the view it would be freed at
        // once and leave its wall tile behind with nothing to break it. It
        // stays instead, as a block made at the stage start does.
        if (enemy->fromMap == 1) enemy->despawnOffView = 0;
        return;
    }
    if (enemy->state == StateDying) {
        SpawnEffect(enemy->x, enemy->y, static_cast<short>(NextRandom() % 1024), 0, 1, 1, BlockDebrisEffect, 0);
        if (HasMapCell(enemy)) {
            // Without this the wall tile would remain after the block is gone.
            SetTerrainTile(0, static_cast<short>(enemy->mapColumn), static_cast<short>(enemy->mapRow));
        }
        RequestSoundEffect(SoundBlockBreak);
        enemy->state = StateFree;   // no kill reward
    }
}

void EnemyCommonMovingPlatform(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->radius = 48;
        enemy->activationMarginX = -1;
        enemy->activationMarginY = -1;
        enemy->hitMode = HitNone;
        enemy->hitPoints = -1;
        enemy->maxHitPoints = -1;
        enemy->boxHalfWidth = 48;
        enemy->boxTop = 16;
        enemy->boxBottom = 16;
        enemy->state = StateActive;
        RegisterSolidEnemy(enemy, SolidBlock);
        if (enemy->state == StateFree) return;
        enemy->targetX = enemy->x;
        enemy->targetY = enemy->y;
        // The parameter selects the speed: 0 gives 1.6, 1 gives 2.0 and 2 gives 2.4 a call.
        enemy->work0 = 1.6 + 0.4 * enemy->frame;
        enemy->work1 = enemy->work0 / 16;
        // The creation angle and the parameter are both cleared further down, so they have to be
        // read before that.
        const int direction = PlatformDirectionOf(enemy->angle);
        if (direction < 0) {
            enemy->state = StateFree;   // platforms run along the four axes only
            return;
        }
        enemy->moveAngle = direction;
        MoveAlong(enemy, enemy->work0, direction);
        enemy->frame = 0;
        enemy->angle = 0;
        enemy->active = 1;
        enemy->phase = 0;
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state == StateActive) RunMovingPlatform(enemy);
}

void EnemyCommonMessageSign(Enemy* enemy) {
    // A negative column marks a sign that belongs to no map cell, whose message number comes from
    // its frame instead.
    if (enemy->mapColumn < 0) {
        RunCodeSign(enemy);
        return;
    }
    if (enemy->state == StateNew) {
        if (enemy->frame == 0) {
            // Becomes a pedestal without an item that builds the message terminal of this cell.
            enemy->state = StateFree;
            if (CurrentStageId == 508) enemy->x -= 16;
            Enemy* pedestal = CreateEnemy(PedestalCode, 0, enemy->x, enemy->y, 0, enemy->mapColumn, enemy->mapRow, 0, 0);
            // Set before the pedestal runs its setup, which then sees no item. It goes to phase 2
            // with a row offset of 0 and creates a sign with parameter 1 in this same cell, the
            // branch below.
            if (pedestal != nullptr) pedestal->frame = -1;
        } else if (enemy->frame == 1) {
            SetUpMessageTerminal(enemy);
        }
        return;   // any other parameter waits, doing nothing
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state == StateActive) RunMessageTerminal(enemy);
}
