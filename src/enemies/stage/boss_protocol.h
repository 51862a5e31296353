// What every boss does on top of its own behaviour: it stays away once beaten,
// registers as the stage's boss (counter, music channel, gauge), feeds the
// gauge while it lives, and builds its end from the same few steps.
#pragma once

struct Enemy;
struct EnemyPart;

// First step of a boss's setup: with the boss's area event flag already set the
// boss is freed at once and true is returned; the setup must then stop.
bool FreeBeatenBoss(Enemy* boss, short areaEventFlag);

// Last step of the setup, after the parts: the boss counts for the gate and the
// stage exit, the fight's music channel plays and its starting hit points join
// the full gauge.
void RegisterBoss(Enemy* boss, short musicChannel);

// Entry n of the boss's list A (or B), or none past the list or in a slot that
// is not a part's.
EnemyPart* BossPart(const Enemy* boss, bool listB, short entry);

// Last step of every call: a boss still Active adds its hit points to the gauge.
void FeedBossGauge(const Enemy* boss);

// The first frame of the death: a large burst at the boss and the dying sound;
// the boss goes on in dying state 4 with its vertical speed and age at 0.
void StartBossDeath(Enemy* boss);

// The first frame of a falling boss's death: StartBossDeath, then the boss is
// airborne 4 px lower with no box below it, Enemy.timer 0 and its turn reset.
void StartBossFall(Enemy* boss);

// Which random draw of a landed boss's puff gives what.
enum class PuffDraws : unsigned char {
    OffsetsFirst,    // x offset, y offset, then rotation
    RotationFirst,   // rotation, y offset, then x offset
};

// One frame of a falling boss's state 4: the horizontal speed eases to 0 by
// slowDown, heavy gravity pulls it down; bursts every 8 frames while airborne;
// once landed Enemy.timer counts and a huge puff shows near the boss every 12.
void FallAndBurst(Enemy* boss, double slowDown, PuffDraws draws = PuffDraws::OffsetsFirst);

enum class BossRelease : unsigned char {
    Arena,   // the left camera limit eases back to the stage's
    Shake,   // a 64-frame screen shake
};

// The last frame of the death: a shock ring (in ringBand), the boss death sound,
// a huge burst with fragments and shrapnel at burstY, the release, the end of
// the boss music and the boss reward at rewardY. The boss is freed, or with
// fadeOut starts fading (state 5), which counts it out at once.
void EndBoss(Enemy* boss, short ringBand, double burstY, BossRelease release, double rewardY, bool fadeOut);

// First step of a falling boss's dying state: a boss that has fallen out below
// the stage (the bottom camera limit passed by its radius, its body off the
// view) would never land. It is freed, as the walkers that die over a pit
// are, and the fight ends with the release and the end of the boss music;
// nothing is shown or paid out there. True when it was freed.
bool FreeBossFallenOutOfStage(Enemy* boss, BossRelease release);

// State 5 of a fading boss: the blend amount falls by 8 a frame; Free at 0.
void FadeOutBoss(Enemy* boss);

// A boss attack interval shortened on the lower difficulties: N on INSANE and
// less below, N - 2 x ((3 - Difficulty) x (N / 3) / 3) with N the balance
// table's frames for n in column 2.
int ShortenedBossInterval(int frames);
