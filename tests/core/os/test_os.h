#pragma once

#include "core/os/os.h"
#include "core/string/narrow_string.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/random.h>

// A platform layer for tests: a clock that moves only when told (or when it sleeps), recorded sleeps
// and shell calls, a system clock and time zone the test sets, and the system's random bytes. It
// becomes the OS singleton for its lifetime.
class TestOS : public OS {
public:
	mutable uint64_t ticks_usec = 0;
	mutable std::vector<uint64_t> sleeps; // Every delay_usec, in order.
	bool sleeping_advances_clock = true;
	bool entropy_fails = false; // get_entropy answers FAILED.

	DateTime local_datetime;
	DateTime utc_datetime;
	TimeZoneInfo time_zone;
	double unix_time = 0;
	String locale = "en";
	String user_data_base = "."; // get_user_data_dir_for joins the folder name to it.
	mutable String last_user_dir_name; // What get_user_data_dir_for was last asked for.

	std::vector<std::string> shell_opened;
	std::vector<std::string> created_processes; // "path arg1 arg2 ...".
	std::vector<std::string> internal_features; // Answered by check_internal_feature_support.
	// Standard input: these lines in order, then the end of input.
	std::vector<std::string> stdin_lines;
	size_t stdin_next = 0;
	bool stdin_ended = false;

	void set_writing_movie(bool p_writing) { writing_movie = p_writing; }
	void set_stdout_verbose(bool p_verbose) { stdout_verbose = p_verbose; }
	void set_separate_rendering_thread(bool p_separate) { separate_rendering_thread = p_separate; }

	void initialize() override {}
	void initialize_late() override {}
	void set_main_loop(MainLoop *p_main_loop) override { main_loop = p_main_loop; }
	void delete_main_loop() override { main_loop = nullptr; }
	void finalize() override {}
	void finalize_core() override {}

	bool check_internal_feature_support(const String &p_feature) override {
		for (const std::string &feature : internal_features) {
			if (p_feature == feature.c_str()) {
				return true;
			}
		}
		return false;
	}
	Vector<String> get_video_adapter_driver_info() const override { return Vector<String>(); }
	String get_stdin_string(int64_t p_buffer_size) override {
		if (stdin_next == stdin_lines.size()) {
			stdin_ended = true;
			return String();
		}
		String line;
		line.append_utf8(stdin_lines[stdin_next++].c_str());
		return line;
	}
	bool has_stdin_ended() const override { return stdin_ended; }
	Vector<uint8_t> get_stdin_buffer(int64_t p_buffer_size) override { return Vector<uint8_t>(); }
	// The system's random bytes, as the platform layer draws them; a test may make the source fail.
	Error get_entropy(uint8_t *r_buffer, int32_t p_bytes) override {
		if (entropy_fails || p_bytes < 0) {
			return FAILED;
		}
		int32_t filled = 0;
		while (filled < p_bytes) {
			const ssize_t got = getrandom(r_buffer + filled, size_t(p_bytes - filled), 0);
			if (got < 0 && errno == EINTR) {
				continue;
			}
			if (got <= 0) {
				return FAILED;
			}
			filled += int32_t(got);
		}
		return OK;
	}

	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int32_t *r_exitcode,
			bool p_read_stderr, Mutex *p_pipe_mutex, bool p_open_console) override {
		return ERR_UNAVAILABLE;
	}
	Error create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id,
			bool p_open_console) override {
		String line = p_path;
		for (const List<String>::Element *argument = p_arguments.front(); argument; argument = argument->next()) {
			line += " " + argument->get();
		}
		created_processes.push_back(line.to_utf8_bytes().get_data());
		if (r_child_id != nullptr) {
			*r_child_id = 42;
		}
		return OK;
	}
	Error kill(const ProcessID &p_pid) override { return ERR_UNAVAILABLE; }
	bool is_process_running(const ProcessID &p_pid) const override { return false; }
	int32_t get_process_exit_code(const ProcessID &p_pid) const override { return -1; }

	Error shell_open(const String &p_uri) override {
		shell_opened.push_back(p_uri.to_utf8_bytes().get_data());
		return OK;
	}

	bool has_environment(const String &p_var) const override { return false; }
	String get_environment(const String &p_var) const override { return String(); }
	void set_environment(const String &p_var, const String &p_value) const override {}
	void unset_environment(const String &p_var) const override {}

	String get_name() const override { return "TestOS"; }
	String get_distribution_name() const override { return String(); }
	String get_version() const override { return "1.0"; }
	String get_locale() const override { return locale; }

	MainLoop *get_main_loop() const override { return main_loop; }

	DateTime get_datetime(bool p_utc) const override { return p_utc ? utc_datetime : local_datetime; }
	TimeZoneInfo get_time_zone_info() const override { return time_zone; }
	double get_unix_time() const override { return unix_time; }
	void delay_usec(uint64_t p_usec) const override {
		sleeps.push_back(p_usec);
		if (sleeping_advances_clock) {
			ticks_usec += p_usec;
		}
	}
	uint64_t get_ticks_usec() const override { return ticks_usec; }

	String get_user_data_dir_for(const String &p_user_dir) const override {
		last_user_dir_name = p_user_dir;
		return user_data_base.path_join(p_user_dir);
	}

private:
	MainLoop *main_loop = nullptr;
};
