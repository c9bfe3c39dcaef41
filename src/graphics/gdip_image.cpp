/*
 * Loads, creates, queries and encodes GDI+ images, and gives access to bitmap pixels. Loading from
 * bytes first fills stream_, which GDI+ then decodes from, so that stream has to last as long as
 * the image. Saving runs the other way: the format's GUID text is matched to an installed encoder,
 * the parameters are packed into one block and the encoder writes to a local MemoryStream whose
 * bytes are returned. GUIDs travel as text in the public methods and are converted at the GDI+
 * call.
 */
#include "graphics/gdip_image.h"

#include <memory>

using namespace Gdiplus;

namespace {

// GUID text in braces, as StringFromGUID2 writes it, and back; an unreadable text gives GUID_NULL.
std::string guidText(const GUID& guid) {
  // The text takes 38 characters and a zero, 39 in all, so it fits.
  WCHAR text[40] = {};
  if (!StringFromGUID2(guid, text, 40)) return {};
  return ansiFromWide(text);
}

GUID guidFromText(std::string_view text) {
  GUID guid = GUID_NULL;
  const std::wstring wide = wideFromAnsi(text);
  // Returns the constant instead of guid, so nothing a failed parse may have left there gets out.
  if (FAILED(CLSIDFromString(wide.c_str(), &guid))) return GUID_NULL;
  return guid;
}

// The class id of the first installed encoder of the format; false when there is none.
bool findEncoder(std::string_view formatGuid, CLSID& encoder) {
  UINT count = 0, size = 0;
  // The size is in bytes and exceeds count times the structure size, because the strings the
  // entries point to follow them in the same block.
  if (gdip::GdipGetImageEncodersSize(&count, &size) != Ok || count == 0 || size == 0) return false;
  std::unique_ptr<char[]> buffer(new char[size]);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.get());
  if (gdip::GdipGetImageEncoders(count, size, codecs) != Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    // Compared as text, so the caller's GUID needs the braces and upper-case digits
    // StringFromGUID2 writes; the same GUID in lower case finds no encoder.
    if (guidText(codecs[i].FormatID) == formatGuid) {
      // Copied out here because the codec block is freed on return.
      encoder = guidFromText(guidText(codecs[i].Clsid));
      return true;
    }
  }
  return false;
}

}  // namespace

// The order matters: GDI+ may still read from the stream while the image exists, so the stream
// goes last. It is released whatever the disposal returned.
bool GdipImage::dispose() {
  const bool disposed = release<GpImage>(gdip::GdipDisposeImage);
  stream_.release();
  return disposed;
}

bool GdipImage::loadFromFile(std::string_view path, bool useColourManagement) {
  const std::wstring wide = wideFromAnsi(path);
  GpImage* created = nullptr;
  const GpStatus status = useColourManagement
                              ? gdip::GdipLoadImageFromFileICM(wide.c_str(), &created)
                              : gdip::GdipLoadImageFromFile(wide.c_str(), &created);
  return adopt(status, created);
}

bool GdipImage::loadFromBytes(std::string_view bytes, bool useColourManagement) {
  // A null stream means the bytes could not be put in memory; GDI+ is then not called and
  // OutOfMemory is reported.
  IStream* stream = stream_.fillFromBytes(bytes);
  GpImage* created = nullptr;
  const GpStatus status = !stream               ? OutOfMemory
                          : useColourManagement ? gdip::GdipLoadImageFromStreamICM(stream, &created)
                                                : gdip::GdipLoadImageFromStream(stream, &created);
  return adopt(status, created);
}

std::string GdipImage::saveToBytes(std::string_view formatGuid,
                                   const std::vector<EncoderParameterValue>& parameters) {
  // A bitmap built in memory reports a raw format that no encoder writes, so it needs an explicit
  // format here. A failed rawFormat gives an empty text, which matches no encoder either.
  const std::string format = formatGuid.empty() ? rawFormat() : std::string(formatGuid);
  CLSID encoder{};
  if (!findEncoder(format, encoder)) return {};

  std::unique_ptr<char[]> block;
  EncoderParameters* packed = nullptr;
  if (!parameters.empty()) {
    // EncoderParameters already contains one EncoderParameter, so the block has one entry to
    // spare: 2 parameters get room for 3.
    block.reset(new char[sizeof(EncoderParameters) + parameters.size() * sizeof(EncoderParameter)]);
    packed = reinterpret_cast<EncoderParameters*>(block.get());
    packed->Count = static_cast<UINT>(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      EncoderParameter& out = packed->Parameter[i];
      out.Guid = guidFromText(parameters[i].guid);
      out.NumberOfValues = parameters[i].count;
      out.Type = parameters[i].type;
      // Only the pointer is copied: the caller's values have to stay alive until this call
      // returns. NumberOfValues counts values of the given type, not bytes.
      out.Value = parameters[i].values;
    }
  }

  MemoryStream output;
  // Starts from no bytes, to get an empty stream for the encoder to write to.
  IStream* stream = output.fillFromBytes({});
  if (!stream) return {};
  if (!note(gdip::GdipSaveImageToStream(nativeImage(), stream, &encoder, packed))) return {};
  // The stream's block may have been replaced while it grew: ask the stream for it.
  HGLOBAL memory = nullptr;
  // The bytes are read only if the stream still uses the block that output holds; with any other
  // handle the result is empty.
  if (FAILED(GetHGlobalFromStream(stream, &memory)) || memory != output.memoryHandle()) return {};
  return output.bytes();
}

// Written by guidText, so the result can be passed straight back to saveToBytes.
std::string GdipImage::rawFormat() const {
  GUID format = GUID_NULL;
  if (!note(gdip::GdipGetImageRawFormat(nativeImage(), &format))) return {};
  return guidText(format);
}

UINT GdipImage::width() const {
  UINT value = 0;
  return note(gdip::GdipGetImageWidth(nativeImage(), &value)) ? value : 0;
}

UINT GdipImage::height() const {
  UINT value = 0;
  return note(gdip::GdipGetImageHeight(nativeImage(), &value)) ? value : 0;
}

// An unreadable dimension text becomes GUID_NULL and is passed on as such. A failed query gives 0.
UINT GdipImage::frameCount(std::string_view dimensionGuid) const {
  const GUID dimension = guidFromText(dimensionGuid);
  UINT count = 0;
  return note(gdip::GdipImageGetFrameCount(nativeImage(), &dimension, &count)) ? count : 0;
}

// Frames count from 0, so the last one is frameCount() - 1. Width, height and pixels then refer to
// the chosen frame.
bool GdipImage::selectFrame(std::string_view dimensionGuid, UINT index) {
  const GUID dimension = guidFromText(dimensionGuid);
  return note(gdip::GdipImageSelectActiveFrame(nativeImage(), &dimension, index));
}

bool GdipImage::frameDelays(std::vector<int>& delays) const {
  constexpr PROPID kFrameDelay = 0x5100;
  UINT size = 0;
  // The size covers the PropertyItem header and its values together.
  if (!note(gdip::GdipGetPropertyItemSize(nativeImage(), kFrameDelay, &size)) || size == 0)
    return false;
  std::unique_ptr<char[]> buffer(new char[size]);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.get());
  if (!note(gdip::GdipGetPropertyItem(nativeImage(), kFrameDelay, size, item))) return false;
  // The value pointer leads into the same buffer, so the delays are copied out before it is freed.
  const auto* values = static_cast<const LONG*>(item->value);
  // length is in bytes and a LONG takes 4: a length of 12 gives 3 delays.
  delays.assign(values, values + item->length / 4);
  return true;
}

// Uses the bitmap functions because native() casts the handle to GpBitmap; the general image
// loader could also return a metafile.
bool GdipBitmap::loadFromFile(std::string_view path, bool useColourManagement) {
  const std::wstring wide = wideFromAnsi(path);
  GpBitmap* created = nullptr;
  const GpStatus status = useColourManagement
                              ? gdip::GdipCreateBitmapFromFileICM(wide.c_str(), &created)
                              : gdip::GdipCreateBitmapFromFile(wide.c_str(), &created);
  return adopt(status, created);
}

bool GdipBitmap::loadFromBytes(std::string_view bytes, bool useColourManagement) {
  IStream* stream = stream_.fillFromBytes(bytes);
  GpBitmap* created = nullptr;
  const GpStatus status = !stream ? OutOfMemory
                          : useColourManagement
                              ? gdip::GdipCreateBitmapFromStreamICM(stream, &created)
                              : gdip::GdipCreateBitmapFromStream(stream, &created);
  return adopt(status, created);
}

// Stride 0 and a null pixel pointer make GDI+ allocate the pixels itself.
bool GdipBitmap::create(int width, int height, int pixelFormat) {
  GpBitmap* created = nullptr;
  const GpStatus status =
      gdip::GdipCreateBitmapFromScan0(width, height, 0, pixelFormat, nullptr, &created);
  return adopt(status, created);
}

// GDI+ wants a stride that is a multiple of 4: a 24-bit row of 5 pixels has 15 bytes and needs a
// stride of 16.
bool GdipBitmap::createOnMemory(int width, int height, int stride, int pixelFormat, void* bits) {
  GpBitmap* created = nullptr;
  const GpStatus status = gdip::GdipCreateBitmapFromScan0(width, height, stride, pixelFormat,
                                                          static_cast<BYTE*>(bits), &created);
  return adopt(status, created);
}

// The HBITMAP is not deleted here and stays with the caller.
bool GdipBitmap::createFromHbitmap(HBITMAP bitmap, HPALETTE palette) {
  GpBitmap* created = nullptr;
  const GpStatus status = gdip::GdipCreateBitmapFromHBITMAP(bitmap, palette, &created);
  return adopt(status, created);
}

// The icon is not destroyed here either.
bool GdipBitmap::createFromHicon(HICON icon) {
  GpBitmap* created = nullptr;
  const GpStatus status = gdip::GdipCreateBitmapFromHICON(icon, &created);
  return adopt(status, created);
}

HBITMAP GdipBitmap::toHbitmap(ARGB background) const {
  HBITMAP bitmap = nullptr;
  return note(gdip::GdipCreateHBITMAPFromBitmap(native(), &bitmap, background)) ? bitmap : nullptr;
}

// 0 is also the value of a fully transparent black pixel, so the result alone does not reveal a
// failure.
ARGB GdipBitmap::getPixel(int x, int y) const {
  ARGB colour = 0;
  return note(gdip::GdipBitmapGetPixel(native(), x, y, &colour)) ? colour : 0;
}

bool GdipBitmap::setPixel(int x, int y, ARGB colour) {
  return note(gdip::GdipBitmapSetPixel(native(), x, y, colour));
}

// On success data holds the address of the rectangle's first row and the stride to step by. The
// stride can be wider than the pixels of a row, so rows are reached through it, not through the
// width.
bool GdipBitmap::lockBits(const Gdiplus::Rect& rect, UINT flags, int pixelFormat,
                          Gdiplus::BitmapData& data) {
  return note(gdip::GdipBitmapLockBits(native(), &rect, flags, pixelFormat, &data));
}

// If the lock worked on a converted copy, pixels written to it reach the bitmap only here.
bool GdipBitmap::unlockBits(Gdiplus::BitmapData& data) {
  return note(gdip::GdipBitmapUnlockBits(native(), &data));
}
