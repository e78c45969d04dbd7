#pragma once

// The names under which the text server's binding describes enumeration arguments to scripts
// ("TextServer::Direction" is seen as TextServer.Direction). Included only by the files that bind or
// declare script-overridable text server operations.

#include "core/math/math_defs.h"
#include "core/object/method_arg_type.h"
#include "core/object/ref_counted.h"
#include "servers/text/text_server.h"

OV_BIND_ENUM(TextServer::FontAntialiasing)
OV_BIND_ENUM(TextServer::FontLCDSubpixelLayout)
OV_BIND_ENUM(TextServer::Direction)
OV_BIND_ENUM(TextServer::Orientation)
OV_BIND_ENUM(TextServer::JustificationFlag)
OV_BIND_ENUM(TextServer::AutowrapMode)
OV_BIND_ENUM(TextServer::LineBreakFlag)
OV_BIND_ENUM(TextServer::VisibleCharactersBehavior)
OV_BIND_ENUM(TextServer::OverrunBehavior)
OV_BIND_ENUM(TextServer::TextOverrunFlag)
OV_BIND_ENUM(TextServer::GraphemeFlag)
OV_BIND_ENUM(TextServer::Hinting)
OV_BIND_ENUM(TextServer::SubpixelPositioning)
OV_BIND_ENUM(TextServer::Feature)
OV_BIND_ENUM(TextServer::ContourPointTag)
OV_BIND_ENUM(TextServer::SpacingType)
OV_BIND_ENUM(TextServer::FontStyle)
OV_BIND_ENUM(TextServer::StructuredTextParser)
OV_BIND_ENUM(TextServer::FixedSizeScaleMode)

OV_BIND_ENUM(InlineAlignment)

// What a native pointer of an extension's override points to, as its description names it.
template <>
struct NativePointeeName<const Glyph> {
	static const char *name() { return "const Glyph"; }
};

template <>
struct NativePointeeName<CaretInfo> {
	static const char *name() { return "CaretInfo"; }
};
