/*
 * Takes hit points from the player and sets off what follows. DamagePlayer filters the hit, starts
 * a push and a shake, then LoseHitPoints subtracts, drains the held weapon, and either grants
 * invulnerability or calls KillPlayer. UpdatePlayerHeat goes straight to LoseHitPoints, so
 * overheating passes by the invulnerability check and starts no push. DamagePlayer raises
 * PlayerKnockedBack before it calls KnockBackPlayer, and that order selects the weak push instead
 * of the jet rebound.
 */
#include "world/player_damage.h"

#include "platform/platform.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

constexpr int SoundJetLoop = 4;
constexpr int SoundDamage = 8;
constexpr int SoundDeath = 9;
constexpr double WeakPushSpeed = double(4.8f);
constexpr double ReboundSpeed = double(8.4f);

// The weapon in hand loses its boost and, when it uses energy, the damage.
void DrainWeaponInHand(int damage) {
    if (!IsWeaponNumber(CurrentWeapon)) return;
    const int w = CurrentWeapon;
    WeaponBoostTimer[w] = 0;
    if (WeaponLevel[w] >= 0 && WeaponMaxEnergyTable[w] > 0) {
        const int energy = WeaponEnergy[w] - damage;
        // An emptied weapon drops to minus its half-energy entry, not to the plain difference: 10
        // energy less 12 damage is not stored as -2.
        WeaponEnergy[w] = static_cast<short>(energy <= 0 ? -WeaponHalfEnergyTable[w] : energy);
    }
}

void LoseHitPoints(int damage) {
    PlayerHp = static_cast<short>(PlayerHp - damage);
    DrainWeaponInHand(damage);
    if (PlayerHp > 0) {
        PlayerInvulnerableTimer = PlayerInvulnerableFrames;
    } else {
        KillPlayer();
    }
    PlayerJetFlameFrame = -1;
}

}  // namespace

void DamagePlayer(unsigned char silent, int damage, unsigned char forced) {
    if (PlayerDeathTimer > 0) return;
    if (PlayerInvulnerableTimer > 0 && !forced) return;
    if (damage < 2) return;
    PlayerKnockedBack = 1;
    if (!silent) {
        // A push already running is kept. 768 is straight up, so the facing decides the side: 576
        // when facing right, 960 when facing left.
        if (PlayerKnockbackSpeed <= 0) KnockBackPlayer(768, 1, 0);
        RequestSoundEffect(SoundDamage);
        ShakeActive = 1;
        ShakeCounter = 0;
        ShakeDuration = 16;
    }
    LoseHitPoints(damage);
}

void KnockBackPlayer(short direction, unsigned char forced, unsigned char steep) {
    if (PlayerDeathTimer > 2) return;
    const int a = WrapAngleInt(direction);
    const bool vertical = a == 256 || a == 768;
    const bool rightHalf = a < 256 || a > 767;
    const bool facingRight = PlayerFacing == 2 || PlayerFacing == 3;
    short angle;
    if (PlayerDeathTimer == 1 || PlayerDeathTimer == 2) {
        angle = vertical ? (facingRight ? 640 : 896) : (rightHalf ? 896 : 640);
    } else if (steep) {
        angle = vertical ? (facingRight ? 704 : 832) : (rightHalf ? 832 : 704);
    } else if (PlayerJetActive == 1 && !forced) {
        angle = static_cast<short>(a);
    } else {
        if (!forced && PlayerKnockbackSpeed > 0 && PlayerKnockbackSpeed < WeakPushSpeed) return;
        angle = vertical ? (facingRight ? 576 : 960) : (rightHalf ? 960 : 576);
    }
    // A jet that strikes something without damage bounces back against the aim at 8.4, replacing
    // the angle picked above.
    if (PlayerJetActive == 1 && PlayerKnockedBack == 0) {
        PlayerKnockbackSpeed = ReboundSpeed;
        PlayerKnockbackVelocityY = 0.0;
        angle = WrapAngleInt(static_cast<short>(PlayerAimAngle + 512));
    } else {
        PlayerKnockbackSpeed = WeakPushSpeed;
        PlayerKnockbackVelocityY = WeakPushSpeed * SineTable[WrapAngleInt(angle)];
        PlayerVelocityX = PlayerVelocityY = 0.0;
    }
    if (PlayerAirState == 0) PlayerAirState = 1;
    PlayerKnockbackAngle = angle;
}

void KillPlayer() {
    if (SoundVolume > 0) {
        const int jet = SoundEffectHandles[SoundJetLoop];
        if (jet != 0 && IsSoundPlaying(jet) == 1) StopSoundHandle(jet);
        RequestSoundEffect(SoundDeath);
    }
    PlayerDeathTimer = 1;
    PlayerAnimCounter = 0;
    PlayerAirState = 3;
    // The values 1 and 2 collapse to the plain sides 0 and 3.
    PlayerFacing = PlayerFacing <= 1 ? 0 : 3;
    StageExitFlag = 0;
    if (StageTransitionCounter < StageExitBlackStart) StageTransitionCounter = 0;
    PlayerBoxBottom = 0;
    PlayerBoxTop = 0;
}

void UpdatePlayerHeat() {
    if (PlayerHeat >= 255) {
        PlayerHeat = 255;
        if (PlayerDeathTimer <= 0 && PlayerMaxHp > 1) {
            PlayerKnockedBack = 1;
            // The full maximum is taken, so the hit kills. The timer check above keeps a dying
            // player from restarting the death. Heat that reaches 255 below acts on the next call.
            LoseHitPoints(PlayerMaxHp);
        }
    }
    if (ScriptedInputMode == 0 && FrameCounter >= 0x0FFFFD7F) {
        if (PlayerHeat < 255) ++PlayerHeat;
    } else if (PlayerHeat > 0) {
        --PlayerHeat;
    }
}
