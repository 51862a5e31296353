/*
 * A hatch is an enemy that cannot be hit and serves as a spawner, built from three parts attached
 * in its first frame. RunEnemyHatch then steps a cycle of waiting, opening, letting out and
 * closing, with timer counting inside a phase and age counting towards the next opening.
 * UpdateEnemy raises age after each run, so the routine only compares and resets it.
 */
#include "world/hatches.h"

#include "state/difficulty.h"
#include "world/enemy_helpers.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

enum HatchPhase : short { HatchWaiting = 0, HatchOpening = 1, HatchLettingOut = 2, HatchClosing = 3 };
// These are positions in partListA as well as the numbers given to AttachPartA, so both uses must
// agree.
enum HatchPart : short { HatchFrame = 0, HatchInside = 1, HatchDoor = 2 };
constexpr int DoorOpen = 3;

struct HatchStyle {
    double radius;
    double insideOffsetY;
    double lift;
};
constexpr HatchStyle HatchStyles[] = {{32, 8, 8}, {64, 16, 32}, {64, 16, 48}};

EnemyPart* HatchPartAt(Enemy* hatch, short index) {
    if (hatch->partCountA <= index) return nullptr;
    const short slot = hatch->partListA[index];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

bool MayOpen(const Enemy* hatch) {
    // The enemy let out is created with the hatch's map cell, so a respawn time still running
    // there keeps the door shut.
    if (PlayerDeathTimer != 0) return false;
    if (IsOffScreen(hatch->x, hatch->y, hatch->radius, 1.0)) return false;
    if (IsMapCellInside(hatch->mapColumn, hatch->mapRow) && RespawnTimerMap[hatch->mapRow][hatch->mapColumn] > 0)
        return false;
    return true;
}

}  // namespace

void RunEnemyHatch(short partKind, Enemy* hatch, short style, short insideFrame, short spawnKind) {
    if (hatch->state == StateNew) {
        hatch->state = StateActive;
        hatch->hitMode = HitNone;
        hatch->collidable = 0;
        // A style outside 0 to 2 falls back to the first entry instead of reading past the table.
        const HatchStyle& s = HatchStyles[style >= 0 && style <= 2 ? style : 0];
        hatch->radius = s.radius;
        hatch->y -= s.lift;
        AttachPartA(hatch, HatchFrame, partKind, 0, 0, 0, nullptr, 4);
        AttachPartA(hatch, HatchInside, partKind, 0, s.insideOffsetY, 0, nullptr, insideFrame);
        AttachPartA(hatch, HatchDoor, partKind, 0, 0, 0, nullptr, 0);
        hatch->timer3 = BalanceFrames(160, 2);
        hatch->activationMarginX = -1;
        hatch->activationMarginY = -1;
        return;
    }
    if (hatch->state != StateActive) return;
    EnemyPart* inside = HatchPartAt(hatch, HatchInside);
    EnemyPart* door = HatchPartAt(hatch, HatchDoor);
    if (inside == nullptr || door == nullptr) return;

    switch (hatch->phase) {
    case HatchOpening:
        ++hatch->timer;
        // The door moves one frame on ticks 3, 6 and 9, so opening takes nine frames; closing
        // mirrors it.
        if (hatch->timer % 3 == 0) ++door->frame;
        if (door->frame >= DoorOpen) {
            hatch->phase = HatchLettingOut;
            hatch->timer = 0;
        }
        break;
    case HatchLettingOut:
        ++hatch->timer;
        // The enemy appears on tick 16 and the waiting figure is hidden in the same frame, so the
        // two are not seen together. If no slot was free, the figure is hidden all the same.
        if (hatch->timer == 16) {
            Enemy* out = CreateEnemy(spawnKind + 128, 0, hatch->x, hatch->y, 0, hatch->mapColumn, hatch->mapRow, 1, 0);
            if (out != nullptr) out->directionX = inside->facing != 0 ? 1 : -1;
            inside->frame = -1;
        }
        if (hatch->timer >= 20) {
            hatch->phase = HatchClosing;
            hatch->timer = 0;
        }
        break;
    case HatchClosing:
        ++hatch->timer;
        if (hatch->timer % 3 == 0 && door->frame > 0) --door->frame;
        if (door->frame <= 0) hatch->phase = HatchWaiting;
        break;
    default:
        break;
    }

    // The interval ticks on whether or not the hatch may open.
    if (hatch->timer3 > 0 && hatch->age >= hatch->timer3 && hatch->age % hatch->timer3 == 0) {
        // The age restarts even when opening is refused, so the next chance comes a full interval
        // later. A full door cycle takes 9 + 20 + 9 = 38 frames; a shorter interval would restart
        // it midway.
        hatch->age = 0;
        if (MayOpen(hatch)) {
            hatch->phase = HatchOpening;
            hatch->timer = 0;
            inside->frame = insideFrame;
            // The figure faces the player, and this facing later decides which way the released
            // enemy goes.
            inside->facing = PlayerHeadX() < hatch->x ? 0 : 3;
        }
    }
}
