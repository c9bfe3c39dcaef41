// The brush (and the bitmap behind it) a skinned control last handed out in a colour answer
// (WM_CTLCOLOR...). The system uses the brush after the answer, so it lives on in the control's
// properties until the next answer replaces it or the control goes; one place makes and frees it.
#pragma once

#include <windows.h>

// Keeps `brush` as the control's answer, freeing the one before. With `bitmap` (a bitmap behind
// a pattern brush, or null for none), the kept bitmap is replaced and freed the same way.
void keepColourAnswer(HWND control, HBRUSH brush);
void keepColourAnswer(HWND control, HBRUSH brush, HBITMAP bitmap);
// Frees the control's answer (at its destruction, or when its window is unskinned).
void deleteColourAnswer(HWND control);
