// The bar table and the methods of ButtonBar.
#include "skin/core/skin_registry.h"
#include "skin/core/window_props.h"
#include "skin/widgets/button_bar_record.h"
#include "skin/widgets/widget_repaint.h"
#include "skin/widgets/widget_table.h"

namespace {

// Holds the state of each attached bar in one table keyed by host window and changes it through
// ButtonBar objects, which keep only the host handle. Methods look the record up first and fail
// quietly when there is none, so attach must come before the rest. Button indices are one-based
// and double as tooltip tool ids; the buttons and their rectangles sit in parallel lists that must
// grow and shrink together. Changes to number, size or visibility go through layoutBar and a full
// redraw, while changes to one button's look repaint that button alone. detachButtonBar ends the
// record's life.
WidgetTable<ButtonBarRecord>& barTable() {
  static WidgetTable<ButtonBarRecord> bars(prop::kIndex);
  return bars;
}

RECT truncatedRect(const RectF& r) {
  const LONG left = static_cast<LONG>(r.X), top = static_cast<LONG>(r.Y);
  return RECT{left, top, static_cast<LONG>(r.X + r.Width), static_cast<LONG>(r.Y + r.Height)};
}

// Tool ids are button indices: after any change of the buttons every tool is made again.
void retool(ButtonBarRecord& bar) {
  if (!bar.tooltip.window()) return;
  // toolIds still holds the count of the previous pass, so ids of buttons already removed are
  // deleted too. Going from 5 buttons to 4 deletes ids 1 to 5 and then makes at most 4 tools.
  for (int id = 1; id <= bar.toolIds; ++id) bar.tooltip.deleteTool(static_cast<UINT_PTR>(id));
  bar.toolIds = bar.count();
  for (int i = 1; i <= bar.count(); ++i) {
    const BarButton& button = bar.button(i);
    if (button.tooltipText.empty()) continue;
    const RECT rect = truncatedRect(bar.rect(i));
    bar.tooltip.addTool(&rect, button.tooltipText, static_cast<UINT_PTR>(i));
  }
}

// A removed button's index leaves every field that names a button: later ones move down by one.
void forgetIndex(int& field, int removed) {
  // With button 3 removed, a field of 3 becomes 0 (no button), 5 becomes 4 and 2 stays.
  if (field == removed) {
    field = 0;
  } else if (field > removed) {
    --field;
  }
}

// Paints nothing itself: buttonBarProc sees the flag at the next WM_PAINT and rebuilds the back
// buffer. It returns true so that callers can end with it.
bool redrawRecord(ButtonBarRecord& bar) {
  bar.needsFullRedraw = true;
  InvalidateRect(bar.host, nullptr, FALSE);
  return true;
}

}  // namespace

ButtonBarRecord* barRecordOf(HWND host) { return barTable().of(host); }

// Undoes attach, with the record going last. References to the record are dead afterwards, which
// is why buttonBarProc copies oldProc before it handles WM_NCDESTROY. A second call finds no
// record and does nothing.
void detachButtonBar(HWND host) {
  if (!barRecordOf(host)) return;
  restorePreviousProc(host);
  forgetWidgetHost(host);
  removeProp(host, prop::kOwnerIndex);
  barTable().remove(host);
}

void forEachButtonBar(const std::function<void(ButtonBarRecord&)>& visit) {
  barTable().forEach(visit);
}

int buttonBarCount() { return barTable().count(); }

void clearButtonBars() { barTable().clear(); }

// Sizes are the input and positions the result: buttons follow each other along the bar's
// direction and start at 0 across it. Two visible 60-wide buttons in a horizontal bar get X 0 and
// 60 + kBarGap. Nothing wraps at the client edge.
void layoutBar(ButtonBarRecord& bar) {
  REAL next = 0;
  for (int i = 1; i <= bar.count(); ++i) {
    RectF& r = bar.rect(i);
    if (bar.vertical) {
      r.X = 0;
      r.Y = next;
    } else {
      r.X = next;
      r.Y = 0;
    }
    if (bar.button(i).hidden) {
      // The zero size also keeps the button from being hit by the mouse and makes repaintBarButton
      // return early.
      r.Width = r.Height = 0;
      continue;  // the gap closes: the next button takes this place
    }
    next += (bar.vertical ? r.Height : r.Width) + kBarGap;
  }
  // Must follow the loop, because the tools take their rectangles from the positions just
  // computed.
  retool(bar);
}

// Stores a plain function pointer; null turns the calls off. Both mouse clicks and setChecked use
// it.
bool ButtonBar::setClickHandler(BarClickHandler handler) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  bar->clickHandler = handler;
  return true;
}

// Called for a click on the split part, which changes neither the check nor the selection.
bool ButtonBar::setSplitClickHandler(BarClickHandler handler) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  bar->splitClickHandler = handler;
  return true;
}

bool ButtonBar::redraw() {
  ButtonBarRecord* bar = barRecordOf(host_);
  return bar && redrawRecord(*bar);
}

int ButtonBar::attach(HWND host, int buttonWidth, int buttonHeight, const BarOptions& options) {
  // A host carries at most one bar; a refused attach leaves host_ as it was.
  if (!host || !IsWindow(host) || barRecordOf(host)) return 0;
  int index = 0;
  ButtonBarRecord& bar = barTable().add(host, index);
  writeProp(host, prop::kOwnerIndex, ownerFrameIndexOf(host));
  registerWidgetHost(host, markWidgetsForRepaint);
  bar.host = host;
  bar.tooltip.create(host, false);
  RECT client{};
  GetClientRect(host, &client);
  bar.clientLeft = client.left;
  bar.clientTop = client.top;
  bar.clientWidth = client.right - client.left;
  bar.clientHeight = client.bottom - client.top;
  bar.fontName = "宋体";
  bar.fontSize = 12;
  bar.buttonWidth = buttonWidth;
  bar.buttonHeight = buttonHeight;
  bar.plainTextColour = options.plainTextColour;
  bar.backColour = options.backColour;
  bar.backAlpha = options.backAlpha;
  bar.exclusive = options.exclusive;
  bar.vertical = options.vertical;
  bar.splitWidth = kSplitWidth;
  // Raises the host among its siblings without moving, sizing or activating it.
  SetWindowPos(host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Subclassing comes after the fields are filled, since from here on messages reach
  // buttonBarProc, which works from the record.
  bar.oldProc = subclassWindow(host, buttonBarProc);
  writeProp(host, prop::kPreviousProc, reinterpret_cast<LONG_PTR>(bar.oldProc));
  host_ = host;
  return index;
}

bool ButtonBar::addButton(const BarButtonOptions& options) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  if (options.position && !bar->valid(*options.position)) return false;
  BarButton button;
  if (!options.imageFile.empty()) {
    button.imageFile = options.imageFile;
  } else {
    button.image = options.image;
  }
  button.caption = options.caption;
  button.layout = options.layout;
  button.tooltipText = options.tooltipText;
  button.hasSplit = options.hasSplit;
  // An exclusive bar ignores the toggle option. The check is kept only where it has a meaning:
  // asking for checked without toggle on an ordinary bar gives an unchecked button.
  button.toggle = !bar->exclusive && options.toggle;
  button.checked = (bar->exclusive || options.toggle) && options.checked;
  if (bar->exclusive) button.pageWindow = options.pageWindow;
  const REAL width = static_cast<REAL>(options.width.value_or(bar->buttonWidth));
  const REAL height = static_cast<REAL>(options.height.value_or(bar->buttonHeight));
  if (button.hasSplit) {
    // Measured from the button's left edge, leaving two pixels to the right of the split part.
    button.splitOffset = static_cast<int>(width) - kSplitWidth - 2;
    button.splitPartWidth = kSplitWidth;
  }

  const int at = options.position.value_or(bar->count() + 1);
  // Both inserts use the same place, so button(i) and rect(i) keep describing the same button.
  // `button` is moved from here; later steps must read bar->button(at).
  bar->buttons.insert(bar->buttons.begin() + (at - 1), std::move(button));
  bar->rects.insert(bar->rects.begin() + (at - 1), RectF(0, 0, width, height));
  if (options.position) {
    // The buttons after the new one move up by one.
    for (int* field : {&bar->selected, &bar->lastClicked, &bar->hot, &bar->underPointer,
                       &bar->fadeIn.button, &bar->fadeOut.button}) {
      // Inserting at 2 turns a hot index of 2 into 3 and leaves a selected index of 1. Zero,
      // meaning no button, is never raised because positions start at 1.
      if (*field >= at) ++*field;
    }
  }
  layoutBar(*bar);

  // Runs after the shift above, so that the new selection is not moved along with the old indices.
  if (bar->exclusive && options.checked) {
    for (BarButton& other : bar->buttons) other.checked = false;
    bar->button(at).checked = true;
    bar->selected = at;
  }
  if (const HWND page = bar->button(at).pageWindow)
    dockPageWindow(*bar, page, bar->button(at).checked);
  if (bar->exclusive && options.checked) {
    // The page of the button that was selected before gives way.
    for (int i = 1; i <= bar->count(); ++i) {
      if (i != at && bar->button(i).pageWindow) ShowWindow(bar->button(i).pageWindow, SW_HIDE);
    }
  }
  return redrawRecord(*bar);
}

// The index is not checked here: painting skips separators whose button does not exist. The line
// appears with the next full redraw, which the caller asks for.
bool ButtonBar::addSeparator(int index) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  bar->separators.push_back(index);
  return true;
}

bool ButtonBar::removeButton(int index) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return false;
  for (int* field : {&bar->selected, &bar->lastClicked, &bar->hot, &bar->underPointer,
                     &bar->fadeIn.button, &bar->fadeOut.button}) {
    forgetIndex(*field, index);
  }
  bar->buttons.erase(bar->buttons.begin() + (index - 1));
  bar->rects.erase(bar->rects.begin() + (index - 1));
  const int newCount = bar->count();
  // Drops separators that would stand after the last button: with 4 buttons left, those after 4
  // and 5 go and one after 3 stays.
  std::erase_if(bar->separators, [newCount](int s) { return s >= newCount; });
  layoutBar(*bar);
  return redrawRecord(*bar);
}

// Only stores the style; call redraw to see it. customFont moves captions from plain text to glow
// text, unless outlined is set, which wins.
bool ButtonBar::setTextStyle(const BarTextStyle& style) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  bar->fontName = style.fontName;
  bar->fontSize = style.fontSize;
  bar->captionColour = style.captionColour;
  bar->outlineColour = style.outlineColour;
  bar->outlinedText = style.outlined;
  bar->customFont = true;
  return true;
}

// Checks or unchecks as a program's counterpart to a click; disabled and hidden buttons are
// refused. On an ordinary bar only toggle buttons accept it and no handler is called. On an
// exclusive bar, going from 2 to 4 repaints 2, hides its page, selects and paints 4, calls the
// handler with 4 and then shows the page of 4. The handler is called even if 4 was selected
// already, unlike a mouse click.
bool ButtonBar::setChecked(int index, bool value) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return false;
  if (bar->button(index).disabled || bar->button(index).hidden) return false;
  bar->lastClicked = value ? index : 0;
  if (!bar->exclusive) {
    if (!bar->button(index).toggle) return false;
    bar->button(index).checked = value;
    repaintBarButton(*bar, index, {});
    return true;
  }
  // Checks are cleared before any repaint, so the old button is already drawn unchecked.
  for (BarButton& button : bar->buttons) button.checked = false;
  bar->button(index).checked = value;
  if (value && index != bar->selected) {
    const int old = bar->selected;
    if (bar->valid(old)) {
      repaintBarButton(*bar, old, {});
      if (const HWND page = bar->button(old).pageWindow) ShowWindow(page, SW_HIDE);
    }
    bar->selected = index;
  } else if (!value && index == bar->selected) {
    bar->selected = 0;  // no button is checked any more
  }
  repaintBarButton(*bar, index, {});
  if (!value) return true;
  // Copied out because `bar` may dangle once the handler has run.
  const HWND host = bar->host;
  if (const BarClickHandler handler = bar->clickHandler) handler(index);
  // The handler may have changed or destroyed the bar.
  bar = barRecordOf(host);
  if (bar && bar->valid(index)) {
    if (const HWND page = bar->button(index).pageWindow) ShowWindow(page, SW_SHOWNA);
  }
  return true;
}

// False also stands for an invalid index or a missing bar.
bool ButtonBar::isChecked(int index) const {
  ButtonBarRecord* bar = barRecordOf(host_);
  return bar && bar->valid(index) && bar->button(index).checked;
}

bool ButtonBar::isHidden(int index) const {
  ButtonBarRecord* bar = barRecordOf(host_);
  return bar && bar->valid(index) && bar->button(index).hidden;
}

bool ButtonBar::isDisabled(int index) const {
  ButtonBarRecord* bar = barRecordOf(host_);
  return bar && bar->valid(index) && bar->button(index).disabled;
}

RECT ButtonBar::getButtonRect(int index) const {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return RECT{};
  return truncatedRect(bar->rect(index));
}

// Affects only plain captions, not outlined or glow text, and does not repaint.
bool ButtonBar::setThemeText(bool flag) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  bar->themeText = flag;
  return true;
}

bool ButtonBar::setButton(int index, const BarButtonChange& change) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return false;
  BarButton& button = bar->button(index);
  if (change.caption) button.caption = *change.caption;
  // A button keeps either a file or bytes, so setting one clears the other. The file wins when
  // both are given; an empty file name means no change.
  if (!change.imageFile.empty()) {
    button.imageFile = change.imageFile;
    button.image.clear();
  } else if (change.image) {
    button.image = *change.image;
    button.imageFile.clear();
  }
  if (change.tooltipText) {
    const bool hadTool = !button.tooltipText.empty();
    button.tooltipText = *change.tooltipText;
    // Replacing one text by another updates the tool in place; going from or to an empty text
    // needs the tools made again.
    if (hadTool && !button.tooltipText.empty()) {
      bar->tooltip.setToolText(static_cast<UINT_PTR>(index), button.tooltipText);
    } else {
      retool(*bar);  // a tool comes or goes
    }
  }
  repaintBarButton(*bar, index, {});
  return true;
}

Text ButtonBar::getCaption(int index) const {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return {};
  return bar->button(index).caption;
}

// The check is kept, but a disabled button is drawn without its checked look and no longer hit by
// the mouse.
bool ButtonBar::setDisabled(int index, bool disabled) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return false;
  bar->button(index).disabled = disabled;
  repaintBarButton(*bar, index, {});
  return true;
}

bool ButtonBar::setHidden(int index, bool hidden) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar || !bar->valid(index)) return false;
  BarButton& button = bar->button(index);
  RectF& rect = bar->rect(index);
  // Saved only on the change from visible to hidden. Hiding a 60 by 40 button twice must not
  // overwrite the saved size with the zeros of the first time.
  if (hidden && !button.hidden) {
    button.savedWidth = static_cast<int>(rect.Width);
    button.savedHeight = static_cast<int>(rect.Height);
  }
  button.hidden = hidden;
  if (hidden) {
    rect.Width = rect.Height = 0;
  } else if (button.savedWidth > 0) {
    rect.Width = static_cast<REAL>(button.savedWidth);
    rect.Height = static_cast<REAL>(button.savedHeight);
  }
  layoutBar(*bar);
  return redrawRecord(*bar);
}

bool ButtonBar::setButtonSize(int width, int height) {
  ButtonBarRecord* bar = barRecordOf(host_);
  if (!bar) return false;
  RECT client{};
  GetClientRect(bar->host, &client);
  bar->clientWidth = client.right - client.left;
  bar->clientHeight = client.bottom - client.top;
  bar->buttonWidth = width;
  bar->buttonHeight = height;
  for (int i = 1; i <= bar->count(); ++i) {
    BarButton& button = bar->button(i);
    // A hidden button stays collapsed and takes the new size when it is shown again.
    if (button.hidden) {
      button.savedWidth = width;
      button.savedHeight = height;
    } else {
      bar->rect(i).Width = static_cast<REAL>(width);
      bar->rect(i).Height = static_cast<REAL>(height);
    }
  }
  layoutBar(*bar);
  return redrawRecord(*bar);
}

// Null until the first paint. The bar keeps ownership and replaces the buffer at each full redraw,
// so callers must not store or delete the handle.
HDC ButtonBar::getBackBuffer() const {
  ButtonBarRecord* bar = barRecordOf(host_);
  return bar ? bar->backBuffer.get() : nullptr;
}
