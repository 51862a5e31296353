// Behaviour routines of the common missile kinds, and the setup and death
// steps that every missile kind of the regular enemies shares.
#pragma once

struct Missile;

void MissileCommonHoming(Missile* missile);
void MissileCommonFallingBomb(Missile* missile);
void MissileCommonShrapnelBomb(Missile* missile);
void MissileCommonCurving(Missile* missile);

// The first step of a missile's setup: its drawing radius and off-view margin.
// A missile already farther than that margin outside the view is freed, and
// the answer is false: the caller stops there (no launch sound, no values).
bool StartMissileSetup(Missile* missile, double radius, double margin);
// Hit points and the hit circles (radius at x, y), two circles at most; the
// list ends after the last one given (radius 0 gives one circle).
void SetMissileBody(Missile* missile, int hitPoints, short radius0, short x0, short y0, short radius1, short x1,
                    short y1);
// The end of every missile: a tiny explosion in the effect band, the death
// sound, and the record freed.
void BurstMissile(Missile* missile, short effectBand);
// The velocity of the speed along the angle (truncated to a whole angle).
void SetMissileVelocity(Missile* missile, double speed, double angle);
// One step of the falling motion the bombs share: the fall speed toward 6.4
// by 0.16 per frame, then the move by the velocity.
void FallMissile(Missile* missile);
// The homing flight that the homing missiles of several kinds share, with the
// kind's hit points, launch speed (scaled by balance column 1) and peak turn
// rate (scaled by column 2): the setup (false when the missile was freed off
// the view), then each Active frame: the flame pictures, a turn rate that
// grows for 128 frames and then fades, the steering toward the player, the
// speed that rises by half from frame 128 on, and the trail.
bool StartHomingMissile(Missile* missile, int hitPoints, double launchSpeed, double peakTurnRate);
void FlyHomingMissile(Missile* missile);
