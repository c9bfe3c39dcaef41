// Selected rows of a skinned list view: one band of the skin's accent across the row, drawn under
// the control's own text through the list's custom-draw notifications, whether the list has the
// focus or not.
#pragma once

#include <windows.h>

// A list view's notification to its parent. Answers NM_CUSTOMDRAW of a skinned list view (true,
// with `answer` the result) and widens the repaint of a row whose selection changed to the band's
// width; false for everything else, which then goes on unanswered.
[[nodiscard]] bool answerListNotification(NMHDR& header, LRESULT& answer);
