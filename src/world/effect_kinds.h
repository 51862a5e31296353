// The routines of the effect kinds: each sets its effect up at the first call
// and moves, animates and ends it after that.
#pragma once

// The table of routines by kind (EffectKindTable) is declared with the pool.
void EffectCommonExplosionHuge(int slot);
void EffectCommonExplosionLarge(int slot);
void EffectCommonExplosionMedium(int slot);
void EffectCommonExplosionSmall(int slot);
void EffectCommonShockRing(int slot);
void EffectCommonDebrisLarge(int slot);
void EffectCommonDebrisSmall(int slot);
void EffectCommonShellCasing(int slot);
void EffectCommonDashEnd(int slot);
void EffectCommonBlastCloudLarge(int slot);
void EffectCommonBlastCloudMedium(int slot);
void EffectCommonBlastCloudSmall(int slot);
void EffectCommonFragmentLarge(int slot);
void EffectCommonFragmentMedium(int slot);
void EffectCommonFragmentSmall(int slot);
void EffectCommonAfterimage(int slot);
void EffectCommonDashFlash(int slot);
void EffectCommonDashAura(int slot);
void EffectCommonPuffLarge(int slot);
void EffectCommonPuffSmall(int slot);
void EffectCommonSecondJump(int slot);
void EffectCommonCrumbleDebris(int slot);
void EffectCommonItemSparkle(int slot);
void EffectCommonHomingTrail(int slot);
void EffectCommonBigHit(int slot);
void EffectCommonGuardHit(int slot);
void EffectCommonHit(int slot);
void SelectEffectKind30ByArea(int slot);
void SelectEffectKind31ByArea(int slot);
void SelectEffectKind32ByArea(int slot);
void SelectEffectKind33ByArea(int slot);
void SelectEffectKind34ByStage(int slot);
void SelectEffectKind35ByStage(int slot);
void EffectArea3FallingBurst(int slot);
void EffectArea5BurstLarge(int slot);
void EffectArea5BurstMedium(int slot);
void EffectArea5BurstSmall(int slot);
void EffectArea3WaterSplash(int slot);
void EffectArea5Splash(int slot);
void EffectStage1BloodDrop(int slot);
void EffectStage412Burst(int slot);
void EffectStage523Burst(int slot);
