#pragma once

// The names bound methods give the key and input enumerations: the names their global constants are
// filed under. Included only by the files that bind methods with these types.

#include "core/input/input_enums.h"
#include "core/object/method_arg_type.h"
#include "core/os/keyboard.h"

OV_BIND_ENUM(Key)
OV_BIND_ENUM(KeyModifierMask)
OV_BIND_ENUM(KeyLocation)
OV_BIND_ENUM(MouseButton)
OV_BIND_ENUM(MouseButtonMask)
OV_BIND_ENUM(JoyButton)
OV_BIND_ENUM(JoyAxis)
OV_BIND_ENUM(MIDIMessage)
