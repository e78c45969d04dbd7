#pragma once

#include "core/debugger/engine_profiler.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"

#include <cstdint>

class ScriptLanguage;

namespace CoreBind {

// The engine debugger as scripts and extensions see it, published as the singleton "EngineDebugger":
// the profiler and capture registries, messages and breaks for the active debugger, and the script
// debugger's breakpoints and stepping counters. It keeps the profilers and capture callables that
// scripts register through it alive, and adapts each callable to the registry's capture function. The
// methods that need a running debugger report and return their default without one.
class EngineDebugger : public Object {
	OVCLASS(EngineDebugger, Object);

	static inline EngineDebugger *singleton = nullptr;

	// The registry entry of each capture points at the Callable stored here, so an entry stays put
	// while registered.
	HashMap<StringName, Callable> captures;
	HashMap<StringName, Ref<EngineProfiler>> profilers;

protected:
	static void _bind_methods();

public:
	static EngineDebugger *get_singleton() { return singleton; }

	bool is_active();

	void register_profiler(const StringName &p_name, const Ref<EngineProfiler> &p_profiler);
	void unregister_profiler(const StringName &p_name);
	bool is_profiling(const StringName &p_name);
	bool has_profiler(const StringName &p_name);
	void profiler_add_frame_data(const StringName &p_name, const Array &p_data);
	// Without a debugger, nothing happens and nothing is reported.
	void profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_opts = Array());

	// The callable takes the message and the data array and answers true when it handled the message.
	void register_message_capture(const StringName &p_name, const Callable &p_callable);
	void unregister_message_capture(const StringName &p_name);
	bool has_capture(const StringName &p_name);

	void line_poll();
	void send_message(const String &p_msg, const Array &p_data);
	void debug(bool p_can_continue = true, bool p_is_error_breakpoint = false);
	// Breaks with the language as the calling thread's break language.
	void script_debug(ScriptLanguage *p_lang, bool p_can_continue = true, bool p_is_error_breakpoint = false);

	// The calling thread's stepping counters.
	void set_lines_left(int p_lines);
	int get_lines_left() const;
	void set_depth(int p_depth);
	int get_depth() const;

	bool is_breakpoint(int p_line, const StringName &p_source) const;
	bool is_skipping_breakpoints() const;
	void insert_breakpoint(int p_line, const StringName &p_source);
	void remove_breakpoint(int p_line, const StringName &p_source);
	void clear_breakpoints();

	EngineDebugger();
	// Takes its captures out of the registry and lets go of its profilers.
	~EngineDebugger() override;
};

} // namespace CoreBind
