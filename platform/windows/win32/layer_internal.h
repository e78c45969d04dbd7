#pragma once

#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/sim.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What the sources of the layer share and nothing outside it includes: handle objects, the
// translation of errors, text and paths, and the simulated system's settings.
namespace win32::layer {

// Handles. A handle is the address of a LayerObject recorded in the handle table; its kind says
// which calls accept it.
enum class HandleKind {
	MODULE,
	STD_STREAM,
};
struct LayerObject {
	HandleKind kind;
	explicit LayerObject(HandleKind p_kind) :
			kind(p_kind) {}
	virtual ~LayerObject() = default;
};
HANDLE register_handle(LayerObject *p_object);
// Null (with ERROR_INVALID_HANDLE) for a handle not in the table or of another kind.
LayerObject *find_handle(const void *p_handle, HandleKind p_kind);
// Takes the handle out of the table; the caller deletes the object.
bool unregister_handle(const void *p_handle);

// The system error number of an errno value.
DWORD error_from_errno(int p_errno);
void set_last_error_from_errno(int p_errno);

// UTF-16 and UTF-8. Unpaired surrogates become U+FFFD.
std::string to_utf8(const WCHAR *p_text);
std::string to_utf8(const std::u16string &p_text);
std::u16string to_utf16(const std::string &p_text);
// Copies with the terminator when it fits: answers the characters written, or the size needed
// (terminator included) with nothing written.
DWORD copy_out(const std::u16string &p_text, LPWSTR r_buffer, DWORD p_buffer_length);

// Paths. A leading "\\?\" goes, backslashes become "/", a drive letter goes through the drive map and
// a UNC path through the network roots. Answers ERROR_SUCCESS or the error to set.
DWORD posix_path_from_windows(LPCWSTR p_path, std::string &r_path);
// The drive form of a POSIX path, through the drive whose root holds it most closely.
std::u16string windows_path_from_posix(const std::string &p_path);

// The process environment, read under the layer's environment lock; false when the variable is unset.
bool read_environment(const std::string &p_name, std::string &r_value);

// Time.
bool fake_clock_on();
// The fake clock moves by the milliseconds slept or waited.
void fake_clock_pass_ms(DWORD p_milliseconds);
uint64_t system_file_time();

// Settings of the simulated system that the layer reads while running: under the mutex.
struct SimState {
	std::mutex mutex;
	std::atomic<bool> fake_clock{ false }; // Read without the mutex on every counter read.
	int64_t frequency = 1000000000;
	int64_t counter = 0;
	int64_t counter_step = 0;
	uint64_t file_time = 0;
	std::vector<DWORD> sleeps;
	std::vector<DWORD> message_waits;
	std::vector<std::string> timer_period_calls;
	std::vector<sim::MessageBoxRecord> message_boxes;
	std::set<sim::Failure> failures;
	std::set<std::pair<std::string, std::string>> hidden_exports; // Lower-case module, name.
	std::map<char16_t, std::string> drives; // Upper-case letter to root.
	std::map<std::u16string, std::string> network_roots; // Lower-case "\\server\share" to root.
	std::map<DWORD, std::pair<bool, DWORD>> consoles; // Standard handle to (console, mode).
	std::map<DWORD, int> std_fds; // Standard handle to the descriptor it stands for, in place of 0, 1, 2.
	WORD ui_language = 0; // 0: from the environment.
	std::map<std::pair<uint64_t, uint64_t>, sim::ClassFactory> com_classes; // By the CLSID's bytes.
};
SimState &sim_state();
bool sim_failure(sim::Failure p_failure);

// Facts read before the run-time library is initialised (the process entry): constant-initialised
// plain data, no constructor runs for them.
struct EarlyFacts {
	uint64_t feature_overridden; // Bit n: feature n has a simulated answer.
	uint64_t feature_present; // Bit n: the simulated answer for feature n.
	bool record_message_boxes; // Only tests record; the process entry never allocates.
};
extern EarlyFacts early_facts;

// The classes CoCreateInstance knows, by CLSID.
sim::ClassFactory find_com_class(REFCLSID p_clsid);
std::pair<uint64_t, uint64_t> com_class_key(REFCLSID p_clsid);

} // namespace win32::layer
