// One game frame: update and draw the world, or only redraw it.
#pragma once

void RunGameFrame();
void DrawFrozenScene();
