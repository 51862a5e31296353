#include "world/camera.h"

short FadeAlpha = 0;

void UpdateScreenShake() {
    // placeholder until the camera exists
}

void ResetCameraState() {
    FadeAlpha = 0;
}

// placeholder until the camera exists: the limits and parallax set by stage loading
double CameraLimitLeft = 0.0;
double CameraLimitRight = 0.0;
double CameraLimitTop = 0.0;
double CameraLimitBottom = 0.0;
double CameraLimitTargetLeft = 0.0;
double CameraLimitTargetRight = 0.0;
double CameraLimitTargetTop = 0.0;
double CameraLimitTargetBottom = 0.0;
double ParallaxDivisors[4] = {8.0, 4.0, 2.0, 1.0};
unsigned char RainActive = 0;
