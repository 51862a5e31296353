// The YES/NO prompt.
#pragma once

// 0 YES, 1 NO.
extern short DialogCursor;
