// Ownership of the GDI+ wrappers: every native object is released exactly once, and the shared
// status tells what the last call did.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "graphics/gdip_brushes.h"
#include "graphics/gdip_font.h"
#include "graphics/gdip_graphics.h"
#include "graphics/gdip_image.h"
#include "graphics/gdip_path.h"
#include "graphics/gdip_pen.h"
#include "graphics/gdip_string_format.h"
#include "skin/core/memory_dc.h"
#include "skin/support/skin_test_support.h"

namespace {

// Checks ownership by counting: liveGdipObjects is read before a wrapper is made, while it holds
// its native object and after it is gone. The table from wrapperKinds pairs a maker with an
// explicit delete for each kind, so two cases run the same steps over all of them. The counts are
// compared with the value at the start of each round, so objects already alive elsewhere do not
// matter. The last two cases follow the shared lastStatus instead, which each GDI+ call
// overwrites.
class GdipObjectsTest : public testing::Test {
 protected:
  void SetUp() override { ensureSkinModule(); }
};

// A wrapper of one kind: how to make it hold a native object and how to delete it explicitly.
struct WrapperKind {
  const char* name;
  // The result is destroyed through a GdipObject pointer, so the release in the scope tests relies
  // on the base having a virtual destructor.
  std::function<std::unique_ptr<GdipObject>()> make;
  std::function<bool(GdipObject&)> explicitDelete;
};

// Turns a delete method of T into a function on the base type, so that one table can hold them
// all. The static_cast is unchecked: a row must pair its maker with a method of the same class or
// of one of its bases, as the brush rows do with GdipBrush.
template <typename T>
std::function<bool(GdipObject&)> deleter(bool (T::*method)()) {
  return [method](GdipObject& object) { return (static_cast<T&>(object).*method)(); };
}

// The DC is made on the first call and shared by later ones, so making a graphics object again
// does not make another DC.
HDC scratchDc() {
  static HDC dc = createRegisteredDc(16, 16);
  return dc;
}

// Each maker must leave exactly one more native object alive than before. Makers do not check that
// creation worked; a failure shows up as a null handle in the test that uses the row.
std::vector<WrapperKind> wrapperKinds() {
  return {
      {"graphics",
       [] {
         auto g = std::make_unique<GdipGraphics>();
         g->createFromHdc(scratchDc());
         return g;
       },
       deleter(&GdipGraphics::deleteGraphics)},
      {"font",
       [] {
         auto f = std::make_unique<GdipFont>();
         f->create("宋体", 12);
         return f;
       },
       deleter(&GdipFont::deleteFont)},
      {"font family",
       [] {
         auto f = std::make_unique<GdipFontFamily>();
         f->createFromName("宋体");
         return f;
       },
       deleter(&GdipFontFamily::deleteFamily)},
      {"path",
       [] {
         auto p = std::make_unique<GdipPath>();
         p->create();
         return p;
       },
       deleter(&GdipPath::deletePath)},
      {"pen",
       [] {
         auto p = std::make_unique<GdipPen>();
         p->create(0xFF000000, 2);
         return p;
       },
       deleter(&GdipPen::deletePen)},
      {"solid brush",
       [] {
         auto b = std::make_unique<GdipSolidBrush>();
         b->create(0xFF112233);
         return b;
       },
       deleter(&GdipBrush::deleteBrush)},
      {"linear gradient brush",
       [] {
         auto b = std::make_unique<GdipLinearGradientBrush>();
         b->create(PointF(0, 0), PointF(0, 10), 0xFF000000, 0x00FFFFFF);
         return b;
       },
       deleter(&GdipBrush::deleteBrush)},
      {"path gradient brush",
       [] {
         // The path is only needed to build the brush and is released when the lambda returns,
         // which leaves the brush as the one extra object.
         GdipPath path;
         path.create();
         path.addEllipse(0, 0, 10, 10);
         auto b = std::make_unique<GdipPathGradientBrush>();
         b->createFromPath(path);
         return b;
       },
       deleter(&GdipBrush::deleteBrush)},
      {"texture brush",
       [] {
         // The tile, like the path above, must be gone on return or the count would be two higher
         // instead of one.
         GdipBitmap tile;
         tile.create(4, 4);
         auto b = std::make_unique<GdipTextureBrush>();
         b->create(tile);
         return b;
       },
       deleter(&GdipBrush::deleteBrush)},
      {"string format",
       [] {
         auto f = std::make_unique<GdipStringFormat>();
         f->create();
         return f;
       },
       deleter(&GdipStringFormat::deleteFormat)},
      {"bitmap",
       [] {
         auto b = std::make_unique<GdipBitmap>();
         b->create(8, 8);
         return b;
       },
       deleter(&GdipImage::dispose)},
      {"region",
       [] {
         auto r = std::make_unique<GdipRegion>();
         r->createFromRect(RectF(0, 0, 5, 5));
         return r;
       },
       deleter(&GdipRegion::deleteRegion)},
      {"matrix",
       [] {
         auto m = std::make_unique<GdipMatrix>();
         m->create();
         return m;
       },
       deleter(&GdipMatrix::deleteMatrix)},
  };
}

}  // namespace

TEST_F(GdipObjectsTest, EveryWrapperReleasesItsNativeObjectOnceWhenItGoesOutOfScope) {
  for (const WrapperKind& kind : wrapperKinds()) {
    SCOPED_TRACE(kind.name);
    const long before = liveGdipObjects();
    {
      auto wrapper = kind.make();
      // Stops here when creation failed, since the counts below would then say nothing about
      // release.
      ASSERT_NE(wrapper->handle(), nullptr);
      EXPECT_EQ(liveGdipObjects(), before + 1);
    }
    EXPECT_EQ(liveGdipObjects(), before);
  }
}

TEST_F(GdipObjectsTest, AnExplicitDeleteThenDestructionReleasesOnce) {
  for (const WrapperKind& kind : wrapperKinds()) {
    SCOPED_TRACE(kind.name);
    const long before = liveGdipObjects();
    {
      auto wrapper = kind.make();
      EXPECT_TRUE(kind.explicitDelete(*wrapper));
      EXPECT_EQ(wrapper->handle(), nullptr);
      EXPECT_EQ(liveGdipObjects(), before);
      // A second delete finds the wrapper empty.
      EXPECT_FALSE(kind.explicitDelete(*wrapper));
    }
    // The destructor must not release again. Starting from 5 live objects, the count is 6 after
    // make, 5 after the explicit delete and still 5 here.
    EXPECT_EQ(liveGdipObjects(), before);
  }
}

TEST_F(GdipObjectsTest, DeletingAnEmptyWrapperCallsNothingAndReturnsFalse) {
  lastStatus = 99;  // any GDI+ call would overwrite it
  GdipGraphics graphics;
  GdipPen pen;
  GdipSolidBrush brush;
  GdipBitmap bitmap;
  // None of these wrappers was given a native object, so each delete must return before it reaches
  // GDI+, and the marker 99 survives.
  EXPECT_FALSE(graphics.deleteGraphics());
  EXPECT_FALSE(pen.deletePen());
  EXPECT_FALSE(brush.deleteBrush());
  EXPECT_FALSE(bitmap.dispose());
  EXPECT_EQ(lastStatus, 99);
}

TEST_F(GdipObjectsTest, LastStatusHoldsTheStatusOfTheMostRecentCall) {
  GdipGraphics empty;
  GdipPen pen;
  // The pen is valid, so the failure below can only come from the graphics object that was never
  // created.
  pen.create(0xFF000000);
  EXPECT_FALSE(empty.drawLine(pen, 0, 0, 5, 5));
  EXPECT_EQ(lastStatus, Gdiplus::InvalidParameter);
  GdipGraphics graphics;
  ASSERT_TRUE(graphics.createFromHdc(scratchDc()));
  EXPECT_TRUE(graphics.drawLine(pen, 0, 0, 5, 5));
  // A later success replaces the earlier error, so a caller has to read the status before making
  // the next GDI+ call.
  EXPECT_EQ(lastStatus, Gdiplus::Ok);
}
