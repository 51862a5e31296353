// Behaviour routines of the common part kinds.
#pragma once

// Called with one part, these routines act on its state: a new part is set up, an active one
// follows its owner.
struct EnemyPart;

void PartCommonStrikeBox(EnemyPart* part);
void PartCommonFollower(EnemyPart* part);
// A frame below 9 makes it a plain follower; from 9 up, a glow that fades in while the owner's
// contactDamage is nonzero.
void PartCommonDashTrooper(EnemyPart* part);
void PartCommonBatteryGun(EnemyPart* part);
void PartCommonFlyerGun(EnemyPart* part);
void PartCommonPopupTurretGun(EnemyPart* part);
void PartCommonMissileWalker(EnemyPart* part);
void PartCommonBeamWalker(EnemyPart* part);
void PartCommonSavePoint(EnemyPart* part);
void PartCommonJetFlame(EnemyPart* part);
void PartCommonDashEffect(EnemyPart* part);
