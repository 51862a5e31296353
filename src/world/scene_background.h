// The scene background: sky with the storm, rainbow and flash, the three
// parallax layers, the back and front map chip layers, the rain overlay and
// the liquid surface.
#pragma once

// Storm state, 0 after every stage load; changed during play by the rain-storm object.
extern short StormLevel;
extern short StormCloudScrollX;
extern short LightningFlashLevel;
extern short LightningFrame;

// A picture on four world corners (top-left, top-right, bottom-right, bottom-left).
void DrawQuadInView(int image, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4);
void DrawSky();
// Layer 0 (farthest) to 2.
void DrawBackgroundLayer(int layer);
// 0 the back chip layer, 1 the front chip layer.
void DrawMapLayer(int layer);
void DrawRain();
void DrawLava();

void ResetSceneBackgroundState();
