// Stage scripts: once a frame, from the camera update, the camera spans set
// the top and bottom limit targets, then the rule of the current area runs.
// Most stages only switch between the stage music and the boss music; a few
// have rules of their own (the rain of area 1, silent arrival scenes, a
// bottom limit that follows the player, a scripted defeat, a downward view).
#pragma once

#include "world/map_layers.h"

// 1 makes the player's camera lead look down; cleared at every stage start,
// set by the scripts of stages 104, 318, 323 and 504.
extern int CameraLookDownMode;

// Walks a stage's four spans of one kind: each span with a row of 0 or more
// whose columns hold the player (start x 32 < PlayerX <= end x 32) makes
// *limit its row x 32, later spans overriding earlier ones. True when any
// span changed the value.
bool ApplyCameraSpans(const CameraSpan (&spans)[CameraSpanSlots], double* limit);

// The camera spans, then the rule of the current area.
void RunStageScript();
// The default rule: the stage music from the first frame, the boss music
// while BossFightActive names it, silence after the boss.
void SwitchStageMusic();
// Area 1: the rain ambience of stages 1-3 until the storm is over (flag 15).
void RunArea1MusicScript();
// Area 2: the silent arrival of stage 119, fresh fades in 109 and 113, and
// the downward view of 104.
void RunArea2MusicScript();
// Area 6: the final base, silent outside its fight (523), the silent escape
// (524), and the downward view of 504.
void RunArea6MusicScript();
// Stage 307: the bottom limit follows the player, between 1024 and 1344.
void SetStage307CameraLimit();
// Stage 320: falling to 12 hit points is a scripted defeat that leads on to
// stage 419 instead of a retry.
void RunStage320DefeatScript();

void ResetStageScriptsState();
