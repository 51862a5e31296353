// The flying machine of stage 10 comes back on stage 120: these are the steps
// both fights share (its setup and motion, the flight helpers of its phases,
// its crash, and the updates of its body pieces and arms), with the few rules
// in which the two machines differ.
#pragma once

struct Enemy;
struct EnemyPart;

namespace flying_machine {

struct MachineSetup {
    short arrivalFlag;    // area event flag of the arrival check, -1: none
    bool keepCreatedY;    // false: the machine starts at y 128
    double handOffsetX;   // offset of the hand pieces on their forearms
};

struct ArmRules {
    double (*floorLine)();   // a forearm in its own dive slams when its y + 192 reaches it
    bool handGuns;           // false: the hands carry no gun and spin
    bool shedLeftArm;        // the left shoulder goes Dying once the dive has ended (phase 6)
};

// Boss phases.
constexpr short PhaseEntry = -2, PhaseApproach = -1, PhaseHover = 0, PhasePrepare = 1;
constexpr short PhaseWindUpLeft = 2, PhaseWindUpRight = 3, PhaseDiveLeft = 4, PhaseDiveRight = 5;
constexpr short PhaseImpact = 6;

// Setup (state New): body, pieces and the boss registration; no gauge share.
void SetUpMachine(Enemy* boss, const MachineSetup& setup);

// The flight helpers of the phases.
double ClampedTargetX(double margin);
void SetTarget(Enemy* boss, double x, double y);
double TargetDistance(const Enemy* boss);
void TiltToward(Enemy* boss, double target, double step);
void AimTilt(Enemy* boss);
bool PiecesIdle(const Enemy* boss);
// Phases 2 and 3: hold 32 frames, fly up to the target, 32 frames there, then
// the dive toward (diveX +- 190, bottom camera limit).
void StepWindUp(Enemy* boss, double diveX);
// Phases 4 and 5: the tilt of the dive and the speed easing toward topSpeed.
void StepDive(Enemy* boss, double topSpeed);

// After the phase step: velocity from direction and speed, and the bob.
void StepMotion(Enemy* boss);

// Dying: the fall begins (state 4).
void BeginFall(Enemy* boss);
// At the floor: the bursts, the release with a shake, the reward, the fade.
void Crash(Enemy* boss);
// Every frame of the fall: the tilt levels, bursts, gravity.
void StepFall(Enemy* boss);

// The body pieces (core, beam emitter, shoulder cannons, hanging piece).
void UpdateBodyPiece(EnemyPart* part, int coreHitPoints);
// The arm pieces.
void UpdateArmPiece(EnemyPart* part, const ArmRules& rules);

}  // namespace flying_machine
