#include "core/os/thread.h"

#include "core/object/script_server.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>

static_assert(sizeof(pthread_t) == sizeof(uint64_t), "the thread handle is kept in a 64-bit word");

struct Thread::StartRecord {
	ID id = UNASSIGNED_ID;
	Settings settings;
	Callback callback = nullptr;
	void *userdata = nullptr;
};

// Object ids and caller ids come from this one counter, so no two threads or objects ever share one.
// Constant-initialised: threads may start from other files' static initialisers.
static constinit std::atomic<Thread::ID> id_counter{ Thread::MAIN_ID };
static constinit AtomicFlag is_main_thread_assigned;
static constinit Thread::PlatformFunctions platform_functions;

// UNASSIGNED_ID until the thread's id is first asked for or the thread is given one.
static thread_local Thread::ID caller_id = Thread::UNASSIGNED_ID;

static Thread::ID issue_id() {
	return id_counter.fetch_add(1) + 1;
}

static uint64_t handle_to_word(pthread_t p_handle) {
	uint64_t word;
	memcpy(&word, &p_handle, sizeof(word));
	return word;
}

static pthread_t word_to_handle(uint64_t p_word) {
	pthread_t handle;
	memcpy(&handle, &p_word, sizeof(handle));
	return handle;
}

Thread::ID Thread::get_caller_id() {
	if (caller_id == UNASSIGNED_ID) {
		caller_id = issue_id();
	}
	return caller_id;
}

bool Thread::is_main_thread() {
	return caller_id == MAIN_ID;
}

Error Thread::set_name(const String &p_name) {
	if (platform_functions.set_name == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return platform_functions.set_name(p_name);
}

void Thread::set_platform_functions(const PlatformFunctions &p_functions) {
	platform_functions = p_functions;
}

void Thread::make_main_thread() {
	if (caller_id == MAIN_ID) {
		return;
	}
	FATAL_COND_MSG(!is_main_thread_assigned.set_if_clear(), "A second thread attempted to become the main thread.");
	caller_id = MAIN_ID;
}

void Thread::release_main_thread() {
	FATAL_COND_MSG(caller_id != MAIN_ID, "Trying to release main thread from a thread that isn't main.");
	FATAL_COND(!is_main_thread_assigned.clear_if_set());
	caller_id = issue_id();
}

void Thread::entry_point(ID p_id, const Settings &p_settings, Callback p_callback, void *p_userdata) {
	caller_id = p_id;
	if (platform_functions.set_priority) {
		platform_functions.set_priority(p_settings.priority);
	}
	if (platform_functions.init) {
		platform_functions.init();
	}
	ScriptServer::thread_enter();
	if (platform_functions.wrapper) {
		platform_functions.wrapper(p_callback, p_userdata);
	} else {
		p_callback(p_userdata);
	}
	ScriptServer::thread_exit();
	if (platform_functions.term) {
		platform_functions.term();
	}
}

void *Thread::os_start_routine(void *p_record) {
	StartRecord *record = static_cast<StartRecord *>(p_record);
	entry_point(record->id, record->settings, record->callback, record->userdata);
	memdelete(record);
	return nullptr;
}

Thread::ID Thread::start(Callback p_callback, void *p_userdata, const Settings &p_settings) {
	FAIL_COND_V_MSG(id != UNASSIGNED_ID, UNASSIGNED_ID,
			"A Thread object has been re-started without wait_to_finish() having been called on it.");
	id = issue_id();

	StartRecord *record = memnew(StartRecord);
	record->id = id;
	record->settings = p_settings;
	record->callback = p_callback;
	record->userdata = p_userdata;

	pthread_t handle;
	const int result = pthread_create(&handle, nullptr, &Thread::os_start_routine, record);
	if (result != 0) [[unlikely]] {
		// No thread took the record over, and the object must stay startable.
		memdelete(record);
		id = UNASSIGNED_ID;
		const char *reason = strerrordesc_np(result);
		char message[256];
		snprintf(message, sizeof(message), "The system refused to create a thread: %s.",
				reason ? reason : "unknown error");
		FAIL_FUNC_V_MSG(UNASSIGNED_ID, message);
	}
	native_handle = handle_to_word(handle);
	return id;
}

void Thread::wait_to_finish() {
	FAIL_COND_MSG(id == UNASSIGNED_ID, "Attempt of waiting to finish on a thread that was never started.");
	FAIL_COND_MSG(id == get_caller_id(), "Threads can't wait to finish on themselves, another thread must wait.");
	pthread_join(word_to_handle(native_handle), nullptr);
	id = UNASSIGNED_ID;
	native_handle = 0;
}

Thread::~Thread() {
	if (id != UNASSIGNED_ID) {
		pthread_detach(word_to_handle(native_handle));
	}
}
