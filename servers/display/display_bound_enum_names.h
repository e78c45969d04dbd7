#pragma once

// The names under which the display binding files describe enumeration arguments to scripts. They
// live in one header because several binding files of this folder share them and a unity batch
// must see each name once. The display server's enumerations are declared in DisplayServerEnums but
// belong, for scripts, to DisplayServer: "DisplayServer::Feature" is seen as DisplayServer.Feature.
// Included only by binding files.

#include "core/input/input_enums.h"
#include "core/math/math_defs.h"
#include "core/object/method_arg_type.h"
#include "core/os/keyboard.h"
#include "servers/display/display_server_enums.h"

OV_BIND_ENUM(Key)
OV_BIND_ENUM(MouseButtonMask)
OV_BIND_ENUM(HorizontalAlignment)

#define DISPLAY_SERVER_BIND_ENUM(m_enum)                                      \
	template <>                                                               \
	struct BoundEnumName<DisplayServerEnums::m_enum> {                        \
		static const char *qualified() { return "DisplayServer::" #m_enum; } \
	};

DISPLAY_SERVER_BIND_ENUM(Feature)
DISPLAY_SERVER_BIND_ENUM(MouseMode)
DISPLAY_SERVER_BIND_ENUM(ScreenOrientation)
DISPLAY_SERVER_BIND_ENUM(VirtualKeyboardType)
DISPLAY_SERVER_BIND_ENUM(CursorShape)
DISPLAY_SERVER_BIND_ENUM(FileDialogMode)
DISPLAY_SERVER_BIND_ENUM(WindowMode)
DISPLAY_SERVER_BIND_ENUM(ProgressState)
DISPLAY_SERVER_BIND_ENUM(WindowFlags)
DISPLAY_SERVER_BIND_ENUM(WindowEvent)
DISPLAY_SERVER_BIND_ENUM(WindowResizeEdge)
DISPLAY_SERVER_BIND_ENUM(VSyncMode)
DISPLAY_SERVER_BIND_ENUM(HandleType)
DISPLAY_SERVER_BIND_ENUM(TTSUtteranceEvent)
DISPLAY_SERVER_BIND_ENUM(AccessibilityRole)
DISPLAY_SERVER_BIND_ENUM(AccessibilityPopupType)
DISPLAY_SERVER_BIND_ENUM(AccessibilityFlags)
DISPLAY_SERVER_BIND_ENUM(AccessibilityAction)
DISPLAY_SERVER_BIND_ENUM(AccessibilityLiveMode)
DISPLAY_SERVER_BIND_ENUM(AccessibilityScrollUnit)
DISPLAY_SERVER_BIND_ENUM(AccessibilityScrollHint)

#undef DISPLAY_SERVER_BIND_ENUM
