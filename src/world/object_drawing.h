// Drawing of objects and the letterbox bars.
#pragma once

void DrawLetterbox();
