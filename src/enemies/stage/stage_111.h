// Behaviour routines of stage 111: its enemies, parts, bullets and missiles.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

void EnemyStage111Boss(Enemy* enemy);
void PartStage111BossLeg(EnemyPart* part);
void PartStage111BossMortar(EnemyPart* part);
void PartStage111BossGun(EnemyPart* part);
void PartStage111BossSaw(EnemyPart* part);
void PartStage111BossMissileBay(EnemyPart* part);
void BulletStage111Grenade(EnemyBullet* bullet);
void BulletStage111TimeBomb(EnemyBullet* bullet);
void MissileStage111Drone(Missile* missile);

// Shared with the stage 115 boss. The buzz saw: its setup, and one frame of an
// Active saw, spinning up and hurting on contact while its phase is 1 (the
// looping saw sound started unless it plays; with askSoundList only when the
// sound list also reports it silent), spinning down otherwise until it is back
// at scale 60 and its phase reads 0.
void StartBossBuzzSaw(EnemyPart* saw);
void RunBossBuzzSaw(EnemyPart* saw, Enemy* owner, bool askSoundList);
void StopBossSawLoop();
// A drone's pictures: unfolding to frame 3 on even frames, then spinning 48 a
// frame in its side's sense.
void UnfoldAndSpinDrone(Missile* drone, int side);
