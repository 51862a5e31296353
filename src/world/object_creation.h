// Creating objects in the pools.
#pragma once

struct Enemy;

// A new enemy of the kind code (kind + 64 x band), or none.
Enemy* CreateEnemy(int code, short param, double x, double y, int angle, int mapColumn, int mapRow,
                   unsigned char fromMap, short startOffset);
