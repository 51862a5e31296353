/*
 * Keeps a fixed pool of collectable items and pays out kills as life drops. SpawnItem and
 * RewardKill fill a free slot and mark it StateNew, and the first UpdateItem completes it with its
 * radius, size and starting phase. UpdateItems then takes live items through waiting, homing and
 * shrinking, and draws them. A touch changes the player's fuel, life, weapons or progress at once,
 * but the slot is released only after the shrink ends. ItemEndMark bounds the update and shift
 * loops, so it must stay above the highest live slot.
 */
#include "world/items.h"

#include <cstring>

#include "state/area_sprites.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/sound.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"
#include "world/weapons.h"

Item ItemPool[ItemPoolSize];
short ItemEndMark = 0;

namespace {

// Keeps the age small enough for the bob in UpdateItem: the largest age times 8 is 2147483632,
// which still fits a signed 32-bit int.
constexpr int AgeWrap = 0x0FFFFFFF;
constexpr int DropCost = 150;
constexpr int SoundItem = 7;
constexpr int MessageSignKind = 15;
constexpr int ItemMessageBase = 100;
// Seven full bobs of 128 updates each, so an item that expires does so at its resting height.
constexpr int ItemExpiryAge = 896;

// The message entry of each kind; -1 for the life drops, which show none.
constexpr short ItemMessageEntry[ItemKindCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, 16, 17, 18, 19, -1};

// Serves two distances: a radius of 64 starts the pull towards the player, and the item's own
// pickupRadius of 15 collects it.
bool TouchesPlayer(short radius, double x, double y) {
    for (int i = 0; i < 3; ++i) {
        if (CirclesOverlap(PlayerCircleRadius[i], radius, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i), x, y)) {
            return true;
        }
    }
    return false;
}

void SpawnDashAuraAtPlayer() {
    SpawnEffect(PlayerX, PlayerY, 0, 0.0, 1.0, 2, EffectDashAura, 0);
}

// A level below 0 means the weapon is not owned, so the first pickup brings it from -1 to 0 and
// later ones raise it to at most 5. The energy is refilled even when the level no longer rises.
void GiveWeapon(short weapon) {
    SelectedWeapon = weapon;
    if (WeaponLevel[weapon] < 5) {
        ++WeaponLevel[weapon];
        if (weapon == WeaponDrill) WeaponLevel[weapon] = 0;   // the drill has one level
    }
    WeaponEnergy[weapon] = static_cast<short>(GetWeaponMaxEnergy(weapon));
}

void GiveLifeDrop(const Item& it, bool large) {
    if (PlayerHp < PlayerMaxHp) {
        PlayerHp = ApproachShort(PlayerHp, large ? 60 : 30, PlayerMaxHp);
        HudBlinkLevels[6] = 255;
    }
    for (int w = WeaponMachineGun; w <= WeaponDisrupter; ++w) {
        if (WeaponLevel[w] < 0) continue;
        const int max = GetWeaponMaxEnergy(w);
        if (WeaponEnergy[w] >= max) continue;
        const short before = WeaponEnergy[w];
        // Integer tenths or twentieths of the maximum: with a maximum of 200, a large drop gives
        // 20 and a small one 10.
        WeaponEnergy[w] = ApproachShort(WeaponEnergy[w], static_cast<short>(large ? max / 10 : max / 20),
                                        static_cast<short>(max));
        HudBlinkLevels[w - 2] = 255;
        // The weapon is usable again.
        if (before <= 0 && WeaponEnergy[w] > 0) HudFlashTimers[w - 2] = 192;
    }
    // Checked after the refill above, so a drop that just fills the held weapon also starts its
    // boost. A large drop sets 480 outright; a small one adds 240 towards that limit.
    const short w = CurrentWeapon;
    if (w >= 0 && w < WeaponCount &&
        (w == WeaponDrill || w == WeaponSub || WeaponEnergy[w] == GetWeaponMaxEnergy(w))) {
        WeaponBoostTimer[w] = large ? 480 : ApproachShort(WeaponBoostTimer[w], 240, 480);
    }
    SpawnEffect(it.x, it.y, 0, 0.0, 1.0, 2, EffectItemSparkle, 0);
}

// What a pickup gives; the message entry it shows.
short ApplyPickup(const Item& it) {
    short entry = it.kind >= 0 && it.kind < ItemKindCount ? ItemMessageEntry[it.kind] : -1;
    switch (it.kind) {
        case ItemFuelTank:
            // The aura marks the moment when rolling is owned and the fuel is full. The test must
            // come before the refill, or the tank would always look full; ItemRolling below covers
            // the opposite order of events.
            if (HasRolling == 1 && PlayerFuel < PlayerMaxFuel) SpawnDashAuraAtPlayer();
            if (PlayerMaxFuel < 180) PlayerMaxFuel = static_cast<short>(PlayerMaxFuel + 30);
            PlayerFuel = PlayerMaxFuel;
            break;
        case ItemSpeedUp:
            if (PlayerSpeedLevel < 5) ++PlayerSpeedLevel;
            break;
        case ItemLifeUp:
            if (PlayerMaxHp < 600) PlayerMaxHp = static_cast<short>(PlayerMaxHp + 60);
            PlayerHp = PlayerMaxHp;
            break;
        case ItemGlasses:
            if (HasGlasses2 == 1) entry = 14;
            HasGlasses = 1;
            break;
        case ItemWeaponDrill: GiveWeapon(WeaponDrill); break;
        case ItemWeaponMachineGun:
        case ItemWeaponShotgun:
        case ItemWeaponRocket:
        case ItemWeaponHoming:
        case ItemWeaponLightning:
        // Relies on these item kinds lying in the same order as the weapons, exactly 3 higher.
        case ItemWeaponDisrupter: GiveWeapon(static_cast<short>(it.kind - 3)); break;
        case ItemUpgradePoint: UpgradePoints = static_cast<short>(UpgradePoints + 1); break;
        case ItemUpgradePoints3: UpgradePoints = static_cast<short>(UpgradePoints + 3); break;
        case ItemUpgradePoints5: UpgradePoints = static_cast<short>(UpgradePoints + 5); break;
        case ItemKey:
            if (KeyCount < 3) ++KeyCount;
            // Uses the count after the increase: the first key keeps its table entry, the second
            // shows 20 and the third 21.
            if (KeyCount >= 2) entry = static_cast<short>(18 + KeyCount);
            break;
        case ItemAreaMap:
            if (CurrentArea >= 1 && CurrentArea <= AreaCount) AreaMapOwned[CurrentArea - 1] = 1;
            break;
        case ItemRolling:
            if (PlayerFuel == PlayerMaxFuel) SpawnDashAuraAtPlayer();
            HasRolling = 1;
            break;
        case ItemGlasses2:
            HasGlasses = 1;
            HasGlasses2 = 1;
            break;
        case ItemLifeDropSmall: GiveLifeDrop(it, false); break;
        case ItemLifeDropLarge: GiveLifeDrop(it, true); break;
        default: break;
    }
    return entry;
}

// Runs for expired items as well as collected ones. The owner is a borrowed pointer and is written
// through here, so it must still point at the pedestal when the shrink ends.
void FreeItem(Item& it) {
    it.scalePercent = 0;
    it.state = StateFree;
    // The pedestal learns that its item is gone.
    if (it.owner != nullptr) it.owner->phase = 1;
}

}  // namespace

// Returns the lowest free slot, or -1 when the pool is full. The slot is not reserved: the caller
// must set its state, or the next call returns the same one.
short FindFreeItemSlot() {
    for (short i = 0; i < ItemPoolSize; ++i) {
        if (ItemPool[i].state == StateFree) {
            if (ItemEndMark < i + 1) ItemEndMark = static_cast<short>(i + 1);
            return i;
        }
    }
    return -1;
}

// Returns false for an unknown kind or a full pool. A nonzero showMessage also makes the item wait
// in place without expiring or being pulled; the value 1 opens the message sign on pickup.
bool SpawnItem(short kind, double x, double y, Enemy* owner, unsigned char showMessage) {
    if (kind < 0 || kind >= ItemKindCount) return false;
    const short slot = FindFreeItemSlot();
    if (slot < 0) return false;
    Item& it = ItemPool[slot];
    it.x = x;
    it.y = y;
    it.baseY = y;
    it.age = 0;
    it.kind = kind;
    it.frame = 0;
    it.scalePercent = 100;
    it.magnetSpeed = 0;
    it.magnetAngle = 0;
    it.owner = owner;
    it.showMessage = showMessage;
    it.state = StateNew;
    return true;
}

// Each kill adds value times rate to a running total, and every 150 buys one drop. A value of 12
// at rate 30 adds 360: two drops, with 60 carried over to the next kill.
void RewardKill(int value, int spread, unsigned char bossFlag, double x, double y) {
    if (ScriptedInputMode != 0) return;
    const int rate = bossFlag == 1 ? 30 : (DropRate < 30 ? DropRate : 30);
    DropAccumulator += value * rate;
    bool dropped = false;
    while (DropAccumulator >= DropCost) {
        double ox = 0.0;
        double oy = 0.0;
        // Also guards the remainder below against division by zero.
        if (spread != 0) {
            const int distance = NextRandom() % spread;
            const int angle = NextRandom() % 1024;
            ox = CosineTable[angle] * distance;
            oy = SineTable[angle] * distance;
        }
        // A full pool keeps the surplus for a later kill.
        const short slot = FindFreeItemSlot();
        if (slot < 0) break;
        Item& it = ItemPool[slot];
        // The counter runs from 0 to 7, so seven small drops are followed by one large one.
        it.kind = DropCounter >= 7 ? ItemLifeDropLarge : ItemLifeDropSmall;
        it.x = x + ox;
        it.y = y + oy;
        it.baseY = it.y;
        it.frame = 0;
        it.age = 0;
        it.magnetAngle = 0;
        it.magnetSpeed = 0;
        it.owner = nullptr;
        it.showMessage = 0;
        it.state = StateNew;
        ++DropCounter;
        if (DropCounter > 7) DropCounter = 0;
        DropAccumulator -= DropCost;
        dropped = true;
    }
    if (bossFlag == 1) {
        // The rate is capped at 30 when used, so after a boss the first 16 dropping kills still
        // pay in full before the payout starts to fall. A kill lowers it by one at most, however
        // many drops it gave.
        DropRate = 45;
    } else if (bossFlag == 0 && dropped && DropRate > 0) {
        --DropRate;
    }
}

void UpdateItem(short slot) {
    if (slot < 0 || slot >= ItemPoolSize) return;
    Item& it = ItemPool[slot];
    it.age = (it.age + 1) % AgeWrap;
    if (it.state == StateNew) {
        it.state = StateActive;
        it.age = 0;
        it.pickupRadius = 15;
        it.halfWidth = 24;
        it.halfHeight = 24;
        it.phase = ItemPhaseWait;
        // Life drops grow from nothing, 10 percent per update starting with this one, and cannot
        // be collected until they reach full size.
        if (it.kind == ItemLifeDropSmall || it.kind == ItemLifeDropLarge) {
            it.scalePercent = 0;
            it.phase = ItemPhaseGrow;
        }
    }
    if (it.state != StateActive) return;
    // Swings 6.4 either side of baseY. Homing items are left out because this would overwrite
    // their own vertical movement.
    if (it.phase != ItemPhaseMagnet) it.y = it.baseY + 6.4 * SineTable[(it.age * 8) % 1024];
    switch (it.phase) {
        case ItemPhaseGrow:
            it.scalePercent += 10;
            if (it.scalePercent >= 100) {
                it.scalePercent = 100;
                it.phase = ItemPhaseWait;
            }
            break;
        case ItemPhaseWait:
            if (it.showMessage != 0) break;
            if (it.age >= ItemExpiryAge) {
                it.phase = ItemPhaseShrink;
            } else if (TouchesPlayer(64, it.x, it.y)) {
                it.phase = ItemPhaseMagnet;
            }
            break;
        case ItemPhaseMagnet:
            if (PlayerDeathTimer == 0) {
                it.magnetAngle = AngleBetween(it.x, it.y, PlayerX + PlayerCircleDx[2], GetPlayerCircleY(2));
                it.magnetSpeed = Approach(it.magnetSpeed, 0.4, 9.6);
            } else {
                // While the player is dying the item brakes along its last angle but stays in the
                // homing phase, so it resumes once the timer is back at 0. Homing items no longer
                // expire.
                it.magnetSpeed = Approach(it.magnetSpeed, 1.6, 0.0);
            }
            it.x += CosineTable[WrapAngleInt(it.magnetAngle)] * it.magnetSpeed;
            it.y += SineTable[WrapAngleInt(it.magnetAngle)] * it.magnetSpeed;
            break;
        case ItemPhaseShrink:
            it.scalePercent -= 10;
            if (it.scalePercent <= 0) {
                FreeItem(it);
                return;
            }
            break;
        default: break;
    }
    if (it.age % 6 == 0) {
        ++it.frame;
        if (it.frame > 3) it.frame = 0;
    }
    // A collected item stays active while it shrinks; leaving that phase out keeps it from being
    // collected again on the next update.
    if (PlayerDeathTimer != 0 || it.phase == ItemPhaseGrow || it.phase == ItemPhaseShrink) return;
    if (!TouchesPlayer(it.pickupRadius, it.x, it.y)) return;
    it.phase = ItemPhaseShrink;
    if (it.kind != ItemLifeDropSmall && it.kind != ItemLifeDropLarge) ++ItemsCollected;
    const short entry = ApplyPickup(it);
    RequestSoundEffect(SoundItem);
    // The message sign shows the item's text and removes itself.
    if (it.showMessage == 1 && entry >= 0) {
        CreateEnemy(MessageSignKind, static_cast<short>(ItemMessageBase + entry), 0.0, 0.0, 0, -1, -1, 0, 0);
    }
}

// Lowers the end mark to just past the last live slot: with slots 0 and 3 live and a mark of 6, it
// becomes 4. If a spawn raised the mark during the loop, the raised value is kept. An item freed
// in this pass still counts until the next one.
void UpdateItems() {
    const short startMark = ItemEndMark;
    short newMark = 0;
    for (short slot = 0; slot < ItemEndMark && slot < ItemPoolSize; ++slot) {
        if (ItemPool[slot].state <= StateFree) continue;
        newMark = static_cast<short>(slot + 1);
        UpdateItem(slot);
        DrawItem(slot);
    }
    if (ItemEndMark == startMark) ItemEndMark = newMark;
}

void ShiftItems() {
    if (WorldShifted != 1) return;
    for (int i = 0; i < ItemEndMark && i < ItemPoolSize; ++i) {
        if (ItemPool[i].state > StateFree) {
            ItemPool[i].x += WorldShiftX;
            ItemPool[i].y += WorldShiftY;
            // The resting height must move too, or the next bob would put the item back at its old
            // height.
            ItemPool[i].baseY += WorldShiftY;
        }
    }
}

// Drops all items at once without going through FreeItem, so owners are not told that their items
// are gone.
void ResetItemPool() {
    std::memset(ItemPool, 0, sizeof(ItemPool));
    ItemEndMark = 0;
}
