#pragma once

#include "core/debugger/debugger_marshalls.h"
#include "core/debugger/engine_debugger.h"
#include "core/debugger/engine_profiler.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"

#include <atomic>
#include <cstdint>

class Object;
class RemoteDebuggerPeer;

// The engine debugger in use when the game was started with a remote address. It owns the peer and
// turns engine activity into messages for the tool: printed text and error reports (limited per second,
// batched and sent at each flush), profiler data, and the break loop's conversation. Incoming messages
// are queued per thread and handed to the message captures by the text before their first ':'; it
// registers the captures "core" and "profiler" and, when a "Performance" object exists, the
// "performance" profiler that streams its monitors once a second.
class RemoteDebugger : public EngineDebugger {
	friend struct RemoteDebuggerTestAccess;

public:
	enum OutputType {
		OUTPUT_TYPE_LOG = 0,
		OUTPUT_TYPE_ERROR = 1,
		OUTPUT_TYPE_RICH = 2,
	};

	// Samples the "Performance" object's monitors once a second and sends them as
	// "performance:profile_frame", with "performance:profile_names" first whenever its custom monitors
	// changed.
	class PerformanceProfiler : public EngineProfiler {
		OVCLASS(PerformanceProfiler, EngineProfiler);
		friend struct RemoteDebuggerTestAccess;

		Object *performance = nullptr; // Not owned.
		uint64_t last_tick_msec = 0;
		uint64_t last_names_time = 0;

		void tick_at(uint64_t p_now_msec);

	public:
		void toggle(bool p_enable, const Array &p_opts) override;
		void add(const Array &p_data) override;
		void tick(double p_frame_time, double p_process_time, double p_physics_time,
				double p_physics_frame_time) override;

		explicit PerformanceProfiler(Object *p_performance) :
				performance(p_performance) {}
		PerformanceProfiler() = default;
	};

private:
	struct OutputLine {
		String text;
		int32_t type = OUTPUT_TYPE_LOG;
	};
	struct ThreadMessage {
		String message;
		Array data;
	};

	Ref<PerformanceProfiler> performance_profiler;
	Ref<RemoteDebuggerPeer> peer;
	List<OutputLine> output_lines;
	List<OutputError> errors;
	int32_t dropped_message_count = 0;
	int32_t max_errors_per_second = 400;
	int32_t max_chars_per_second = 32768;
	int32_t max_warnings_per_second = 400;
	int32_t dropped_error_count = 0;
	int32_t dropped_warning_count = 0;
	std::atomic<int32_t> char_count{ 0 }; // Read without the lock by the print handler.
	int32_t error_count = 0;
	int32_t warning_count = 0;
	uint64_t last_reset_msec = 0;
	bool reload_all_requested = false;
	Array reload_paths;
	Mutex mutex; // Recursive.
	std::atomic<bool> flushing{ false };
	std::atomic<Thread::ID> flushing_thread{ Thread::UNASSIGNED_ID };
	HashMap<Thread::ID, List<ThreadMessage>> messages;
	HashSet<Thread::ID> breaking_threads;
	PrintHandlerRecord print_handler;
	ErrorHandlerRecord error_handler;

	static void _on_print(void *p_this, const String &p_string, bool p_error, bool p_rich);
	static void _on_error(void *p_this, const char *p_func, const char *p_file, int p_line, const char *p_err,
			const char *p_descr, bool p_editor_notify, ErrorKind p_type);
	static Error _core_capture(void *p_user, const String &p_cmd, const Array &p_data, bool &r_captured);
	static Error _profiler_capture(void *p_user, const String &p_cmd, const Array &p_data, bool &r_captured);
	static OutputError _make_overflow_error(const String &p_err, const String &p_descr);

	// Monotonic milliseconds, the clock of the per-second window and of the error records.
	static uint64_t _now_msec();
	bool is_peer_connected();
	bool is_flushing_on_this_thread() const;
	Error _post_message(const String &p_msg, const Array &p_data);
	void _poll_messages();
	bool _has_message();
	Array _get_message();
	Error _try_capture(const String &p_msg, const Array &p_data, bool &r_captured);
	void _reload_requested_scripts();
	void _send_frame_variables(const List<String> &p_names, const List<Variant> &p_values, int p_scope);
	void _send_stack_frame_vars(ScriptLanguage *p_language, const Array &p_data);
	// False when the break must end without evaluating.
	bool _evaluate(ScriptLanguage *p_language, const Array &p_data);

public:
	// Lets the display server process and drop pending window events while the main thread waits in
	// a break; the display server installs it when it is constructed.
	static inline void (*display_events_dropper)() = nullptr;

	void flush_pending();

	void poll_events(bool p_is_idle) override;
	void send_message(const String &p_msg, const Array &p_data) override;
	void send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type) override;
	void debug(bool p_can_continue = true, bool p_is_error_breakpoint = false) override;

	explicit RemoteDebugger(const Ref<RemoteDebuggerPeer> &p_peer);
	~RemoteDebugger() override;
};
