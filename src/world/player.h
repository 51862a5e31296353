// The player character: one set of globals, its reset at a stage start, the
// per-frame update (walking, jumping, crouching, turning, the jet pack and the
// dash, knock-back motion, collision, hazards, the walk-out at an exit and the
// animation pose), the fuel recharge and the three hit circles.
#pragma once

// 0 alive; 1 at death, then +1 per frame.
extern short PlayerDeathTimer;
// Frames of the pose animation.
extern int PlayerAnimCounter;
// 1 once the shoot button was released after a message window closed with it.
extern unsigned char ShootReleasedFlag;

// Everything to its program-start value.
void ResetPlayerState();

// 0 left, 1 and 2 turning, 3 right.
extern short PlayerFacing;
// The three hit circles (0 legs, 1 body, 2 head), set at a new game.
extern short PlayerCircleRadius[3];
extern short PlayerCircleDx[3];
extern short PlayerCircleDy[3];
extern short PlayerDrawRadius;
// The three hit circles (legs, body, head) and the draw radius of a new player.
void SetPlayerBodyCircles();

// Position of the player's centre in world pixels.
extern double PlayerX;
extern double PlayerY;
extern double PlayerPrevX;
extern double PlayerPrevY;
extern double PlayerVelocityX;
extern double PlayerVelocityY;
extern double PlayerSlopeCos;
extern short PlayerGroundAngle;
// Collision box: half width, extent above and below the centre.
extern short PlayerBoxHalfWidth;
extern short PlayerBoxTop;
extern short PlayerBoxBottom;
// 0 on the ground, 1 rising, 3 falling or jetting.
extern short PlayerAirState;
extern unsigned char PlayerJetActive;
// Enemy slot of the solid enemy stood on, -1 none.
extern short PlayerPlatformSlot;
// -4 standing .. 16 fully down.
extern short PlayerCrouch;
extern short PlayerInvulnerableTimer;
extern short PlayerAimAngle;
extern short PlayerAimFloorLimit;
extern short PlayerAimCeilingLimit;
extern short PlayerAimLimitTimer;
extern short JetAimDeflection;
extern double JetTargetVelocityX;
extern double JetTargetVelocityY;
extern short JetRefusedTimer;
extern short PlayerTurnCounter;
extern short PlayerPose;
extern short PlayerBodyAngle;
extern short PlayerJetFlameFrame;
extern unsigned char PlayerKnockedBack;
extern double PlayerKnockbackSpeed;
extern short PlayerKnockbackAngle;
extern double PlayerKnockbackVelocityY;
// 1 draws the player sprite behind enemy bands 1 and 2.
extern unsigned char PlayerDrawnBehind;
extern short FuelWarningLevel;
extern int PlayerHeat;

// Real constants of the player code are single-precision values widened to double.
constexpr double PlayerJetSpeed = double(6.4f);
constexpr double PlayerDashSpeed = 8.0;
constexpr double PlayerWalkBase = double(2.4f);
constexpr double PlayerWalkPerLevel = double(0.4f);
constexpr double PlayerGravity = double(0.18f);
constexpr double PlayerFallLimit = double(6.4f);
constexpr double PlayerJumpSpeed = -5.0;
constexpr double PlayerKnockbackFade = 0.16;
constexpr double PlayerSlopeDrop = 3.6;
constexpr short PlayerJetCost = 15;
constexpr short FuelRechargeWait = 70;
constexpr short PlayerInvulnerableFrames = 128;
constexpr short PlayerDeathEndFrame = 64;

// The player's state at a stage start, facing the direction (0 right, 512 left).
void InitPlayer(short direction);
// Movement, damage timers and firing of one frame.
void UpdatePlayer();
void RechargeFuel();
// The y of hit circle i (0 legs, 1 body, 2 head), lowered while crouching.
double GetPlayerCircleY(int i);
