// The game's random number generator: a linear congruential generator that
// the title screen reseeds with 1 when a game starts.
#pragma once

// The generator's whole state; replays include it in their checksum.
extern unsigned int RandomState;

void SeedRandom(unsigned int seed);
int NextRandom();   // 0-32767

// Back to the value at program start (1).
void ResetRandomState();
