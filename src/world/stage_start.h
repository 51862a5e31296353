// Starting a stage at its checkpoint: pools reset, the player placed, the
// camera limits and camera set, the parallax aligned and the fade-in begun.
#pragma once

// Does nothing at all for a checkpoint number of 9 or more or a missing checkpoint.
void StartStageAtCheckpoint();
