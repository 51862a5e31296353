// Stage scripts: camera spans and the per-area rules run by the camera update.
#pragma once

void RunStageScript();
