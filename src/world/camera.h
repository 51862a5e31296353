// Camera, fades and screen shake.
#pragma once

// Black fade over the view, 0-255.
extern short FadeAlpha;

void UpdateScreenShake();

void ResetCameraState();

// The world rectangle the view stays inside, and the targets the limits ease to.
extern double CameraLimitLeft;
extern double CameraLimitRight;
extern double CameraLimitTop;
extern double CameraLimitBottom;
extern double CameraLimitTargetLeft;
extern double CameraLimitTargetRight;
extern double CameraLimitTargetTop;
extern double CameraLimitTargetBottom;
// Divisors of the three background layers and of the rain overlay.
extern double ParallaxDivisors[4];
extern unsigned char RainActive;
