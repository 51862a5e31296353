// What the popup turrets of every area share beyond their routines.
#pragma once

struct Enemy;

// A popup turret's two positions by the way it faces out of its wall (angles
// 0, 256, 512 and 768): it moves `out` px along its angle to its out position
// (Enemy.work0, Enemy.work1), and its retracted position (Enemy.work2,
// Enemy.work3) lies `back` px behind that.
void SetPopupTurretPositions(Enemy* turret, double out, double back);
