// Behaviour routines of the common enemy kinds.
#pragma once

// Declares one routine per common enemy, each given a single record and acting on the state stored
// in it; only pointers pass through here, so the forward declaration is enough and no include is
// needed.
struct Enemy;

void EnemyCommonMeleeTrooper(Enemy* enemy);
void EnemyCommonRifleTrooper(Enemy* enemy);
void EnemyCommonLightTrooper(Enemy* enemy);
void EnemyCommonDashTrooper(Enemy* enemy);
void EnemyCommonDiveBomber(Enemy* enemy);
void EnemyCommonHopBomb(Enemy* enemy);
void EnemyCommonMortarBattery(Enemy* enemy);
void EnemyCommonGunFlyer(Enemy* enemy);
void EnemyCommonGrenadeTrooper(Enemy* enemy);
void EnemyCommonPopupTurret(Enemy* enemy);
void EnemyCommonMissileWalker(Enemy* enemy);
void EnemyCommonBeamWalker(Enemy* enemy);
void EnemyCommonMapFixture(Enemy* enemy);
void EnemyCommonBreakableBlock(Enemy* enemy);
void EnemyCommonMovingPlatform(Enemy* enemy);
void EnemyCommonMessageSign(Enemy* enemy);
