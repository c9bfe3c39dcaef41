/*
 * Keeps the table of skinned windows and the numbers by which windows and controls find their
 * records. An index is a position plus one, so removing a record shifts the later ones, and
 * unskinFrame then rewrites the numbers stored as window properties. Widget hosts stand in a
 * separate list and get their numbers last, from the table as it then is. Look-ups go either from
 * a stored number to a record or from a window handle through a search of the table.
 */
#include "skin/core/skin_registry.h"

#include "skin/core/colour_answer.h"
#include "skin/core/kept_image.h"

#include <algorithm>
#include <vector>

#include "skin/core/window_props.h"

namespace {

// Owned records: a record keeps its address while others are added or removed.
std::vector<std::unique_ptr<SkinWindowRecord>>& table() {
  static std::vector<std::unique_ptr<SkinWindowRecord>> records;
  return records;
}

// Registered and read on the GUI thread only, like the rest of the table.
std::vector<HWND>& widgetHosts() {
  static std::vector<HWND> hosts;
  return hosts;
}

std::vector<WidgetRepaint>& widgetRepaints() {
  static std::vector<WidgetRepaint> repaints;
  return repaints;
}

template <typename Record>
void renumberOwner(std::vector<Record>& records, int index, const char* name = prop::kOwnerIndex) {
  for (const Record& record : records) {
    // Control arrays start with one blank entry whose window is null; it is skipped here.
    if (record.window) writeProp(record.window, name, index);
  }
}

template <typename Record>
void renumberCovers(std::vector<Record>& records, int index) {
  // The covers are windows of their own and carry the owner's number too, so they must be
  // renumbered along with their control.
  for (const Record& record : records) {
    for (HWND cover : {record.covers.verticalCover, record.covers.horizontalCover}) {
      if (cover) writeProp(cover, prop::kOwnerIndex, index);
    }
  }
}

void renumberRecord(SkinWindowRecord& record, int index) {
  writeProp(record.window, prop::kIndex, index);
  renumberOwner(record.lists, index);
  renumberCovers(record.lists, index);
  renumberOwner(record.buttons, index);
  renumberOwner(record.edits, index);
  renumberCovers(record.edits, index);
  renumberOwner(record.combos, index);
  renumberOwner(record.headers, index);
  renumberOwner(record.upDowns, index);
  renumberOwner(record.trackBars, index);
  renumberOwner(record.progressBars, index);
  renumberOwner(record.containers, index);
  // Toolbars keep their owner under a different property name, the one ownerRecordOf reads when
  // its toolbar flag is set.
  renumberOwner(record.toolbars, index, prop::kToolbarOwnerIndex);
  renumberOwner(record.labels, index);
  // A message box's statics, so that a box outliving an earlier one still finds its record.
  renumberOwner(record.statics, index);
}

void deleteEditBrushes(const SkinWindowRecord& record) {
  for (const EditSkin& edit : record.edits) {
    if (edit.window) deleteColourAnswer(edit.window);
  }
}

}  // namespace

int skinWindowCount() { return static_cast<int>(table().size()); }

SkinWindowRecord* skinRecordAt(int index) {
  // Index 0 and negative numbers are refused before the subtraction, so they cannot wrap round to
  // a huge position.
  if (index < 1 || index > skinWindowCount()) return nullptr;
  return table()[static_cast<std::size_t>(index) - 1].get();
}

int appendSkinRecord(std::unique_ptr<SkinWindowRecord> record) {
  table().push_back(std::move(record));
  return skinWindowCount();
}

int frameIndexOf(HWND window) {
  if (!window) return 0;
  const auto& records = table();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i]->window == window) return static_cast<int>(i) + 1;
  }
  return 0;
}

int ownerFrameIndexOf(HWND window) {
  // A window with a record of its own never takes its parent's.
  if (const int own = frameIndexOf(window)) return own;
  const HWND rootOwner = GetAncestor(window, GA_ROOTOWNER);
  HWND current = window;
  // The step up comes before the test, so the root owner itself is still looked up before the loop
  // ends. GetParent gives the owner for an owned popup, which lets the walk go on from a dialog to
  // the window that owns it.
  while (current && current != rootOwner) {
    current = GetParent(current);
    if (!current) break;
    if (const int index = frameIndexOf(current)) return index;
  }
  return 0;
}

int containerIndexOf(int windowIndex, HWND window) {
  SkinWindowRecord* record = skinRecordAt(windowIndex);
  return record ? findRecord(record->containers, window) : 0;
}

SkinWindowRecord* ownerRecordOf(HWND control, bool toolbar) {
  return skinRecordAt(
      readIndexProp(control, toolbar ? prop::kToolbarOwnerIndex : prop::kOwnerIndex));
}

// The record is taken apart while it is still in the table, then erased, and only then are the
// others renumbered. A window without a record skips the first part, but the renumbering still
// runs.
void unskinFrame(HWND window) {
  auto& records = table();
  const int index = frameIndexOf(window);
  if (index > 0) {
    // This reference is valid only until the erase below, which frees the record.
    SkinWindowRecord& record = *records[static_cast<std::size_t>(index) - 1];
    deleteEditBrushes(record);
    // The buffers' owners free them in order: old bitmap back, bitmap deleted, DC deleted.
    record.backBuffer.reset();
    record.captionBuffer.reset();
    record.presentDc.reset();
    forgetKeptImagesOfWindow(window);
    removeProp(window, prop::kInitialBackBitmap);
    removeProp(window, prop::kBackBitmap);
    restorePreviousProc(window);
    removeProp(window, prop::kIndex);
    // With three records, erasing index 2 moves the third to position 2, while its window and
    // controls still carry 3 until the loop below has run.
    records.erase(records.begin() + (index - 1));
  }
  for (std::size_t j = 0; j < records.size(); ++j) {
    renumberRecord(*records[j], static_cast<int>(j) + 1);
  }
  for (HWND host : widgetHosts()) {
    // This has to follow the erase, since the search for the owner uses the new positions. A host
    // outside any registered window gets 0.
    if (IsWindow(host)) writeProp(host, prop::kOwnerIndex, ownerFrameIndexOf(host));
  }
}

// Only the records are freed: window procedures and properties are not put back as unskinFrame
// does.
void clearSkinWindows() { table().clear(); }

// Both lists refuse duplicates, so a host may register again without harm, and a function shared
// by many hosts is called once for each marking.
void registerWidgetHost(HWND host, WidgetRepaint repaint) {
  auto& hosts = widgetHosts();
  if (host && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
  auto& repaints = widgetRepaints();
  if (repaint && std::find(repaints.begin(), repaints.end(), repaint) == repaints.end())
    repaints.push_back(repaint);
}

void markWidgetsForFreshBackground(HWND topLevel) {
  for (const WidgetRepaint repaint : widgetRepaints()) repaint(topLevel);
}

// Only the host is removed. Its repaint function stays registered, as other hosts of the same kind
// may rely on it.
void forgetWidgetHost(HWND host) {
  auto& hosts = widgetHosts();
  hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
}
