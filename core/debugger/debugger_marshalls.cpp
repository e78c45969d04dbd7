#include "core/debugger/debugger_marshalls.h"

#include "core/input/input_event.h"
#include "core/input/shortcut.h"
#include "core/io/marshalls.h"
#include "core/reporting/error_macros.h"

// The sizes are compared as unsigned 32-bit numbers, so that a negative count reads as a huge one and
// is refused as too short.
#define DEBUGGER_MARSHALLS_CHECK_SIZE(m_expected, m_name)                                          \
	FAIL_COND_V_MSG((uint32_t)p_arr.size() < (uint32_t)(m_expected), false,                        \
			debugger_marshalls_malformed(m_name, "short", uint32_t(m_expected), p_arr.size()))
#define DEBUGGER_MARSHALLS_CHECK_END(m_expected, m_name)                                           \
	FAIL_COND_V_MSG((uint32_t)p_arr.size() > (uint32_t)m_expected, false,                          \
			debugger_marshalls_malformed(m_name, "long", uint32_t(m_expected), p_arr.size()))

namespace {

String debugger_marshalls_malformed(const char *p_record, const char *p_short_or_long, uint32_t p_expected,
		int64_t p_actual) {
	return "Malformed " + String(p_record) + " message from script debugger, message too " + p_short_or_long +
			". Expected size: " + String::num_uint64(p_expected) + ", actual size: " + String::num_int64(p_actual);
}

// Whether the array holds the `p_first` elements before the triples plus every whole triple the count
// announces.
bool debugger_marshalls_holds_triples(const Array &p_arr, uint64_t p_first, uint32_t p_count) {
	return uint64_t(p_arr.size()) >= p_first + 3 * uint64_t(p_count / 3);
}

} // namespace

Array ScriptStackDump::serialize() const {
	Array arr;
	arr.push_back(frames.size() * 3);
	for (int64_t i = 0; i < frames.size(); i++) {
		arr.push_back(frames[i].file);
		arr.push_back(frames[i].line);
		arr.push_back(frames[i].function);
	}
	return arr;
}

bool ScriptStackDump::deserialize(const Array &p_arr) {
	DEBUGGER_MARSHALLS_CHECK_SIZE(1, "ScriptStackDump");
	const uint32_t size = uint32_t(int64_t(p_arr[0]));
	DEBUGGER_MARSHALLS_CHECK_SIZE(size, "ScriptStackDump");
	FAIL_COND_V_MSG(!debugger_marshalls_holds_triples(p_arr, 1, size), false,
			debugger_marshalls_malformed("ScriptStackDump", "short", size, p_arr.size()));
	int64_t idx = 1;
	for (uint32_t i = 0; i < size / 3; i++) {
		ScriptLanguage::StackInfo frame;
		frame.file = p_arr[idx];
		frame.line = int32_t(int64_t(p_arr[idx + 1]));
		frame.function = p_arr[idx + 2];
		frames.push_back(frame);
		idx += 3;
	}
	DEBUGGER_MARSHALLS_CHECK_END(idx, "ScriptStackDump");
	return true;
}

Array ScriptStackVariable::serialize(int p_max_size) const {
	Variant sent = value;
	if (value.get_type() == Variant::OBJECT && value.get_live_object() == nullptr) {
		sent = Variant();
	}
	int len = 0;
	const Error err = encode_variant(sent, nullptr, len, false);
	if (err != OK) {
		REPORT_ERROR("Failed to encode variant.");
	}

	Array arr;
	arr.push_back(name);
	arr.push_back(scope);
	arr.push_back(int64_t(value.get_type()));
	arr.push_back(len > p_max_size ? Variant() : sent);
	arr.push_back(type_name);
	return arr;
}

bool ScriptStackVariable::deserialize(const Array &p_arr) {
	DEBUGGER_MARSHALLS_CHECK_SIZE(5, "ScriptStackVariable");
	name = p_arr[0];
	scope = int32_t(int64_t(p_arr[1]));
	value_type = int32_t(int64_t(p_arr[2]));
	value = p_arr[3];
	type_name = p_arr[4];
	DEBUGGER_MARSHALLS_CHECK_END(5, "ScriptStackVariable");
	return true;
}

Array OutputError::serialize() const {
	Array arr;
	arr.push_back(hour);
	arr.push_back(minute);
	arr.push_back(second);
	arr.push_back(millisecond);
	arr.push_back(source_file);
	arr.push_back(source_function);
	arr.push_back(source_line);
	arr.push_back(error);
	arr.push_back(error_description);
	arr.push_back(warning);
	arr.push_back(callstack.size() * 3);
	for (int64_t i = 0; i < callstack.size(); i++) {
		arr.push_back(callstack[i].file);
		arr.push_back(callstack[i].function);
		arr.push_back(callstack[i].line);
	}
	return arr;
}

bool OutputError::deserialize(const Array &p_arr) {
	DEBUGGER_MARSHALLS_CHECK_SIZE(11, "OutputError");
	hour = int32_t(int64_t(p_arr[0]));
	minute = int32_t(int64_t(p_arr[1]));
	second = int32_t(int64_t(p_arr[2]));
	millisecond = int32_t(int64_t(p_arr[3]));
	source_file = p_arr[4];
	source_function = p_arr[5];
	source_line = int32_t(int64_t(p_arr[6]));
	error = p_arr[7];
	error_description = p_arr[8];
	warning = p_arr[9];
	const uint32_t stack_size = uint32_t(int64_t(p_arr[10]));
	DEBUGGER_MARSHALLS_CHECK_SIZE(stack_size, "OutputError");
	FAIL_COND_V_MSG(!debugger_marshalls_holds_triples(p_arr, 11, stack_size), false,
			debugger_marshalls_malformed("OutputError", "short", stack_size, p_arr.size()));
	callstack.resize(stack_size / 3);
	int64_t idx = 11;
	for (int64_t i = 0; i < callstack.size(); i++) {
		ScriptLanguage::StackInfo &entry = callstack.write[i];
		entry.file = p_arr[idx];
		entry.function = p_arr[idx + 1];
		entry.line = int32_t(int64_t(p_arr[idx + 2]));
		idx += 3;
	}
	DEBUGGER_MARSHALLS_CHECK_END(idx, "OutputError");
	return true;
}

Array DebuggerMarshalls::serialize_key_shortcut(const Ref<Shortcut> &p_shortcut) {
	FAIL_COND_V(p_shortcut.is_null(), Array());
	Array keys;
	const Array events = p_shortcut->get_events();
	for (int64_t i = 0; i < events.size(); i++) {
		const Ref<InputEventKey> kev = events[i];
		CONTINUE_COND(kev.is_null());
		if (kev->get_physical_keycode() != KEY_NONE) {
			keys.push_back(true);
			keys.push_back(int64_t(kev->get_physical_keycode_with_modifiers()));
		} else {
			keys.push_back(false);
			keys.push_back(int64_t(kev->get_keycode_with_modifiers()));
		}
	}
	return keys;
}

Ref<Shortcut> DebuggerMarshalls::deserialize_key_shortcut(const Array &p_keys) {
	FAIL_COND_V(p_keys.size() % 2 != 0, Ref<Shortcut>());
	Array key_events;
	for (int64_t i = 0; i < p_keys.size(); i += 2) {
		CONTINUE_COND(p_keys[i].get_type() != Variant::BOOL);
		CONTINUE_COND(p_keys[i + 1].get_type() != Variant::INT);
		key_events.push_back(InputEventKey::create_reference(Key(int64_t(p_keys[i + 1])), bool(p_keys[i])));
	}
	if (key_events.is_empty()) {
		return Ref<Shortcut>();
	}
	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	shortcut->set_events(key_events);
	return shortcut;
}
