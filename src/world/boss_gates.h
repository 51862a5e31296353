// The boss gates that open once a stage's boss is gone.
#pragma once

struct Enemy;

// The gate enemy of a stage; the area event flag keeps the boss away afterwards.
void UpdateBossGate(Enemy* gate, short areaEventFlag);
