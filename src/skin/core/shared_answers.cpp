/*
 * Handles the messages that skinned windows treat alike: a coming move is passed on to the parent
 * container, destruction drops what is kept for the window, and an erase only makes text drawing
 * transparent.
 */
#include "skin/core/shared_answers.h"

#include "skin/core/backgrounds.h"
#include "skin/core/colour_answer.h"
#include "skin/core/kept_image.h"
#include "skin/core/window_props.h"

void noteSharedSkinMessage(HWND window, UINT message) {
  if (message == WM_WINDOWPOSCHANGING) {
    markParentContainerChanged(window);
  } else if (message == WM_DESTROY) {
    deleteColourAnswer(window);
    forgetKeptImages(window);
  }
}

LRESULT answerCoveredErase(WPARAM dc) {
  SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
  return 1;
}

LRESULT answerEraseWithTextColour(HWND window, WPARAM dc) {
  SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
  // SetTextColor returns the colour it replaces, which becomes the answer.
  return static_cast<LRESULT>(SetTextColor(
      reinterpret_cast<HDC>(dc), static_cast<COLORREF>(readProp(window, prop::kTextColour))));
}

bool answerSharedSkinMessage(HWND window, UINT message, WPARAM wParam, LRESULT& answer) {
  // The notes are taken for every message, even when the function then returns false and the
  // caller goes on.
  noteSharedSkinMessage(window, message);
  if (message != WM_ERASEBKGND) return false;
  answer = answerCoveredErase(wParam);
  return true;
}
