// The dispatch of behaviour routines by kind, area and stage. The world runs a
// record's routine through the Find functions declared here; their tables,
// the one place that names every routine, are in src/enemies/dispatch_tables.cpp.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

using EnemyBehaviour = void (*)(Enemy*);
using PartBehaviour = void (*)(EnemyPart*);
using BulletBehaviour = void (*)(EnemyBullet*);
using MissileBehaviour = void (*)(Missile*);

enum class DispatchAction : unsigned char {
    None,        // the kind has no routine here: nothing runs
    OutOfTable,  // a kind, area or stage no table holds: the record is freed
    Routine,     // the routine runs every frame
    NewOnly,     // the routine runs only while the record is New
    BossGate,    // UpdateBossGate with the area event flag in value
    SetFree,     // the record is freed at once
    Blinker,     // the dispatcher sets it up; the routine runs from Active on
    Follower,    // a part that follows its owner, with the radius in value
};

struct EnemyDispatch {
    DispatchAction action;
    EnemyBehaviour routine;
    short value;
};

struct PartDispatch {
    DispatchAction action;
    PartBehaviour routine;
    short value;
};

struct BulletDispatch {
    DispatchAction action;
    BulletBehaviour routine;
    short value;
};

struct MissileDispatch {
    DispatchAction action;
    MissileBehaviour routine;
    short value;
};

// What the tables hold for a kind in an area and stage (defined with the tables).
EnemyDispatch FindEnemyDispatch(int kind, int area, int stageId);
PartDispatch FindPartDispatch(int kind, int area, int stageId);
BulletDispatch FindBulletDispatch(int kind, int area, int stageId);
MissileDispatch FindMissileDispatch(int kind, int area, int stageId);

// Runs the record's routine for CurrentArea and CurrentStageId.
void RunEnemyBehaviour(Enemy* enemy);
void RunPartBehaviour(EnemyPart* part);
void RunBulletBehaviour(EnemyBullet* bullet);
void RunMissileBehaviour(Missile* missile);
