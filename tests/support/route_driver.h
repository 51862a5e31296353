// A player for long replays: while recording, it reads the game state every
// frame and holds the keys that a per-stage plan of steps asks for (walk to a
// place, fly up to a ledge, wait for a moving wall, fight a boss, leave
// through a door), stepping aside from enemy shots on the way, and keeps
// every key change as a scripted event, so that the events alone replay the
// same game. While replaying it does nothing but watch the stages go by.
#pragma once

#include <vector>

#include "support/headless_runner.h"

// What a step does; its place and count come with it in RouteStep.
enum class RouteAction {
    Walk,       // to x (within a few pixels)
    Fly,        // a jump, the jet pack up to y (leaning toward x from `frames` pixels below it), and a landing near x
    Leave,      // hold left (x < 0) or right (x > 0) until the stage changes
    Wait,       // `frames` frames, holding only the step's keys
    UntilFree,  // until the game hands the player back his controls
    WaitWall,   // stand until the moving wall nearest to x is rising and above y
    Fight,      // the stage's boss (stage 6, 10, 115, 307 or 315), until the game records it as beaten
    ShootDown,  // face the nearest enemy of kind `frames` within x pixels and fire until none is left there
    Defeat,     // a fight lost by design: stand firing while the stage's defeat script plays, until it leaves
    Save,       // at the save point he stands at: up, then in the save screen `frames` slots down and OK, until it closes
};

// The area flags that record the bosses of stages 6 and 10 (area 1) and 115
// (area 2) as beaten.
constexpr short Stage6BossFlag = 2;
constexpr short Stage10BossFlag = 5;
constexpr short Stage115BossFlag = 8;
// And those of the walker of stage 307 and the fortress of stage 315 (area 4).
constexpr short Stage307BossFlag = 2;
constexpr short Stage315BossFlag = 8;

// Keys a step holds besides its own moves.
constexpr int RouteKeyShoot = 1;   // fire all along, aiming up at flying enemies ahead
constexpr int RouteKeyDown = 2;
constexpr int RouteKeyRush = 4;   // on through the enemy shots, without stepping aside

struct RouteStep {
    RouteAction action;
    double x = 0;
    double y = 0;
    int frames = 0;
    int keys = 0;
};

// The steps for one visit of a stage (visits count from 1).
struct RoutePlan {
    short stage;
    int visit;
    const RouteStep* steps;
    int stepCount;
};

// Starts a run: recording (the driver plays) or replaying (it only watches).
// QUELVARIS_ROUTE_TRACE prints the walk to stderr.
void BeginRoute(const RoutePlan* plans, int planCount, bool recording);
// HeadlessRun.onFrame: follows the stages and, when recording, plays the frame.
void RouteFrame(int frame);
// The key changes made, as scripted events of the frames whose poll sees them.
const std::vector<ScriptedKeyEvent>& RouteEvents();
// The stages entered, in order (a stage entered again is listed again).
const std::vector<short>& RouteStages();
// The frame in which the recording went wrong (no plan for a stage, a step that
// never ended, the player's death), -1 while all went well, and why.
int RouteFailedFrame();
const char* RouteFailure();
