// The GDI+ flat API as the wrappers of this folder see it: the system header and short names.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

namespace gdip = Gdiplus::DllExports;

using Gdiplus::ARGB;
using Gdiplus::GpStatus;
using Gdiplus::PointF;
using Gdiplus::REAL;
using Gdiplus::RectF;
