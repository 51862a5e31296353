// Drawing of objects, the off-screen tests every object uses, and the
// letterbox bars over the strips that the screen shake uncovers.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;
struct EnemyBullet;

// Play view height: 448, or 504 while the HUD is hidden.
int PlayViewHeight();

// Angle units to radians with the game's constant (1023 units give 6.276).
double AngleToRadians(short angle);

// A negative margin never counts as off screen; an object exactly at -margin
// or 896 + margin is still on screen.
bool IsOffScreenX(double x, double margin, double scale);
bool IsOffScreenY(double y, double margin, double scale);
bool IsOffScreen(double x, double y, double margin, double scale);
bool IsBoxOffScreen(double x, double y, double marginX, double marginY, double scale);
// A point above the view is not off screen.
bool IsPointOffScreen(double x, double y, double margin);
// For the map layer of a wrapping map.
bool IsOffScreenWrapped(double x, double y, double margin);

void DrawEnemy(Enemy* enemy);
void DrawEnemyPart(Enemy* enemy, EnemyPart* part);
void DrawMissile(Missile* missile);
void DrawEffect(int slot);
void DrawItem(int slot);
void DrawEnemyBullet(EnemyBullet* bullet);
void DrawLetterbox();
