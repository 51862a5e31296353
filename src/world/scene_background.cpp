#include "world/scene_background.h"

// placeholder until the scene background exists
short StormLevel = 0;
short StormCloudScrollX = 0;
short LightningFlashLevel = 0;
short LightningFrame = 0;
