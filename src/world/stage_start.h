// Starting a stage at its checkpoint: pools cleared and the player placed.
#pragma once

void StartStageAtCheckpoint();
