// A bench for behaviour routine tests: one record of a kind at a place, in an
// area and stage on a difficulty, the player at a place with held keys, then
// whole game frames through the real dispatch, with what each frame left
// behind: the record, its parts, and the bullets, missiles, effects, items and
// sound requests of the pools.
#pragma once

#include <vector>

#include "world/object_pools.h"

struct RoutineSetup {
    int kindCode = 0;        // as CreateEnemy takes it: kind + 64 x band
    short param = 0;         // the spawn parameter
    short startOffset = 0;   // the record takes the first Free slot from its band's start + this
    double x = 448.0, y = 224.0;
    int angle = 0;
    short area = 1;
    short stageId = 1;
    short difficulty = 1;
    double playerX = 200.0, playerY = 224.0;
    int floorRow = -1;       // >= 0: a solid floor of map cells in this row
    short mapWidth = 64, mapHeight = 32;
};

struct RoutineFrame {
    int frame = 0;
    Enemy enemy{};                        // the record after the frame
    std::vector<EnemyPart> parts;         // its list A entries, then list B
    std::vector<EnemyBullet> bullets;     // every live bullet
    std::vector<Missile> missiles;        // every live missile
    int effects = 0;                      // live effects
    int items = 0;                        // live items
    std::vector<int> sounds;              // sound effects requested in the frame
};

class RoutineHarness {
public:
    // Resets the whole game, builds the stage around the setup and creates the
    // record (none when its band is full). Call again to start over.
    Enemy* Start(const RoutineSetup& setup);
    // The DirectInput key codes held from the next frame on.
    void HoldKeys(const std::vector<int>& keyCodes);
    // Runs one game frame and records it.
    const RoutineFrame& RunFrame();
    void RunFrames(int count);
    const std::vector<RoutineFrame>& Trace() const { return trace_; }
    // The trace's copy of the bullet in a slot after frame f (1-based), or null once it is gone.
    const EnemyBullet* BulletAfter(int f, int slot) const;
    Enemy* Record() const { return record_; }

private:
    Enemy* record_ = nullptr;
    std::vector<int> held_;
    std::vector<RoutineFrame> trace_;
};

// Every sound effect loaded, at full volume and off its cooldown, so that the
// requests reach the trace.
void TurnSoundsOn();
// Whether the frame requested the sound effect.
bool Sounded(const RoutineFrame& f, int sound);
// The frame's live bullets of a kind.
int CountBullets(const RoutineFrame& f, int kind);
// The bullets of a kind fired in the frame (age 1).
int CountNewBullets(const RoutineFrame& f, int kind);
