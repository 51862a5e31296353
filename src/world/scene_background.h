// The scene background: sky, parallax layers and the storm over them.
#pragma once

// Storm state, 0 after every stage load; changed during play by the rain-storm object.
extern short StormLevel;
extern short StormCloudScrollX;
extern short LightningFlashLevel;
extern short LightningFrame;
