#pragma once

#include "core/object/script_language.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

class Shortcut;
template <class T>
class Ref;

#include <cstdint>

// The debugger's structured records and their Array forms, as the running game writes them and a
// debugger client reads them back. Each deserialize checks the array's size against what its counts
// announce before reading, reports a malformed array and answers false; fields read before a failed
// check keep their new values.

// A script call stack, innermost frame first. Array form: 3 × frames, then file, line and function of
// each frame.
struct ScriptStackDump {
	Vector<ScriptLanguage::StackInfo> frames;

	Array serialize() const;
	// Appends the frames read to those already held.
	bool deserialize(const Array &p_arr);
};

// One script variable, or the result of an evaluation. Array form: name, scope, type code, value (nil
// when it encodes to more than the size limit), type name.
struct ScriptStackVariable {
	String name;
	Variant value;
	int32_t scope = -1; // 0 local, 1 member, 2 global, 3 evaluation result.
	int32_t value_type = -1; // Filled on reading; writing takes the value's own type.
	String type_name; // For an object, its script's global class name or else its class name.

	// A value whose encoding is longer than `p_max_size` bytes is written as nil; a freed object too.
	Array serialize(int p_max_size = 1 << 20) const;
	bool deserialize(const Array &p_arr);
};

// One error or warning with the script stack at the time. Array form: hour, minute, second,
// millisecond, source file, function and line, error, description, warning flag, 3 × entries, then
// file, function and line of each entry.
struct OutputError {
	int32_t hour = -1; // Engine running time of the report.
	int32_t minute = -1;
	int32_t second = -1;
	int32_t millisecond = -1;
	String source_file;
	String source_function;
	int32_t source_line = -1;
	String error;
	String error_description;
	bool warning = false;
	Vector<ScriptLanguage::StackInfo> callstack;

	Array serialize() const;
	bool deserialize(const Array &p_arr);
};

// A shortcut's key events as flat pairs: a physical flag, then the physical key code (when set) or the
// key code, with modifiers. Events that are not key events are skipped on writing, and pairs of the
// wrong types on reading, each with a report.
namespace DebuggerMarshalls {
Array serialize_key_shortcut(const Ref<Shortcut> &p_shortcut);
// Null when the array has an odd size or yields no key event.
Ref<Shortcut> deserialize_key_shortcut(const Array &p_keys);
} // namespace DebuggerMarshalls
