/*
 * Runs the weapon in hand once a frame, with FireWeapon as the entry. It counts the cooldown,
 * falls back to the sub weapon when energy is gone, lets SwitchWeapon carry CurrentWeapon over to
 * SelectedWeapon, places the barrel tip, and only then turns a shoot press into shots. Drill and
 * lightning have a second rhythm: their timers stay at 128 while in use and drain from 30 once let
 * go, and other weapons wait for them. The steps share the globals below, so their order within
 * the frame matters.
 */
#include "world/weapons.h"

#include "platform/platform.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/player_shots.h"
#include "world/point_sweeps.h"

short SelectedWeapon = WeaponSub;
double WeaponSwitchProgress = 0.0;
short FireCooldown = 0;
short FireRequestTimer = 0;
short WeaponOutBannerTimer = 0;
double WeaponRecoil = 0.0;
short WeaponBarrelLength = 32;
short WeaponBarrelSide = 6;
short DrillReach = 0;
short DrillSide = 0;
short LightningReach = 0;
short LightningSide = 0;
short DrillTimer = 0;
short LightningTimer = 0;
short DrillAimAngle = 0;
short LightningAimAngle = 0;
unsigned char MuzzleClear = 1;

const int WeaponMaxEnergyTable[WeaponKindCount] = {0, 0, 280, 220, 180, 140, 120, 100};
// Half of each maximum above, so the two rows change together.
const int WeaponHalfEnergyTable[WeaponKindCount] = {0, 0, 140, 110, 90, 70, 60, 50};

const short FireIntervalTable[WeaponKindCount][EffectiveLevelCount] = {
    {4, 4, 4, 4, 4, 4, 4},
    {18, 12, 12, 12, 12, 12, 12},
    {6, 6, 5, 5, 4, 4, 3},
    {21, 21, 21, 21, 21, 21, 21},
    {27, 26, 25, 24, 23, 22, 21},
    {9, 9, 8, 8, 7, 7, 6},
    {10, 9, 8, 7, 6, 5, 4},
    {38, 36, 34, 32, 30, 28, 26},
};

const short BarrelLengthTable[WeaponKindCount] = {24, 30, 36, 29, 32, 27, 40, 34};

// Offsets from the aim, 1024 to a turn, evenly spread to both sides. A row uses its first 5 +
// level entries: five pellets from -60 to 60 (about 21 degrees each way) at level 0, eleven at
// level 6, which fills the row.
const short ShotgunPelletOffsets[EffectiveLevelCount][11] = {
    {-60, -30, 0, 30, 60},
    {-60, -36, -12, 12, 36, 60},
    {-63, -42, -21, 0, 21, 42, 63},
    {-63, -45, -27, -9, 9, 27, 45, 63},
    {-68, -51, -34, -17, 0, 17, 34, 51, 68},
    {-72, -56, -40, -24, -8, 8, 24, 40, 56, 72},
    {-75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75},
};

namespace {

constexpr int ActionShoot = 4;
constexpr int SoundWeaponChange = 6;
constexpr int SoundDrillLoop = 10;
constexpr int SoundLightningLoop = 17;
// 128 is a mark, not a count: the timer stands still there. Let go, it is cut to 30 and loses 2 a
// frame, so drill and beam linger for 15 frames.
constexpr short HeldTimer = 128;
constexpr short LingerCap = 30;
constexpr short RequestFrames = 12;
constexpr short BannerFrames = 192;
constexpr int ShotgunBlockSize = 11;

const int ShotKindOfWeapon[WeaponKindCount] = {ShotDrill,  ShotSub,    ShotMachineGun, ShotShotgunPellet,
                                               ShotRocket, ShotHoming, ShotLightning,  ShotDisrupter};

bool UsesNoEnergy(int w) {
    return w == WeaponDrill || w == WeaponSub;
}

bool IsOut(int w) {
    return !UsesNoEnergy(w) && WeaponEnergy[w] <= 0;
}

// For drill and sub weapon a level below 0 rules them out; the others are judged by energy alone,
// so an empty one is passed over.
bool CanBeSelected(int w) {
    if (UsesNoEnergy(w)) return WeaponLevel[w] >= 0;
    return WeaponEnergy[w] >= 1;
}

int FirstFreeFiredSlot() {
    for (int slot = FiredShotFirst; slot <= FiredShotLast; ++slot) {
        if (PlayerShots[slot].state == 0) return slot;
    }
    return -1;
}

bool SlotsFree(int first, int count) {
    for (int slot = first; slot < first + count; ++slot) {
        if (slot > FiredShotLast || PlayerShots[slot].state != 0) return false;
    }
    return true;
}

void StopLoopIfPlaying(int sound) {
    const int handle = SoundEffectHandles[sound];
    if (handle != 0 && IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
}

void CapBoth() {
    CapDrillTimer();
    CapLightningTimer();
}

// A weapon in hand that no table knows (a damaged save) becomes the sub weapon.
void RepairWeaponChoice() {
    if (!IsWeaponNumber(CurrentWeapon)) CurrentWeapon = WeaponSub;
    if (!IsWeaponNumber(SelectedWeapon)) SelectedWeapon = CurrentWeapon;
}

// Fires the weapon in hand at the tip; false when nothing could leave.
bool FireShots(int w, short level, double tx, double ty) {
    const int kind = ShotKindOfWeapon[w];
    switch (w) {
        case WeaponDrill:
            // The drill has a slot of its own and cannot start again until both the old shot and
            // the timer are gone. FireWeapon starts this timer, whereas lightning sets its own
            // below.
            if (PlayerShots[DrillShotSlot].state != 0 || DrillTimer != 0) return false;
            FireShotFromMuzzle(DrillShotSlot, 0, kind, level, tx, ty);
            return true;
        case WeaponShotgun: {
            // Blocks start at 1, 12, 23 and so on. All 11 slots must be free even though level 0
            // fills only 5, so a volley is not cut short for want of slots.
            for (int first = 1; first + ShotgunBlockSize - 1 <= FiredShotLast; first += ShotgunBlockSize) {
                if (!SlotsFree(first, ShotgunBlockSize)) continue;
                const int pellets = 5 + level;
                for (int i = 0; i < pellets; ++i) {
                    FireShotFromMuzzle(first + i, ShotgunPelletOffsets[level][i], kind, level, tx, ty);
                }
                return true;
            }
            return false;
        }
        case WeaponLightning: {
            if (LightningTimer != 0) return false;
            const int slot = FirstFreeFiredSlot();
            if (slot < 0) return false;
            FireShotFromMuzzle(slot, 0, kind, level, tx, ty);
            LightningTimer = HeldTimer;
            LightningAimAngle = PlayerAimAngle;
            return true;
        }
        case WeaponDisrupter:
            // Pairs start at 1, 11 and on to 91, ten at most, one shot turned by -1 and one by 1.
            for (int k = 1; k <= 91; k += 10) {
                if (!SlotsFree(k, 2)) continue;
                FireShotFromMuzzle(k, -1, kind, level, tx, ty);
                FireShotFromMuzzle(k + 1, 1, kind, level, tx, ty);
                return true;
            }
            return false;
        default: {
            const int slot = FirstFreeFiredSlot();
            if (slot < 0) return false;
            FireShotFromMuzzle(slot, 0, kind, level, tx, ty);
            return true;
        }
    }
}

}  // namespace

bool IsWeaponNumber(int weapon) {
    return weapon >= 0 && weapon < WeaponKindCount;
}

int GetEffectiveWeaponLevel(int weapon) {
    if (!IsWeaponNumber(weapon)) return 0;
    // A running boost is worth one level, and the clamp keeps the table columns valid: level 6
    // boosted stays 6, and -1 without a boost becomes 0.
    int level = WeaponLevel[weapon] + (WeaponBoostTimer[weapon] > 0 ? 1 : 0);
    if (level < 0) level = 0;
    if (level >= EffectiveLevelCount) level = EffectiveLevelCount - 1;
    return level;
}

int GetFireInterval(int weapon) {
    if (!IsWeaponNumber(weapon)) return 64;
    return FireIntervalTable[weapon][GetEffectiveWeaponLevel(weapon)];
}

int GetWeaponMaxEnergy(int weapon) {
    if (!IsWeaponNumber(weapon) || WeaponLevel[weapon] < 0) return -1;
    return WeaponMaxEnergyTable[weapon];
}

void InitWeaponState(short aim) {
    SelectedWeapon = IsWeaponNumber(CurrentWeapon) ? CurrentWeapon : static_cast<short>(WeaponSub);
    FireCooldown = 0;
    FireRequestTimer = 0;
    WeaponSwitchProgress = 0.0;
    WeaponRecoil = 0.0;
    WeaponOutBannerTimer = 0;
    WeaponBarrelLength = 32;
    WeaponBarrelSide = 6;
    DrillReach = DrillSide = 0;
    LightningReach = LightningSide = 0;
    DrillTimer = LightningTimer = 0;
    DrillAimAngle = LightningAimAngle = aim;
    MuzzleClear = 1;
}

void ResetWeaponState() {
    InitWeaponState(0);
    SelectedWeapon = WeaponSub;
}

void CapDrillTimer() {
    if (DrillTimer > LingerCap) DrillTimer = LingerCap;
}

void CapLightningTimer() {
    if (LightningTimer > LingerCap) LightningTimer = LingerCap;
}

void SetWeaponBarrel() {
    WeaponBarrelSide = 0;
    if (!IsWeaponNumber(CurrentWeapon)) return;
    WeaponBarrelLength = BarrelLengthTable[CurrentWeapon];
    if (CurrentWeapon == WeaponDrill) {
        DrillReach = 32;
        DrillSide = 0;
    } else if (CurrentWeapon == WeaponLightning) {
        LightningReach = 40;
        LightningSide = 0;
    }
}

void SwitchWeapon() {
    RepairWeaponChoice();
    // A count of 1 is the first frame of a press, so holding the button steps once; with both
    // pressed, previous wins.
    const bool previous = PadCounterOf(PadSlotOfAction[PadActionPreviousWeapon]) == 1;
    const bool next = PadCounterOf(PadSlotOfAction[PadActionNextWeapon]) == 1;
    if (previous || next) {
        const int step = previous ? -1 : 1;
        int w = SelectedWeapon;
        for (int tries = 0; tries < WeaponKindCount; ++tries) {
            // Adding the count keeps the remainder from going negative: back from 0 gives (0 - 1 +
            // 8) % 8 = 7. Eight tries end at the start, so with nothing selectable the choice
            // stays.
            w = (w + step + WeaponKindCount) % WeaponKindCount;
            if (CanBeSelected(w)) {
                SelectedWeapon = static_cast<short>(w);
                break;
            }
        }
    }
    if (SelectedWeapon == CurrentWeapon && WeaponSwitchProgress == 0.0) return;
    FireRequestTimer = 0;
    if (SelectedWeapon != CurrentWeapon) {
        // Lowering takes 16 frames (2 of 32 each) and raising 16 more, with CurrentWeapon
        // exchanged at the turning point. Choosing the old weapon again before that runs the
        // progress back.
        WeaponSwitchProgress = Approach(WeaponSwitchProgress, 2.0, 32.0);
        if (WeaponSwitchProgress >= 32.0) {
            CurrentWeapon = SelectedWeapon;
            RequestSoundEffect(SoundWeaponChange);
        }
    } else {
        WeaponSwitchProgress = Approach(WeaponSwitchProgress, 2.0, 0.0);
        if (WeaponSwitchProgress <= 0.0) {
            const int interval = GetFireInterval(CurrentWeapon);
            // Raised, never shortened, so a weapon just brought up first waits out its own
            // interval.
            if (FireCooldown < interval) FireCooldown = static_cast<short>(interval);
        }
    }
}

void FireShotFromMuzzle(int slot, short offset, int kind, short level, double x, double y) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return;
    SpawnPlayerShot(slot, WrapAngleInt(static_cast<short>(PlayerAimAngle + offset)), kind, level, x, y, 0, 0.0);
    PlayerShots[slot].aimOffset = offset;
    PlayerShots[slot].muzzleClear = MuzzleClear;
}

void FireWeapon() {
    RepairWeaponChoice();
    // Taken before SwitchWeapon, so it is still the old weapon in the frame of the exchange.
    // Nothing is fired with it then, because the switch clears the request and its progress is not
    // 0.
    const int w = CurrentWeapon;
    // Cooldown and the out-of-energy check.
    bool energyCheck = false;
    // While beam or drill is out the cooldown stands still; only the beam still watches its
    // energy.
    if (w == WeaponLightning && LightningTimer > 0) {
        energyCheck = true;
    } else if (w == WeaponDrill && DrillTimer > 0) {
        energyCheck = false;
    } else {
        if (FireCooldown > 0) --FireCooldown;
        energyCheck = !UsesNoEnergy(w);
    }
    if (energyCheck && WeaponEnergy[w] <= 0) {
        // The banner packs weapon and time: weapon 3 gives 3192. It starts only if the sub weapon
        // is not chosen already, so it is not restarted each frame while the switch runs.
        if (SelectedWeapon != WeaponSub) WeaponOutBannerTimer = static_cast<short>(w * 1000 + BannerFrames);
        SelectedWeapon = WeaponSub;
    }
    // Weapon switching, the barrel and the loops of weapons no longer held.
    SwitchWeapon();
    SetWeaponBarrel();
    MuzzleClear = 1;
    // An active beam or drill sets the barrel by its own angle instead of the player's aim, the
    // beam first.
    const short direction = LightningTimer > 0 ? LightningAimAngle : (DrillTimer > 0 ? DrillAimAngle : PlayerAimAngle);
    if (SoundVolume > 0) {
        if (LightningTimer == 0) StopLoopIfPlaying(SoundLightningLoop);
        if (DrillTimer == 0) StopLoopIfPlaying(SoundDrillLoop);
    }
    // The barrel tip, and whether a wall covers it.
    const short side = PlayerArmFacing >= 2 ? WeaponBarrelSide : static_cast<short>(-WeaponBarrelSide);
    const double tx = RotatedOffsetX(PlayerMuzzleX, WeaponBarrelLength, side, direction);
    const double ty = RotatedOffsetY(PlayerMuzzleY, WeaponBarrelLength, side, direction);
    double px = PlayerMuzzleX, py = PlayerMuzzleY;
    // Sweeps a copy of the muzzle point to the tip; the result has to stand before FireShots,
    // which stamps it on each shot.
    if (SweepPoint(&px, 0, 0, 0, 0, 0, tx, ty, 16, &py, nullptr) == SweepBlocked) MuzzleClear = 0;
    // Lingering drill and beam, recoil, the pending request.
    if (w != WeaponLightning) CapLightningTimer();
    if (w != WeaponDrill) CapDrillTimer();
    if (LightningTimer < HeldTimer) LightningTimer = ApproachShort(LightningTimer, 2, 0);
    if (DrillTimer < HeldTimer) DrillTimer = ApproachShort(DrillTimer, 2, 0);
    if (WeaponRecoil > 0) WeaponRecoil -= 0.5;
    if (FireRequestTimer > 0) --FireRequestTimer;
    // A dying, faded-out or knocked-back player does not fire.
    if (PlayerDeathTimer != 0 || FadeAlpha >= 128 || PlayerKnockedBack == 1) {
        CapBoth();
        FireRequestTimer = 0;
        return;
    }
    // A shoot press becomes a request that lasts a few frames; the dash cancels it.
    if (ShootReleasedFlag == 1 && GetActionCounter(ActionShoot) > 0 && WeaponSwitchProgress == 0.0) {
        // A press up to 11 frames early still fires when the cooldown ends.
        FireRequestTimer = RequestFrames;
    }
    if (IsDashAlive()) FireRequestTimer = 0;
    if (FireRequestTimer == 0) {
        if (w == WeaponLightning) CapLightningTimer();
        if (w == WeaponDrill) CapDrillTimer();
        return;
    }
    // Fire.
    if (FireCooldown > 0) return;
    if (LightningTimer > 0 && w != WeaponLightning) return;
    if (DrillTimer > 0 && w != WeaponDrill) return;
    if (IsOut(w)) return;
    const short level = static_cast<short>(GetEffectiveWeaponLevel(w));
    // When no slot is free the request and cooldown stay as they are, so the shot can be tried
    // again next frame.
    if (!FireShots(w, level, tx, ty)) return;
    if (w == WeaponDrill) {
        // These 4 frames start to count only once DrillTimer has run out, as the cooldown rests
        // until then.
        FireCooldown = 4;
        DrillTimer = HeldTimer;
        DrillAimAngle = PlayerAimAngle;
    } else {
        FireCooldown = static_cast<short>(GetFireInterval(w));
        WeaponRecoil = 4.0;
    }
}
