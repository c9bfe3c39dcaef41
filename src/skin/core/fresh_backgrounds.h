// The skin behind a window's controls has changed (a resize, a new theme): every skinned control
// of the window takes a fresh background at its next paint.
#pragma once

#include "skin/core/skin_record.h"

void markControlsForFreshBackground(SkinWindowRecord& record);
