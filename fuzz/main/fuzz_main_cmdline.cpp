#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/string_name.h"
#include "core/variant/variant_type_tables.h"
#include "main/main.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The least OS layer the argument loop needs: it prints, and nothing else is asked of it.
class FuzzMainCmdlineOS : public OS {
public:
	void initialize() override {}
	void initialize_late() override {}
	void set_main_loop(MainLoop *p_main_loop) override {}
	void delete_main_loop() override {}
	void finalize() override {}
	void finalize_core() override {}
	bool check_internal_feature_support(const String &p_feature) override { return false; }
	Vector<String> get_video_adapter_driver_info() const override { return Vector<String>(); }
	String get_stdin_string(int64_t p_buffer_size) override { return String(); }
	Vector<uint8_t> get_stdin_buffer(int64_t p_buffer_size) override { return Vector<uint8_t>(); }
	Error get_entropy(uint8_t *r_buffer, int32_t p_bytes) override { return FAILED; }
	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int32_t *r_exitcode,
			bool p_read_stderr, Mutex *p_pipe_mutex, bool p_open_console) override {
		return FAILED;
	}
	Error create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id,
			bool p_open_console) override {
		return FAILED;
	}
	Error kill(const ProcessID &p_pid) override { return FAILED; }
	bool is_process_running(const ProcessID &p_pid) const override { return false; }
	int32_t get_process_exit_code(const ProcessID &p_pid) const override { return -1; }
	bool has_environment(const String &p_var) const override { return false; }
	String get_environment(const String &p_var) const override { return String(); }
	void set_environment(const String &p_var, const String &p_value) const override {}
	void unset_environment(const String &p_var) const override {}
	String get_name() const override { return "Fuzz"; }
	String get_distribution_name() const override { return String(); }
	String get_version() const override { return String(); }
	MainLoop *get_main_loop() const override { return nullptr; }
	DateTime get_datetime(bool p_utc) const override { return DateTime(); }
	TimeZoneInfo get_time_zone_info() const override { return TimeZoneInfo(); }
	void delay_usec(uint64_t p_usec) const override {}
	uint64_t get_ticks_usec() const override { return 0; }
};

} // namespace

// The command line is outside input: any words, split at zero bytes, get a message or land in the
// game's arguments, on fresh start-up state each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static Engine *engine = [] {
		StringName::setup();
		register_variant_type_tables();
		Object::initialize_class();
		static FuzzMainCmdlineOS os;
		atexit([] { ClassDB::cleanup(); });
		return memnew(Engine);
	}();
	List<String> args;
	size_t start = 0;
	for (size_t i = 0; i <= p_size; i++) {
		if (i == p_size || p_data[i] == 0) {
			String word;
			word.append_utf8(reinterpret_cast<const char *>(p_data + start), int64_t(i - start));
			args.push_back(word);
			start = i + 1;
		}
	}
	const Error error = Main::parse_command_line(args);
	if (error != OK && error != ERR_HELP && error != ERR_INVALID_PARAMETER) {
		__builtin_trap();
	}
	engine->set_write_movie_path(String());
	engine->set_print_header(true);
	return 0;
}
