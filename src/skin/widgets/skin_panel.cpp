// The panel table and the methods of SkinPanel.
#include <memory>
#include <optional>
#include <string_view>

#include "graphics/gdip_image.h"
#include "skin/controls/control_dispatch.h"
#include "skin/core/decoded_pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/widgets/panel_record.h"
#include "skin/widgets/widget_repaint.h"
#include "skin/widgets/widget_table.h"

namespace {

// Holds the panel records in one table, created on first use, and lets SkinPanel change them.
// Every method but attach looks the record up again from host_, so once the host is detached it
// reports failure instead of using a stale record. Changes reach the screen in two ways:
// redrawRecord leaves the work to the next WM_PAINT, while the image and text methods compose and
// show their rectangles at once. Wash, border colour and handler setters only store. An
// animation's player is ended before its picture or place changes.
WidgetTable<PanelRecord>& panelTable() {
  static WidgetTable<PanelRecord> panels(prop::kWidgetIndex);
  return panels;
}

// A search without class or title matches any direct child, so one hit is enough.
bool hasChildren(HWND window) {
  return FindWindowExA(window, nullptr, nullptr, nullptr) != nullptr;
}

// Starts at the parent, so the mark attach has just put on the host itself is not found.
HWND nearestWidgetAncestor(HWND window) {
  for (HWND current = GetParent(window); current; current = GetParent(current)) {
    if (readProp(current, prop::kWidgetPaintsOwnBackground) == 1) return current;
  }
  return nullptr;
}

// Only marks the panel, so several changes in a row cost one composition. It returns true so that
// setters can pass the result on.
bool redrawRecord(PanelRecord& panel) {
  panel.needsFullPaint = true;
  InvalidateRect(panel.host, nullptr, FALSE);
  return true;
}

// The logical screen of a GIF's header, the size GDI+ gives the picture; nothing for another kind
// of picture. The animation's player decodes the picture on its own thread: the GUI thread need
// not decode every frame too just for the size.
std::optional<SIZE> gifScreenSize(std::string_view bytes) {
  if (bytes.size() < 10 || (!bytes.starts_with("GIF87a") && !bytes.starts_with("GIF89a")))
    return std::nullopt;
  const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const SIZE size{at(6) | at(7) << 8, at(8) | at(9) << 8};
  if (size.cx <= 0 || size.cy <= 0) return std::nullopt;
  return size;
}

// Natural size of a picture; false when it does not decode. Still pictures are decoded once and
// kept: the panel's paint draws the same decode.
bool pictureSize(std::string_view bytes, int& width, int& height) {
  if (bytes.empty()) return false;
  if (const auto screen = gifScreenSize(bytes)) {
    width = screen->cx;
    height = screen->cy;
    return true;
  }
  const GdipBitmap* image = decodedPicture(bytes);
  if (!image) return false;
  width = static_cast<int>(image->width());
  height = static_cast<int>(image->height());
  return true;
}

// Indices count from 1: index 1 is items[0], while 0, negatives and size + 1 give null. The
// pointer goes stale when the vector grows.
template <typename Item>
Item* itemAt(std::vector<Item>& items, int index) {
  if (index < 1 || index > static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(index) - 1];
}

// Right and bottom are exclusive: x = 10 with width 20 gives 10 to 30.
RECT imageRect(const PanelImage& image) {
  return RECT{image.x, image.y, image.x + image.width, image.y + image.height};
}

}  // namespace

PanelRecord* panelRecordOf(HWND host) { return panelTable().of(host); }

// A player that has ended is replaced by a new one. The back buffer may not exist yet before the
// first paint; composeAndPublish hands it over later.
void startPlayer(PanelRecord& panel, PanelAnimation& animation) {
  if (animation.player && animation.player->running()) return;
  animation.player = std::make_unique<AnimationPlayer>(panel.host, animation.picture,
                                                       animation.place(), panel.backBuffer.get());
}

void detachPanel(HWND host) {
  PanelRecord* panel = panelRecordOf(host);
  if (!panel) return;
  // Has to come before the properties are removed, because the procedure to restore is kept in one
  // of them.
  restorePreviousProc(host, prop::kWidgetPreviousProc);
  // Ending a player waits for its thread; it draws nothing more on the host.
  for (PanelAnimation& animation : panel->animations) animation.player.reset();
  forgetWidgetHost(host);
  for (const char* name :
       {prop::kWidgetPreviousProc, prop::kWidgetPaintsOwnBackground, prop::kWidgetBackgroundDc})
    removeProp(host, name);
  // Comes last because it ends the record used above. panelProc copies oldProc beforehand for this
  // reason.
  panelTable().remove(host);
}

void forEachSkinPanel(const std::function<void(PanelRecord&)>& visit) {
  panelTable().forEach(visit);
}

int skinPanelCount() { return panelTable().count(); }

void clearSkinPanels() { panelTable().clear(); }

// Returns the panel's index in the table, or 0 when refused.
int SkinPanel::attach(HWND host, const PanelOptions& options) {
  // A second attach would make panelProc its own previous procedure and the host's real one would
  // be lost.
  if (!host || !IsWindow(host) || panelRecordOf(host)) return 0;
  int index = 0;
  PanelRecord& panel = panelTable().add(host, index);
  writeProp(host, prop::kOwnerIndex, ownerFrameIndexOf(host));
  registerWidgetHost(host, markWidgetsForRepaint);
  panel.host = host;
  panel.shape = options.shape;
  panel.shadowSides = options.shadowSides;
  panel.border = options.border;
  panel.dividerColour = options.dividerColour;
  panel.picture = options.picture;
  panel.pictureMode = options.pictureMode;
  RECT client{};
  GetClientRect(host, &client);
  panel.clientWidth = client.right;
  panel.clientHeight = client.bottom;
  panel.needsFullPaint = true;
  // Only a host that has children at this moment takes this path; children added later do not set
  // hostsControls.
  if (hasChildren(host) && skin.skinChildControls) {
    // The children sit on the panel: they take their backgrounds from its back buffer.
    skinContainer(host, ContainerOptions{.draw = false, .alpha = 0});
    writeProp(host, prop::kWidgetPaintsOwnBackground, 1);
    writeProp(host, prop::kWidgetAncestor, reinterpret_cast<LONG_PTR>(nearestWidgetAncestor(host)));
    panel.hostsControls = true;
  }
  // Subclassing after skinContainer puts panelProc on top, so it sees messages first and passes
  // them down.
  panel.oldProc = subclassWindow(host, panelProc);
  // The property repeats oldProc because panelProc falls back on it when the host has no record.
  writeProp(host, prop::kWidgetPreviousProc, reinterpret_cast<LONG_PTR>(panel.oldProc));
  // Set only on success, so a refused attach leaves the object with the host it had.
  host_ = host;
  return index;
}

// Fields left out keep their values. Nothing is repainted, so call redraw to show the change.
// Alphas are cut to a byte: 300 becomes 44.
bool SkinPanel::setWash(const PanelWash& wash) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  if (wash.style) panel->washStyle = *wash.style;
  if (wash.colour1) panel->washColour1 = *wash.colour1;
  if (wash.alpha1) panel->washAlpha1 = static_cast<BYTE>(*wash.alpha1);
  if (wash.colour2) panel->washColour2 = *wash.colour2;
  if (wash.alpha2) panel->washAlpha2 = static_cast<BYTE>(*wash.alpha2);
  return true;
}

// The depth goes into radius, so it also sets the corner rounding and how far the panel is inset.
// It is stored unscaled; painting scales it.
bool SkinPanel::setShadow(int sides, int depth, COLORREF colour, int alpha) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  panel->shadowSides = sides;
  panel->radius = depth;
  panel->shadowColour = colour;
  panel->shadowAlpha = static_cast<BYTE>(alpha);
  return redrawRecord(*panel);
}

bool SkinPanel::redraw() {
  PanelRecord* panel = panelRecordOf(host_);
  return panel && redrawRecord(*panel);
}

// Stores the colour without repainting. It shows only if the border flag was set in attach.
bool SkinPanel::setBorderColour(std::optional<COLORREF> colour, std::optional<int> alpha) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  if (colour) panel->borderColour = *colour;
  if (alpha) panel->borderAlpha = static_cast<BYTE>(*alpha);
  return true;
}

// The handler runs on WM_MOUSEHOVER, not on the first mouse move. Null turns the notice off.
bool SkinPanel::setEnterHandler(PanelHandler handler) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  panel->enterHandler = handler;
  return true;
}

bool SkinPanel::setLeaveHandler(PanelHandler handler) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  panel->leaveHandler = handler;
  return true;
}

// An empty picture removes the current one, since painting skips it.
bool SkinPanel::setPicture(const ByteSet& picture, int mode) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  panel->picture = picture;
  panel->pictureMode = mode;
  return redrawRecord(*panel);
}

// Without an index, appends an animation at its natural size; with one, replaces that animation's
// picture and keeps its old size unless a new one is given. Returns the 1-based index, or -1 when
// refused.
int SkinPanel::addAnimation(std::string_view picture, int x, int y, std::optional<int> width,
                            std::optional<int> height, std::optional<int> index) {
  PanelRecord* panel = panelRecordOf(host_);
  int naturalWidth = 0, naturalHeight = 0;
  if (!panel || !pictureSize(picture, naturalWidth, naturalHeight)) return -1;
  PanelAnimation* animation = nullptr;
  if (index) {
    animation = itemAt(panel->animations, *index);
    if (!animation) return -1;
    // startPlayer leaves a running player alone, so the old one must end first or the new picture
    // would never play.
    if (animation->player) animation->player->stop(kPlayerReplaceWaitMs, true);
    animation->player.reset();
  } else {
    panel->animations.emplace_back();
    // Taken after the append, which may move the entries.
    animation = &panel->animations.back();
    animation->width = naturalWidth;
    animation->height = naturalHeight;
  }
  animation->picture = ByteSet(picture);
  animation->x = x;
  animation->y = y;
  if (width) animation->width = *width;
  if (height) animation->height = *height;
  // Replacing the picture also restarts an animation that had been stopped.
  animation->stop = false;
  startPlayer(*panel, *animation);
  return index ? *index : static_cast<int>(panel->animations.size());
}

// A player is given its rectangle when created, so a move ends it and starts another.
bool SkinPanel::moveAnimation(const AnimationPlace& place, int index) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelAnimation* animation = panel ? itemAt(panel->animations, index) : nullptr;
  if (!animation) return false;
  // The player ends showing the panel under the old place.
  if (animation->player) animation->player->stop(kPlayerStopWaitMs, true);
  animation->player.reset();
  if (place.x) animation->x = *place.x;
  if (place.y) animation->y = *place.y;
  if (place.width) animation->width = *place.width;
  if (place.height) animation->height = *place.height;
  // A stopped animation stays stopped and uses the new place when startAnimation is called.
  if (!animation->stop) startPlayer(*panel, *animation);
  return true;
}

// Keeps the entry, so the other indices stay valid and startAnimation can build a new player from
// it.
bool SkinPanel::stopAnimation(int index) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelAnimation* animation = panel ? itemAt(panel->animations, index) : nullptr;
  if (!animation) return false;
  animation->stop = true;
  if (animation->player) animation->player->stop(kPlayerStopWaitMs, true);
  animation->player.reset();
  return true;
}

bool SkinPanel::startAnimation(int index) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelAnimation* animation = panel ? itemAt(panel->animations, index) : nullptr;
  if (!animation) return false;
  animation->stop = false;
  startPlayer(*panel, *animation);
  return true;
}

// Each side falls back on its own: a 64 x 32 picture with only width 100 given is drawn at 100 x
// 32.
bool SkinPanel::addImage(const ByteSet& picture, int x, int y, std::optional<int> width,
                         std::optional<int> height) {
  PanelRecord* panel = panelRecordOf(host_);
  int naturalWidth = 0, naturalHeight = 0;
  if (!panel || !pictureSize(picture, naturalWidth, naturalHeight)) return false;
  panel->images.push_back(
      PanelImage{picture, x, y, width.value_or(naturalWidth), height.value_or(naturalHeight)});
  repaintPanelAreas(*panel, {imageRect(panel->images.back())});
  return true;
}

bool SkinPanel::repaintImage(int index) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  if (!image) return false;
  repaintPanelAreas(*panel, {imageRect(*image)});
  return true;
}

bool SkinPanel::setImage(int index, const PanelImageChange& change) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  if (!image) return false;
  // Saved before the change, so the place the image leaves is shown again too. Moving a 20-wide
  // image from x = 10 to 50 shows 10 to 30 and 50 to 70.
  const RECT old = imageRect(*image);
  if (change.picture) image->picture = *change.picture;
  if (change.x) image->x = *change.x;
  if (change.y) image->y = *change.y;
  if (change.width) image->width = *change.width;
  if (change.height) image->height = *change.height;
  repaintPanelAreas(*panel, {old, imageRect(*image)});
  return true;
}

// -1 means there is no panel, 0 a panel without images.
int SkinPanel::imageCount() const {
  PanelRecord* panel = panelRecordOf(host_);
  return panel ? static_cast<int>(panel->images.size()) : -1;
}

bool SkinPanel::addText(const PanelText& text) {
  PanelRecord* panel = panelRecordOf(host_);
  if (!panel) return false;
  // Texts are drawn in the order they were added, so a later one covers an earlier one.
  panel->texts.push_back(text);
  repaintPanelAreas(*panel, {text.rect});
  return true;
}

int SkinPanel::textCount() const {
  PanelRecord* panel = panelRecordOf(host_);
  return panel ? static_cast<int>(panel->texts.size()) : -1;
}

// An empty result may also mean a bad index or no panel.
Text SkinPanel::getText(int index) const {
  PanelRecord* panel = panelRecordOf(host_);
  const PanelText* text = panel ? itemAt(panel->texts, index) : nullptr;
  return text ? text->text : Text();
}

bool SkinPanel::repaintText(int index) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelText* text = panel ? itemAt(panel->texts, index) : nullptr;
  if (!text) return false;
  repaintPanelAreas(*panel, {text->rect});
  return true;
}

// Replaces the whole item, font, colours and rectangle included, whereas setImage changes only the
// fields given.
bool SkinPanel::setText(int index, const PanelText& text) {
  PanelRecord* panel = panelRecordOf(host_);
  PanelText* item = panel ? itemAt(panel->texts, index) : nullptr;
  if (!item) return false;
  const RECT old = item->rect;
  *item = text;
  repaintPanelAreas(*panel, {old, text.rect});
  return true;
}

// Like the other three getters, gives 0 for a missing image, which is also a possible position;
// imageCount tells the cases apart.
int SkinPanel::imageX(int index) const {
  PanelRecord* panel = panelRecordOf(host_);
  const PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  return image ? image->x : 0;
}

int SkinPanel::imageY(int index) const {
  PanelRecord* panel = panelRecordOf(host_);
  const PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  return image ? image->y : 0;
}

// The width it is drawn at, which may differ from the picture's own.
int SkinPanel::imageWidth(int index) const {
  PanelRecord* panel = panelRecordOf(host_);
  const PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  return image ? image->width : 0;
}

int SkinPanel::imageHeight(int index) const {
  PanelRecord* panel = panelRecordOf(host_);
  const PanelImage* image = panel ? itemAt(panel->images, index) : nullptr;
  return image ? image->height : 0;
}

// The panel keeps ownership. Each composition replaces the DC, so fetch it again after a repaint
// instead of storing it.
HDC SkinPanel::getBackBuffer() const {
  PanelRecord* panel = panelRecordOf(host_);
  return panel ? panel->backBuffer.get() : nullptr;
}
