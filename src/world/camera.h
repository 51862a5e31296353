// Camera, fades, world shift of wrapping maps and screen shake.
#pragma once

// Black fade over the view, 0-255.
extern short FadeAlpha;

// Offsets from world to view coordinates (view x = world x + CameraX).
extern double CameraX;
extern double CameraY;

// The world rectangle the view stays inside, and the targets the limits ease to.
extern double CameraLimitLeft;
extern double CameraLimitRight;
extern double CameraLimitTop;
extern double CameraLimitBottom;
extern double CameraLimitTargetLeft;
extern double CameraLimitTargetRight;
extern double CameraLimitTargetTop;
extern double CameraLimitTargetBottom;
// Set by whoever changes a target; cleared once the limits reach them.
extern unsigned char CameraLimitsChanged;
// 1 keeps the camera where it is.
extern unsigned char CameraLocked;
// Where the player appears in the view: at x 896 - lead x and y 448 - lead y.
extern int CameraLeadX;
extern int CameraLeadY;

// Direction of the exit the player walks out through, -1 none.
extern short ExitWalkDirection;

// Wrapping maps: 1 once the view first lay inside the wrap region.
extern unsigned char WrapActive;
// The shift of the current frame and whether one happened.
extern double WorldShiftX;
extern double WorldShiftY;
extern unsigned char WorldShifted;

// Divisors of the three background layers and of the rain overlay.
extern double ParallaxDivisors[4];
// Offsets of the three background layers; entry 4 of the x offsets is the rain overlay's.
extern double ParallaxOffsetX[5];
extern double ParallaxOffsetY[3];
extern double RainOffsetY;
extern unsigned char RainActive;

// Screen shake: started by writing ShakeActive 1, ShakeCounter 0 and ShakeDuration.
extern int ShakeActive;
extern int ShakeCounter;
extern int ShakeDuration;
extern int ShakeAmplitude;
extern int ShakeOffsetX;
extern int ShakeOffsetY;
// Starts a screen shake of the given number of frames.
void StartScreenShake(int duration);

// The last step of every game frame: fade, exits, limits, world shift, stage
// script, follow, parallax and map spawning.
void UpdateCamera();
// Wrapping maps: shifts the world by one loop when the view (its world
// position viewLeft, viewTop) leaves the wrap region, setting WorldShifted;
// the view position moves with the world.
void WrapWorld(double* viewLeft, double* viewTop);
// The camera values that put the player at its lead within the limits.
double GetCameraTargetX();
double GetCameraTargetY();
// Moves the parallax and rain offsets by the camera's movement since the given values.
void ScrollParallax(double oldCameraX, double oldCameraY);
// Once per unpaused frame, before the game frame.
void UpdateScreenShake();

// The view coordinate of a world coordinate, with the camera and the shake,
// truncated toward zero: where every object and the player are drawn.
int ScreenX(double x);
int ScreenY(double y);

void ResetCameraState();
