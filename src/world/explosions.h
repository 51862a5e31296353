// Explosions of destroyed objects: rings of puffs, a core, optional debris and
// burning shrapnel, and the death sound, all made in one call.
#pragma once

void SpawnExplosionHuge(short band, unsigned char fragments, unsigned char shrapnel, double x, double y);
void SpawnExplosionLarge(short band, unsigned char fragments, unsigned char shrapnel, double x, double y);
// Medium, small and cloud explosions always draw in effect band 1.
void SpawnExplosionMedium(unsigned char fragments, unsigned char shrapnel, double x, double y);
void SpawnExplosionSmall(unsigned char fragments, unsigned char shrapnel, double x, double y);
void SpawnExplosionTiny(short band, double x, double y);
void SpawnExplosionCloud(unsigned char fragments, unsigned char shrapnel, double x, double y);
