// The program entry and its loops.
#pragma once

int WinMain();
