// How the stages and areas are joined: door markers to stage ids and back,
// and the per-stage scenery choice (background variant and sky picture).
#pragma once

// The stage reached through the door with this marker, from the area of CurrentStageId.
short GetExitDestination(short marker);
// The door marker of the checkpoint at which stageId is entered after PreviousStageId.
short GetArrivalDoor(short stageId);
// 1-6: which background map, parallax set and sky a stage uses. Area-1 stages
// of variant 6 also start the constant background drift.
short GetBackgroundVariant(short stageId);
// Sky picture number of a stage, or -1 for none.
short GetSkyPicture(short stageId);
