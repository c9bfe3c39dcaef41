// The sections of the paint benchmark, run in this order by bench_paint.cpp. Each prints its
// figures and returns false when the skin's accounting did not come back to its baseline.
#pragma once

// One full repaint of a window with the main window's controls, plain and skinned, and the ratio.
bool benchFullWindowRepaint();
// One full render of the skinned main window's frame, one hover-fade step, and a plain copy.
bool benchFrameRender();
// The page bar (full paint, hover step), the tab panel's full paint, and the main window at rest
// with the logo playing: process CPU over ten seconds, frames shown, start-up beside the plain one.
bool benchWidgets();
// A status line's text change, push button and check box paints, a group box painted fully and
// copied from the composite, on the main window's controls.
bool benchLabelsButtonsAndGroupBoxes();
// One repaint of the batch list holding 100 rows, plain and skinned; rows appended from threads.
bool benchBatchListRepaint();
// A skinned message box: render, plain paint, repaint with its controls, close button hover.
bool benchMessageBoxPaint();
// One paint of a combo box of each style and of a toolbar.
bool benchComboAndToolbarPaint();
// One window property read from the window server and from the skin's mirror.
bool benchPropertyReads();
// What the skin's set-up asks of the system, per call: a property write, a subclassing, a child
// listing step, a child window and a tooltip window made.
bool benchSystemCalls();
// A full repaint with the frame of the shown, active main window, skinned and plain, from inside
// and from a second process; with the programs named, their start-up and repaint from outside.
bool benchAsTheSystemAsks();
