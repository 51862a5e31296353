#include "world/object_creation.h"

Enemy* CreateEnemy(int code, short param, double x, double y, int angle, int mapColumn, int mapRow,
                   unsigned char fromMap, short startOffset) {
    // placeholder until object creation exists
    return nullptr;
}
