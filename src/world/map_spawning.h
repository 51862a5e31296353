// Enemies placed on the map, created as the view approaches them.
#pragma once

// Creates the enemy of a map cell when the cell's spawn mode is the given one.
void SpawnMapEnemy(short column, short row, short mode);
// The spawning around the view (left and top edges in world pixels, before and
// after this frame's camera follow) and the respawn countdown of the listed cells.
void SpawnMapEnemiesAroundView(double oldViewLeft, double oldViewTop, double viewLeft, double viewTop);
