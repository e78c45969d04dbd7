#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/config/engine.h"
#include "core/os/os.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/thread_node_access.h"
#include "core/object/worker_thread_pool.h"
#include "core/object/script.h"
#include "core/object/script_server.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/templates/rb_set.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// The format loaders in lookup order. Scripts may add or remove loaders while a load on another thread
// walks them, so walks take a copy of the occupied slots under the lock.
struct ResourceLoaderRegistry {
	Mutex mutex;
	Ref<ResourceFormatLoader> loaders[ResourceLoader::MAX_LOADERS];
	int loader_count = 0;
};

ResourceLoaderRegistry &resource_loader_registry() {
	static ResourceLoaderRegistry *registry = new ResourceLoaderRegistry();
	return *registry;
}

LocalVector<Ref<ResourceFormatLoader>> resource_loader_snapshot() {
	ResourceLoaderRegistry &registry = resource_loader_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	LocalVector<Ref<ResourceFormatLoader>> loaders;
	loaders.reserve(uint32_t(registry.loader_count));
	for (int i = 0; i < registry.loader_count; i++) {
		loaders.push_back(registry.loaders[i]);
	}
	return loaders;
}

// The first registered loader that recognises the path for any type; empty when none does.
Ref<ResourceFormatLoader> resource_loader_first_recognizing(const String &p_path) {
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		if (loader->recognize_path(p_path)) {
			return loader;
		}
	}
	return Ref<ResourceFormatLoader>();
}

// What each thread keeps of the loads it runs.
struct ResourceLoaderThreadState {
	int load_nesting = 0;
	// Reference overrides by nesting level, then by local path.
	HashMap<int, HashMap<String, Ref<Resource>>> ref_overrides;
	bool import_thread = false;
	// The task this thread runs (or waits in); null outside a load.
	ResourceLoader::LoadTask *current_task = nullptr;
};

thread_local ResourceLoaderThreadState resource_loader_thread_state;

struct ResourceLoaderHooks {
	std::atomic<ResourceLoader::LoadedCallback> loaded_callback{ nullptr };
	std::atomic<ResourceLoader::LoadErrorHook> load_error_hook{ nullptr };
	std::atomic<ResourceLoader::DependencyErrorHook> dependency_error_hook{ nullptr };
	std::atomic<bool> create_missing_resources{ false };
	std::atomic<bool> abort_on_missing_resources{ true };
};

ResourceLoaderHooks &resource_loader_hooks() {
	static ResourceLoaderHooks hooks;
	return hooks;
}

} // namespace

// Loading.

String ResourceLoader::to_local_path(const String &p_path) {
	const ResourceUID::ID uid = ResourceUID::text_to_id(p_path);
	if (uid != ResourceUID::INVALID_ID) {
		const ResourceUID *registry = ResourceUID::get_singleton();
		return registry != nullptr ? registry->get_id_path(uid) : String();
	}
	if (p_path.is_relative_path()) {
		return ("res://" + p_path).simplify_path();
	}
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->localize_path(p_path) : p_path.simplify_path();
}

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, CacheMode p_cache_mode,
		Error *r_error) {
	if (r_error != nullptr) {
		*r_error = OK;
	}
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	const bool on_pool_task = pool != nullptr && pool->get_caller_task_id() != WorkerThreadPool::INVALID_TASK_ID;
	Ref<LoadToken> token =
			_load_start(p_path, p_type_hint, on_pool_task ? THREAD_MODE_SINGLE_TASK : THREAD_MODE_CURRENT, p_cache_mode);
	if (token.is_null()) {
		if (r_error != nullptr) {
			*r_error = FAILED;
		}
		return Ref<Resource>();
	}
	return _load_finish(token, r_error);
}

Ref<Resource> ResourceLoader::_load(const String &p_path, const String &p_original_path, const String &p_type_hint,
		CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, std::atomic<float> *r_progress) {
	const String original_path = p_original_path.is_empty() ? p_path : p_original_path;
	ResourceLoaderThreadState &state = resource_loader_thread_state;
	state.load_nesting++;
	print_verbose_text(vformat("Loading resource: %s remapped: %s", p_path, _path_remap(p_path)));

	Error error = OK;
	Error *error_slot = r_error != nullptr ? r_error : &error;
	bool found = false;
	Ref<Resource> resource;
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		if (!loader->recognize_path(p_path, p_type_hint)) {
			continue;
		}
		found = true;
		resource = loader->load(p_path, original_path, error_slot, p_use_sub_threads, r_progress, p_cache_mode);
		if (resource.is_valid()) {
			break;
		}
	}
	state.ref_overrides.erase(state.load_nesting);
	state.load_nesting--;

	if (resource.is_valid()) {
		return resource;
	}
	print_verbose_text(vformat("Failed loading resource: %s", p_path));
	if (found) {
		// A loader that gives nothing must not leave the load looking successful.
		if (*error_slot == OK) {
			*error_slot = FAILED;
		}
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"found\" is true. Returning: Ref<Resource>()",
				vformat("Failed loading resource: %s.", p_path));
		return Ref<Resource>();
	}
	*error_slot = ERR_FILE_UNRECOGNIZED;
	FAIL_FUNC_V_MSG(Ref<Resource>(), vformat("No loader found for resource: %s (expected type: %s)", p_path,
													   p_type_hint.is_empty() ? String("unknown") : p_type_hint));
}

bool ResourceLoader::exists(const String &p_path, const String &p_type_hint) {
	const String local_path = to_local_path(p_path);
	if (ResourceCache::has(local_path)) {
		return true;
	}
	const String remapped = _path_remap(local_path);
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		if (loader->recognize_path(remapped, p_type_hint) && loader->exists(remapped)) {
			return true;
		}
	}
	return false;
}

// The table of format loaders.

void ResourceLoader::add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front) {
	FAIL_COND(p_format_loader.is_null());
	ResourceLoaderRegistry &registry = resource_loader_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	int &loader_count = registry.loader_count;
	FAIL_COND(loader_count >= MAX_LOADERS);
	if (p_at_front) {
		for (int i = loader_count; i > 0; i--) {
			registry.loaders[i] = registry.loaders[i - 1];
		}
		registry.loaders[0] = p_format_loader;
	} else {
		registry.loaders[loader_count] = p_format_loader;
	}
	loader_count++;
}

void ResourceLoader::remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader) {
	FAIL_COND(p_format_loader.is_null());
	ResourceLoaderRegistry &registry = resource_loader_registry();
	// Taken out of the lock, so that a loader freed here runs its destructor unlocked.
	Ref<ResourceFormatLoader> removed;
	{
		MutexGuard<Mutex> guard(registry.mutex);
		int &loader_count = registry.loader_count;
		int i = 0;
		while (i < loader_count && registry.loaders[i] != p_format_loader) {
			i++;
		}
		FAIL_COND(i >= loader_count);
		removed = registry.loaders[i];
		for (; i < loader_count - 1; i++) {
			registry.loaders[i] = registry.loaders[i + 1];
		}
		registry.loaders[loader_count - 1].unref();
		loader_count--;
	}
}

bool ResourceLoader::add_custom_resource_format_loader(const String &p_script_path) {
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		const Ref<Script> script = loader->get_script();
		if (script.is_valid() && script->get_path() == p_script_path) {
			return false;
		}
	}
	const Ref<Resource> res = load(p_script_path, String(), CACHE_MODE_REUSE);
	FAIL_COND_V(res.is_null(), false);
	if (!res->is_class(StringName("Script"))) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"!res->is_class(\"Script\")\" is true. Returning: false", "");
		return false;
	}

	const Ref<Script> script = res;
	const StringName base_type = script->get_instance_base_type();
	const bool valid_type = ClassDB::is_parent_class(base_type, "ResourceFormatLoader");
	FAIL_COND_V_MSG(!valid_type, false,
			vformat("Failed to add a custom resource loader, script '%s' does not inherit 'ResourceFormatLoader'.",
					p_script_path));

	Object *obj = ClassDB::instantiate(base_type);
	FAIL_NULL_V_MSG(obj, false,
			vformat("Failed to add a custom resource loader, cannot instantiate '%s'.", String(base_type)));
	const Ref<ResourceFormatLoader> loader = Object::cast_to<ResourceFormatLoader>(obj);
	loader->set_script(script);
	add_resource_format_loader(loader);
	return true;
}

void ResourceLoader::register_script_loaders() {
	LocalVector<StringName> global_classes;
	ScriptServer::get_global_class_list(global_classes);
	for (const StringName &class_name : global_classes) {
		if (ScriptServer::get_global_class_native_base(class_name) == StringName("ResourceFormatLoader")) {
			add_custom_resource_format_loader(ScriptServer::get_global_class_path(class_name));
		}
	}
}

void ResourceLoader::unregister_script_loaders() {
	LocalVector<Ref<ResourceFormatLoader>> scripted;
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		if (loader->get_script_instance() != nullptr) {
			scripted.push_back(loader);
		}
	}
	for (const Ref<ResourceFormatLoader> &loader : scripted) {
		remove_resource_format_loader(loader);
	}
}

// Questions about one path.

void ResourceLoader::get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) {
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		loader->get_recognized_extensions_for_type(p_type, p_extensions);
	}
}

void ResourceLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	const String remapped = _path_remap(to_local_path(p_path));
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		if (loader->recognize_path(remapped)) {
			loader->get_dependencies(remapped, p_dependencies, p_add_types);
		}
	}
}

Error ResourceLoader::rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) {
	const String remapped = _path_remap(to_local_path(p_path));
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(remapped);
	return loader.is_valid() ? loader->rename_dependencies(remapped, p_map) : OK;
}

void ResourceLoader::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(to_local_path(p_path));
	if (loader.is_valid()) {
		loader->get_classes_used(p_path, r_classes);
	}
}

String ResourceLoader::get_resource_type(const String &p_path) {
	const String local_path = to_local_path(p_path);
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		const String type = loader->get_resource_type(local_path);
		if (!type.is_empty()) {
			return type;
		}
	}
	return String();
}

String ResourceLoader::get_resource_script_class(const String &p_path) {
	const String local_path = to_local_path(p_path);
	for (const Ref<ResourceFormatLoader> &loader : resource_loader_snapshot()) {
		const String script_class = loader->get_resource_script_class(local_path);
		if (!script_class.is_empty()) {
			return script_class;
		}
	}
	return String();
}

bool ResourceLoader::check_import_valid(const String &p_path) {
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(_path_remap(to_local_path(p_path)));
	return loader.is_valid() && loader->check_import_valid(p_path);
}

bool ResourceLoader::comes_from_import(const String &p_path) {
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(_path_remap(to_local_path(p_path)));
	return loader.is_valid() && loader->comes_from_import(p_path);
}

String ResourceLoader::get_path_group_file(const String &p_path) {
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(_path_remap(to_local_path(p_path)));
	return loader.is_valid() ? loader->get_path_group_file(p_path) : String();
}

bool ResourceLoader::needs_uid_file(const String &p_path) {
	const String local_path = to_local_path(p_path);
	if (FileAccess::exists(local_path + ".uid")) {
		return false;
	}
	const Ref<ResourceFormatLoader> loader = resource_loader_first_recognizing(local_path);
	return loader.is_valid() && !loader->supplies_own_uids();
}

ResourceUID::ID ResourceLoader::get_resource_uid(const String &p_path) {
	const ResourceUID *registry = ResourceUID::get_singleton();
	return registry != nullptr ? registry->get_path_id(to_local_path(p_path)) : ResourceUID::INVALID_ID;
}

PackedStringArray ResourceLoader::list_directory(const String &p_directory) {
	PackedStringArray listed;
	const Ref<DirAccess> dir = DirAccess::open(p_directory);
	if (dir.is_null() || dir->list_dir_begin() != OK) {
		return listed;
	}
	RBSet<String> names;
	for (String name = dir->next_entry(); !name.is_empty(); name = dir->next_entry()) {
		if (dir->current_is_dir()) {
			if (name != "." && name != "..") {
				names.insert(name + "/");
			}
			continue;
		}
		if (name.ends_with(".import") || name.ends_with(".remap") || name.ends_with(".uid")) {
			name = name.get_basename();
		}
		if (name.ends_with(".ovc")) {
			name = name.get_basename() + ".ov";
		}
		if (resource_loader_first_recognizing(p_directory.path_join(name)).is_valid()) {
			names.insert(name);
		}
	}
	dir->list_dir_end();
	for (const RBSet<String>::Element *e = names.front(); e != nullptr; e = e->next()) {
		listed.push_back(e->get());
	}
	return listed;
}

// Reference overrides.

Ref<Resource> ResourceLoader::ensure_resource_ref_override_for_outer_load(const String &p_path,
		const String &p_res_type) {
	ResourceLoaderThreadState &state = resource_loader_thread_state;
	const int load_nesting = state.load_nesting;
	FAIL_COND_V(load_nesting == 0, Ref<Resource>());
	HashMap<String, Ref<Resource>> &overrides = state.ref_overrides[load_nesting - 1];
	const String local_path = to_local_path(p_path);
	const Ref<Resource> *stored = overrides.getptr(local_path);
	if (stored != nullptr) {
		return *stored;
	}
	Object *obj = ClassDB::instantiate(p_res_type);
	FAIL_NULL_V(obj, Ref<Resource>());
	Resource *resource = Object::cast_to<Resource>(obj);
	if (resource == nullptr) {
		memdelete(obj);
		FAIL_FUNC_V(Ref<Resource>());
	}
	const Ref<Resource> made(resource);
	overrides[local_path] = made;
	return made;
}

Ref<Resource> ResourceLoader::get_ref_override(const String &p_path) {
	ResourceLoaderThreadState &state = resource_loader_thread_state;
	const HashMap<String, Ref<Resource>> *overrides = state.ref_overrides.getptr(state.load_nesting);
	if (overrides == nullptr) {
		return Ref<Resource>();
	}
	const Ref<Resource> *stored = overrides->getptr(p_path);
	return stored != nullptr ? *stored : Ref<Resource>();
}

int ResourceLoader::get_load_nesting() {
	return resource_loader_thread_state.load_nesting;
}

// Hooks and switches.

void ResourceLoader::set_loaded_callback(LoadedCallback p_callback) {
	resource_loader_hooks().loaded_callback = p_callback;
}

void ResourceLoader::set_load_error_hook(LoadErrorHook p_hook) {
	resource_loader_hooks().load_error_hook = p_hook;
}

void ResourceLoader::set_dependency_error_hook(DependencyErrorHook p_hook) {
	resource_loader_hooks().dependency_error_hook = p_hook;
}

void ResourceLoader::report_load_error(const String &p_message) {
	const LoadErrorHook hook = resource_loader_hooks().load_error_hook.load();
	CallQueue *queue = MessageQueue::get_main_queue();
	if (hook == nullptr || queue == nullptr) {
		return;
	}
	const Variant message = p_message;
	const Variant *args[1] = { &message };
	queue->push_callablep(callable_mp_static(hook), args, 1);
}

void ResourceLoader::report_dependency_error(const String &p_path, const String &p_dependency, const String &p_type) {
	const DependencyErrorHook hook = resource_loader_hooks().dependency_error_hook.load();
	if (hook == nullptr) {
		return;
	}
	if (Thread::is_main_thread()) {
		hook(p_path, p_dependency, p_type);
		return;
	}
	CallQueue *queue = MessageQueue::get_main_queue();
	if (queue == nullptr) {
		return;
	}
	const Variant path = p_path;
	const Variant dependency = p_dependency;
	const Variant type = p_type;
	const Variant *args[3] = { &path, &dependency, &type };
	queue->push_callablep(callable_mp_static(hook), args, 3);
}

void ResourceLoader::set_import_thread(bool p_enable) {
	resource_loader_thread_state.import_thread = p_enable;
}

bool ResourceLoader::is_import_thread() {
	return resource_loader_thread_state.import_thread;
}

void ResourceLoader::set_placeholder_for_missing_classes(bool p_enable) {
	resource_loader_hooks().create_missing_resources = p_enable;
}

bool ResourceLoader::creates_missing_resources() {
	return resource_loader_hooks().create_missing_resources;
}

void ResourceLoader::set_abort_on_missing_resources(bool p_abort) {
	resource_loader_hooks().abort_on_missing_resources = p_abort;
}

bool ResourceLoader::get_abort_on_missing_resources() {
	return resource_loader_hooks().abort_on_missing_resources;
}


// Load tasks.

struct ResourceLoader::LoadTask {
	// A "changed" connection asked for while the task loaded, made when its result is collected.
	struct ChangedConnection {
		Resource *source = nullptr;
		Callable callable;
		uint32_t flags = 0;
	};

	WorkerThreadPool::TaskID pool_task_id = 0;
	Thread::ID caller_thread_id = 0;
	int32_t owner_thread = -1;
	std::condition_variable_any *wait_condition = nullptr;
	uint32_t waiter_count = 0;
	LoadToken *token = nullptr;
	String local_path;
	String type_hint;
	// Written by the format loader without the load lock while pollers read it.
	std::atomic<float> progress{ 0.0f };
	float reported_progress = 0.0f;
	uint64_t last_poll_frame = UINT64_MAX;
	ThreadLoadStatus status = THREAD_LOAD_IN_PROGRESS;
	CacheMode cache_mode = CACHE_MODE_REUSE;
	Error error = OK;
	Ref<Resource> resource;
	LocalVector<ChangedConnection> changed_connections;
	LocalVector<Ref<Resource>> changed_sources; // Keeps every recorded source alive.
	LoadTask *parent = nullptr;
	HashSet<String> sub_tasks;
	bool awaited = false;
	bool need_wait = true;
	bool progress_visiting = false;
	bool use_sub_threads = false;
	bool owner_claimed = false;
	bool result_seen = false;
	bool connections_passed_up = false;
	// Runs (started or still queued) and collections of this task; the shut-down waits for them to end.
	uint32_t users = 0;
};

namespace {

// Everything the load lock guards.
struct ResourceLoaderTaskState {
	NonRecursiveMutex mutex;
	HashMap<String, ResourceLoader::LoadTask *> tasks;
	HashMap<String, ResourceLoader::LoadToken *> user_tokens; // Keyed by the path as written.
	HashMap<int32_t, String> waiting_paths; // Pool thread index (-1 outside) to the path it waits for.
	LocalVector<WorkerThreadPool::TaskID> yielded_ids;
	// Tokens whose last reference a task run released; freed when their task is cleared.
	HashSet<ResourceLoader::LoadToken *> orphaned_tokens;
	std::atomic<bool> shutting_down{ false };
	std::atomic<uint64_t> rendering_sync_count{ 0 };
};

ResourceLoaderTaskState &resource_loader_tasks() {
	// Never destroyed: pool threads may still release tokens while the process exits.
	static ResourceLoaderTaskState *state = new ResourceLoaderTaskState();
	return *state;
}

// The load lock is one mutex taken through a per-thread count, so that a thread may take it again.
// A thread that ends while holding it releases it.
struct ResourceLoaderLockHold {
	uint32_t depth = 0;
	~ResourceLoaderLockHold() {
		if (depth > 0) {
			depth = 0;
			resource_loader_tasks().mutex.unlock();
		}
	}
};

thread_local ResourceLoaderLockHold resource_loader_lock_hold;

void resource_loader_lock() {
	if (resource_loader_lock_hold.depth++ == 0) {
		resource_loader_tasks().mutex.lock();
	}
}

void resource_loader_unlock() {
	if (--resource_loader_lock_hold.depth == 0) {
		resource_loader_tasks().mutex.unlock();
	}
}

struct ResourceLoaderLockScope {
	ResourceLoaderLockScope() { resource_loader_lock(); }
	~ResourceLoaderLockScope() { resource_loader_unlock(); }
	ResourceLoaderLockScope(const ResourceLoaderLockScope &) = delete;
	ResourceLoaderLockScope &operator=(const ResourceLoaderLockScope &) = delete;
};

bool resource_loader_is_ignore_mode(ResourceLoader::CacheMode p_mode) {
	return p_mode == ResourceLoader::CACHE_MODE_IGNORE || p_mode == ResourceLoader::CACHE_MODE_IGNORE_DEEP;
}

void resource_loader_sleep_poll() {
	const OS *os = OS::get_singleton();
	if (os != nullptr) {
		os->delay_usec(1000);
	} else {
		std::this_thread::sleep_for(std::chrono::microseconds(1000));
	}
}

int32_t resource_loader_pool_index() {
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	return pool != nullptr ? pool->get_thread_index() : -1;
}

WorkerThreadPool::TaskID resource_loader_caller_task_id() {
	const WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	return pool != nullptr ? pool->get_caller_task_id() : WorkerThreadPool::INVALID_TASK_ID;
}

// Runs the thread's deferred calls: its own queue when it has one, else the main queue.
void resource_loader_flush_thread_queue() {
	CallQueue *queue = MessageQueue::get_singleton();
	if (queue != nullptr) {
		queue->flush();
	}
}

// Lets the renderer catch up while the main thread polls a load; false when it runs on its own thread.
bool resource_loader_nudge_rendering() {
	const OS *os = OS::get_singleton();
	if (os != nullptr && os->is_separate_thread_rendering_enabled()) {
		return false;
	}
	ResourceLoader::force_rendering_sync();
	return true;
}

// The task a token stands for: its own unregistered one, else the table's. The lock is held.
ResourceLoader::LoadTask *resource_loader_token_task(const ResourceLoader::LoadToken &p_token) {
	if (p_token.unregistered_task != nullptr) {
		return p_token.unregistered_task;
	}
	ResourceLoader::LoadTask *const *task = resource_loader_tasks().tasks.getptr(p_token.local_path);
	return task != nullptr ? *task : nullptr;
}

// Destroys a task no longer reachable from the table. The lock is held.
void resource_loader_destroy_task(ResourceLoader::LoadTask *p_task) {
	for (KeyValue<String, ResourceLoader::LoadTask *> &entry : resource_loader_tasks().tasks) {
		if (entry.value->parent == p_task) {
			entry.value->parent = nullptr;
		}
	}
	delete p_task->wait_condition;
	memdelete(p_task);
}

// Releases the reference a task run holds on its token. A token whose count reaches zero here is not
// destroyed (clearing it would wait for the pool task running this very code): it waits for the next
// request of its path or for the shut-down. The lock is held; returns a token to free after it.
ResourceLoader::LoadToken *resource_loader_release_run_reference(ResourceLoader::LoadToken *p_token) {
	if (!p_token->unreference()) {
		return nullptr;
	}
	if (p_token->local_path.is_empty()) {
		return p_token; // Its task is gone already: nothing waits for it.
	}
	resource_loader_tasks().orphaned_tokens.insert(p_token);
	return nullptr;
}

// Wakes the threads waiting for a task run outside the pool; after this they no longer wait. The lock
// is held.
void resource_loader_wake_waiters(ResourceLoader::LoadTask &p_task) {
	if (p_task.wait_condition != nullptr && p_task.need_wait) {
		p_task.wait_condition->notify_all();
	}
	p_task.need_wait = false;
}

// Leaves a run of the task: the last point where the run touches it. The lock is held.
ResourceLoader::LoadToken *resource_loader_end_run(ResourceLoader::LoadTask &p_task) {
	p_task.users--;
	return resource_loader_release_run_reference(p_task.token);
}

void resource_loader_free_orphan(ResourceLoader::LoadToken *p_token) {
	if (p_token != nullptr) {
		memdelete(p_token);
	}
}

void resource_loader_post_semaphore(int64_t p_semaphore_address) {
	reinterpret_cast<Semaphore *>(p_semaphore_address)->post();
}

// Makes the connections recorded while a load ran, on the main thread. The lock is not held.
void resource_loader_connect_recorded(const LocalVector<ResourceLoader::LoadTask::ChangedConnection> &p_connections) {
	if (p_connections.is_empty()) {
		return;
	}
	if (Thread::is_main_thread()) {
		for (const ResourceLoader::LoadTask::ChangedConnection &connection : p_connections) {
			if (connection.callable.is_valid()) {
				connection.source->connect_changed(connection.callable, connection.flags);
			}
		}
		return;
	}
	CallQueue *main_queue = MessageQueue::get_main_queue();
	if (main_queue == nullptr) {
		return;
	}
	for (const ResourceLoader::LoadTask::ChangedConnection &connection : p_connections) {
		if (!connection.callable.is_valid()) {
			continue;
		}
		const Variant callable = connection.callable;
		const Variant flags = int64_t(connection.flags);
		const Variant *args[2] = { &callable, &flags };
		main_queue->push_callablep(callable_mp(connection.source, &Resource::connect_changed), args, 2);
	}
	if (ResourceLoader::is_import_thread()) {
		return;
	}
	// The caller may use the connections as soon as this returns, so wait until the main thread made them.
	Semaphore done;
	const Variant address = int64_t(reinterpret_cast<intptr_t>(&done));
	const Variant *args[1] = { &address };
	main_queue->push_callablep(callable_mp_static(&resource_loader_post_semaphore), args, 1);
	done.wait();
}

} // namespace

ResourceLoader::LoadToken::~LoadToken() {
	clear();
}

void ResourceLoader::LoadToken::clear() {
	ResourceLoaderTaskState &state = resource_loader_tasks();
	resource_loader_lock();
	if (local_path.is_empty()) {
		resource_loader_unlock();
		return;
	}
	WorkerThreadPool::TaskID pool_task = 0;
	if (unregistered_task != nullptr) {
		pool_task = unregistered_task->pool_task_id;
		resource_loader_destroy_task(unregistered_task);
		unregistered_task = nullptr;
	} else {
		LoadTask **found = state.tasks.getptr(local_path);
		if (found != nullptr && (*found)->token == this) {
			LoadTask *task = *found;
			// Every pool task must be waited for once to be released, also when a collector ran its load.
			pool_task = task->pool_task_id;
			state.tasks.erase(local_path);
			resource_loader_destroy_task(task);
		}
	}
	local_path = String();
	state.orphaned_tokens.erase(this);

	if (pool_task == 0 || pool_task == resource_loader_caller_task_id()) {
		resource_loader_unlock();
		return;
	}
	for (const KeyValue<String, LoadTask *> &entry : state.tasks) {
		if (entry.value->pool_task_id == pool_task) {
			// Loads nested inside the same pool task: that task is still running them.
			resource_loader_unlock();
			return;
		}
	}
	resource_loader_unlock();
	ResourceLoaderThreadState &thread_state = resource_loader_thread_state;
	const int load_nesting = thread_state.load_nesting;
	thread_state.load_nesting = 0;
	WorkerThreadPool::get_singleton()->wait_for_task_completion(pool_task);
	thread_state.load_nesting = load_nesting;
}

Ref<ResourceLoader::LoadToken> ResourceLoader::_load_start(const String &p_path, const String &p_type_hint,
		ThreadMode p_thread_mode, CacheMode p_cache_mode, bool p_for_user) {
	const String local_path = to_local_path(p_path);
	if (local_path.is_empty()) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"local_path.is_empty()\" is true. Returning: Ref<ResourceLoader::LoadToken>()", "");
		return Ref<LoadToken>();
	}
	ResourceLoaderTaskState &state = resource_loader_tasks();
	resource_loader_lock();

	if (p_for_user) {
		LoadToken **user_token = state.user_tokens.getptr(p_path);
		if (user_token != nullptr) {
			print_verbose_text("load_threaded_request(): Another threaded load for resource path '" + p_path +
					"' has been initiated. Not an error.");
			(*user_token)->user_count++;
			Ref<LoadToken> joined(*user_token);
			resource_loader_unlock();
			return joined;
		}
	}

	const auto attach_user = [&](LoadToken *p_token) {
		p_token->user_path = p_path;
		p_token->reference();
		p_token->user_count = 1;
		state.user_tokens[p_path] = p_token;
	};

	if (!resource_loader_is_ignore_mode(p_cache_mode)) {
		LoadTask **running = state.tasks.getptr(local_path);
		if (running != nullptr) {
			LoadToken *running_token = (*running)->token;
			Ref<LoadToken> joined(running_token);
			if (joined.is_valid()) {
				if (p_for_user) {
					attach_user(running_token);
				}
				resource_loader_unlock();
				return joined;
			}
			// Its last reference is gone: the finished task makes room for a fresh load.
			const bool orphaned = state.orphaned_tokens.has(running_token);
			running_token->clear();
			if (orphaned) {
				memdelete(running_token);
			}
		}
	}

	Ref<LoadToken> token;
	token.instantiate();
	token->local_path = local_path;
	if (p_for_user) {
		attach_user(token.ptr());
	}

	LoadTask *task = memnew(LoadTask);
	task->token = token.ptr();
	task->local_path = local_path;
	task->type_hint = p_type_hint;
	task->cache_mode = p_cache_mode;
	task->use_sub_threads = p_thread_mode == THREAD_MODE_SUB_THREADS;

	if (p_cache_mode == CACHE_MODE_REUSE) {
		const Ref<Resource> cached = ResourceCache::get_ref(local_path);
		if (cached.is_valid()) {
			task->resource = cached;
			task->status = THREAD_LOAD_LOADED;
			task->progress = 1.0f;
			state.tasks[local_path] = task;
			resource_loader_unlock();
			return token;
		}
	}

	LoadTask *requester = resource_loader_thread_state.current_task;
	if (requester != nullptr) {
		task->parent = requester;
		requester->sub_tasks.insert(local_path);
	}
	if (resource_loader_is_ignore_mode(p_cache_mode) && state.tasks.has(local_path)) {
		token->unregistered_task = task;
	} else {
		state.tasks[local_path] = task;
	}
	token->reference(); // The task's own, held until the run it starts with ends.
	task->users++; // The run, from now until it ends, even while it is still queued.

	WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
	if (p_thread_mode == THREAD_MODE_CURRENT || pool == nullptr) {
		const WorkerThreadPool::TaskID caller_task = resource_loader_caller_task_id();
		if (caller_task != WorkerThreadPool::INVALID_TASK_ID) {
			task->pool_task_id = caller_task;
		} else {
			task->caller_thread_id = Thread::get_caller_id();
		}
		resource_loader_unlock();
		_run_load_task(task);
		return token;
	}
	task->pool_task_id = pool->add_native_task(&ResourceLoader::_run_load_task, task);
	resource_loader_unlock();
	return token;
}

void ResourceLoader::_run_load_task(void *p_task) {
	LoadTask &task = *static_cast<LoadTask *>(p_task);
	ResourceLoaderTaskState &state = resource_loader_tasks();
	ResourceLoaderThreadState &thread_state = resource_loader_thread_state;
	const int32_t me = resource_loader_pool_index();

	resource_loader_lock(); // Whoever started this run counted it among the task's users.
	if (state.shutting_down || task.status != THREAD_LOAD_IN_PROGRESS) {
		// A pool run that comes after a collector already loaded the task has nothing left to do.
		if (state.shutting_down) {
			task.status = THREAD_LOAD_FAILED;
			resource_loader_wake_waiters(task);
		}
		LoadToken *freed = resource_loader_end_run(task);
		resource_loader_unlock();
		resource_loader_free_orphan(freed);
		return;
	}

	LoadTask *const remembered_task = thread_state.current_task;
	String saved_wait;
	if (!task.owner_claimed || task.owner_thread == me) {
		task.owner_claimed = true;
		task.owner_thread = me;
		resource_loader_unlock();
		thread_state.current_task = &task;
	} else {
		// Another thread loads it: wait, yield, or take it over when the waits form a cycle.
		const String *previous_wait = state.waiting_paths.getptr(me);
		if (previous_wait != nullptr) {
			saved_wait = *previous_wait;
		}
		state.waiting_paths[me] = task.local_path;
		resource_loader_unlock();
		thread_state.current_task = &task;

		enum { WAIT_SHUTDOWN, WAIT_FINISHED_ELSEWHERE, WAIT_TAKEN_OVER } outcome = WAIT_FINISHED_ELSEWHERE;
		LocalVector<int32_t> chain;
		while (true) {
			chain.clear();
			resource_loader_lock();
			bool cycle = false;
			LoadTask *end_task = nullptr;
			int32_t m = task.owner_thread;
			if (state.waiting_paths.has(m) && me != -1) {
				while (true) {
					const String *awaited_path = state.waiting_paths.getptr(m);
					if (awaited_path == nullptr) {
						break;
					}
					LoadTask **reached = state.tasks.getptr(*awaited_path);
					if (reached == nullptr) {
						reached = state.tasks.getptr(_path_remap(*awaited_path));
					}
					if (reached == nullptr) {
						end_task = nullptr;
						break;
					}
					chain.push_back(m);
					end_task = *reached;
					const int32_t next_owner = end_task->owner_thread;
					if (next_owner == me || chain.find(next_owner) >= 0) {
						cycle = true;
						break;
					}
					if (chain.size() > uint32_t(state.tasks.size())) {
						REPORT_ERROR(vformat("chain.size() > thread_load_tasks.size() for '%s' on thread %d",
								task.local_path, me));
						cycle = true;
						break;
					}
					m = next_owner;
				}
			}

			if (task.status != THREAD_LOAD_IN_PROGRESS) {
				resource_loader_unlock();
				break;
			}
			bool smallest = true;
			for (const int32_t index : chain) {
				if (index < me) {
					smallest = false;
				}
			}
			if (cycle && smallest) {
				print_verbose_text(vformat("CYCLE: Stealing on thread %d for resource '%s' originally on thread %d",
						me, task.local_path, task.owner_thread));
				task.owner_thread = me;
				state.waiting_paths.erase(me);
				resource_loader_unlock();
				outcome = WAIT_TAKEN_OVER;
				break;
			}

			ThreadLoadStatus status = task.status;
			const WorkerThreadPool::TaskID own_pool_task = resource_loader_caller_task_id();
			if (end_task != nullptr && me != -1 && own_pool_task != WorkerThreadPool::INVALID_TASK_ID) {
				state.yielded_ids.push_back(own_pool_task);
				resource_loader_unlock();
				const int load_nesting = thread_state.load_nesting;
				thread_state.load_nesting = 0;
				WorkerThreadPool::get_singleton()->yield();
				thread_state.load_nesting = load_nesting;
				resource_loader_lock();
				const int64_t at = state.yielded_ids.find(own_pool_task);
				if (at >= 0) {
					state.yielded_ids.remove_at(uint32_t(at));
				}
				status = task.status;
				resource_loader_unlock();
			} else {
				resource_loader_unlock();
				resource_loader_sleep_poll();
			}
			if (state.shutting_down.load(std::memory_order_acquire)) {
				outcome = WAIT_SHUTDOWN;
				break;
			}
			if (status != THREAD_LOAD_IN_PROGRESS) {
				break;
			}
		}

		if (outcome != WAIT_TAKEN_OVER) {
			thread_state.current_task = remembered_task;
			resource_loader_lock();
			if (outcome == WAIT_SHUTDOWN) {
				task.status = THREAD_LOAD_FAILED;
				resource_loader_wake_waiters(task);
			}
			if (!saved_wait.is_empty()) {
				state.waiting_paths[me] = saved_wait;
			} else {
				state.waiting_paths.erase(me);
			}
			LoadToken *freed = resource_loader_end_run(task);
			resource_loader_unlock();
			resource_loader_free_orphan(freed);
			return;
		}
	}

	// Load.
	CallQueue *own_queue = nullptr;
	if (thread_state.load_nesting == 0 && !Thread::is_main_thread()) {
		if (MessageQueue::get_singleton() == MessageQueue::get_main_queue()) {
			own_queue = memnew(CallQueue(nullptr, CallQueue::DEFAULT_MAX_PAGES, String()));
			MessageQueue::set_thread_queue_override(own_queue);
		}
		set_thread_node_access_flag(true);
	}
	bool translated = false;
	const String remapped = _path_remap(task.local_path, &translated);
	Error error = OK;
	Ref<Resource> res = _load(remapped, remapped != task.local_path ? task.local_path : String(), task.type_hint,
			task.cache_mode, &error, task.use_sub_threads, &task.progress);
	CallQueue *thread_queue = MessageQueue::get_singleton();
	if (thread_queue != nullptr && thread_queue != MessageQueue::get_main_queue()) {
		thread_queue->flush();
	}

	resource_loader_lock();
	if (task.resource.is_valid()) {
		task.result_seen = true;
	}
	// Read under the lock: another run of the same task writes the flag too.
	const bool second_run = task.result_seen;
	task.resource = res;
	task.progress = 1.0f;
	task.error = error;
	const LoadedCallback loaded_callback = resource_loader_hooks().loaded_callback.load();
	bool adopted_cached = false;
	if (res.is_valid()) {
		resource_loader_unlock();
		if (resource_loader_is_ignore_mode(task.cache_mode)) {
			res->set_path_cache(task.local_path);
		} else {
			Ref<Resource> cached = ResourceCache::get_ref(task.local_path);
			// A second run of a taken-over load waits for the first run's resource to enter the cache;
			// once the first run has completed without caching, this run's resource stands.
			while (second_run && cached.is_null()) {
				resource_loader_lock();
				const bool first_run_completed = task.status != THREAD_LOAD_IN_PROGRESS;
				resource_loader_unlock();
				if (first_run_completed) {
					break;
				}
				resource_loader_sleep_poll();
				cached = ResourceCache::get_ref(task.local_path);
			}
			{
				MutexGuard<Mutex> guard(ResourceCache::lock());
				if (cached.is_null()) {
					cached = ResourceCache::get_ref(task.local_path);
				}
				if (cached.is_null()) {
					res->set_path(task.local_path, false);
				}
			}
			if (cached.is_valid() && cached != res) {
				if (task.cache_mode == CACHE_MODE_REPLACE || task.cache_mode == CACHE_MODE_REPLACE_DEEP) {
					cached->copy_from(res);
				}
				resource_loader_lock();
				task.resource = cached;
				resource_loader_unlock();
				res = cached;
			}
		}
		if (translated) {
			res->set_as_translation_remapped(true);
		}
		if (loaded_callback != nullptr) {
			loaded_callback(res, task.local_path);
		}
		resource_loader_lock();
	} else if (!resource_loader_is_ignore_mode(task.cache_mode)) {
		const Ref<Resource> cached = ResourceCache::get_ref(task.local_path);
		if (cached.is_valid()) {
			task.resource = cached;
			task.status = THREAD_LOAD_LOADED;
			task.progress = 1.0f;
			adopted_cached = true;
			resource_loader_unlock();
			if (loaded_callback != nullptr) {
				loaded_callback(cached, task.local_path);
			}
			resource_loader_lock();
		}
	}

	// Complete.
	LoadToken *freed = nullptr;
	if (state.shutting_down) {
		task.status = THREAD_LOAD_FAILED;
		resource_loader_wake_waiters(task);
		freed = resource_loader_end_run(task);
	} else {
		task.status = (task.error == OK || adopted_cached) ? THREAD_LOAD_LOADED : THREAD_LOAD_FAILED;
		resource_loader_wake_waiters(task);
		if (!saved_wait.is_empty()) {
			state.waiting_paths[me] = saved_wait;
		}
		WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
		for (const WorkerThreadPool::TaskID yielded : state.yielded_ids) {
			pool->notify_yield_over(yielded);
		}
		freed = resource_loader_end_run(task);
	}
	const String local_path = task.local_path;
	resource_loader_unlock();
	resource_loader_free_orphan(freed);

	if (own_queue != nullptr && thread_state.load_nesting == 0) {
		MessageQueue::set_thread_queue_override(nullptr);
		memdelete(own_queue);
	}
	thread_state.current_task = remembered_task;
	print_verbose_text(vformat("Completed load for: '%s' remapped '%s' at thread %d", local_path, remapped, me));
}

Ref<Resource> ResourceLoader::_load_complete_inner(LoadToken &p_token, Error *r_error) {
	ResourceLoaderTaskState &state = resource_loader_tasks();
	if (r_error != nullptr) {
		*r_error = OK;
	}
	LoadTask *task = resource_loader_token_task(p_token);
	if (task == nullptr) {
		if (r_error != nullptr) {
			*r_error = ERR_BUG;
		}
		report_error(__FUNCTION__, __FILE__, __LINE__, "Method/function failed. Returning: Ref<Resource>()",
				"Bug in ResourceLoader logic, please report.");
		return Ref<Resource>();
	}
	task->users++;

	// Tasks kept out of the table are waited for like the others, so a collector never gets a
	// result that is still being loaded.
	if (task->status == THREAD_LOAD_IN_PROGRESS) {
		const WorkerThreadPool::TaskID caller_task = resource_loader_caller_task_id();
		if ((task->pool_task_id != 0 && task->pool_task_id == caller_task) ||
				(task->caller_thread_id != 0 && task->caller_thread_id == Thread::get_caller_id())) {
			if (r_error != nullptr) {
				*r_error = ERR_BUSY;
			}
			task->users--;
			return Ref<Resource>();
		}
		if (task->pool_task_id != 0) {
			p_token.reference(); // This run's own, released when it ends.
			task->users++;
			resource_loader_unlock();
			_run_load_task(task);
			resource_loader_lock();
			task->awaited = true;
			for (KeyValue<String, LoadTask *> &entry : state.tasks) {
				if (entry.value->pool_task_id == task->pool_task_id) {
					entry.value->awaited = true;
				}
			}
		} else if (task->need_wait) {
			if (task->wait_condition == nullptr) {
				task->wait_condition = new std::condition_variable_any();
			}
			task->waiter_count++;
			while (task->need_wait) {
				task->wait_condition->wait(state.mutex);
			}
			task->waiter_count--;
			if (task->waiter_count == 0) {
				delete task->wait_condition;
				task->wait_condition = nullptr;
			}
		}
		if (state.shutting_down) {
			task->resource = Ref<Resource>();
			task->error = FAILED;
		}
	}

	task->users--;
	const Ref<Resource> result = task->resource;
	if (r_error != nullptr) {
		*r_error = task->error;
	}
	if (result.is_null()) {
		return result;
	}
	if (task->parent != nullptr) {
		if (!task->connections_passed_up) {
			for (const LoadTask::ChangedConnection &connection : task->changed_connections) {
				task->parent->changed_connections.push_back(connection);
			}
			for (const Ref<Resource> &source : task->changed_sources) {
				task->parent->changed_sources.push_back(source);
			}
			task->connections_passed_up = true;
		}
		return result;
	}
	const LocalVector<LoadTask::ChangedConnection> connections = task->changed_connections;
	resource_loader_unlock();
	resource_loader_connect_recorded(connections);
	resource_loader_lock();
	return result;
}

Ref<Resource> ResourceLoader::_load_finish(const Ref<LoadToken> &p_token, Error *r_error) {
	FAIL_COND_V(p_token.is_null(), Ref<Resource>());
	ResourceLoaderLockScope lock;
	return _load_complete_inner(*p_token.ptr(), r_error);
}

bool ResourceLoader::is_shutting_down_tasks() {
	ResourceLoaderLockScope lock;
	return resource_loader_tasks().shutting_down;
}

void ResourceLoader::shutdown_load_tasks() {
	ResourceLoaderTaskState &state = resource_loader_tasks();
	resource_loader_lock();
	state.shutting_down = true;
	while (true) {
		WorkerThreadPool *pool = WorkerThreadPool::get_singleton();
		for (const WorkerThreadPool::TaskID yielded : state.yielded_ids) {
			pool->notify_yield_over(yielded);
		}
		if (state.tasks.is_empty()) {
			break;
		}
		bool any_running = false;
		for (KeyValue<String, LoadTask *> &entry : state.tasks) {
			LoadTask *task = entry.value;
			if (task->status != THREAD_LOAD_IN_PROGRESS && task->users == 0) {
				continue;
			}
			any_running = true;
			resource_loader_wake_waiters(*task);
		}
		if (!any_running) {
			break;
		}
		resource_loader_unlock();
		resource_loader_flush_thread_queue();
		resource_loader_sleep_poll();
		resource_loader_lock();
	}

	LocalVector<LoadToken *> user_tokens;
	for (const KeyValue<String, LoadToken *> &entry : state.user_tokens) {
		user_tokens.push_back(entry.value);
	}
	state.user_tokens.clear();
	for (LoadToken *token : user_tokens) {
		token->user_path = String();
		token->user_count = 0;
		if (token->unreference()) {
			state.orphaned_tokens.insert(token);
		}
	}

	// No task outlives the table; tokens still held elsewhere no longer name one.
	LocalVector<LoadToken *> freed;
	for (KeyValue<String, LoadTask *> &entry : state.tasks) {
		LoadToken *token = entry.value->token;
		token->local_path = String();
		if (state.orphaned_tokens.has(token)) {
			freed.push_back(token);
		}
	}
	for (KeyValue<String, LoadTask *> &entry : state.tasks) {
		delete entry.value->wait_condition;
		memdelete(entry.value);
	}
	state.tasks.clear();
	for (LoadToken *token : state.orphaned_tokens) {
		if (token->local_path.is_empty() && freed.find(token) < 0) {
			freed.push_back(token);
		}
	}
	state.orphaned_tokens.clear();
	state.waiting_paths.clear();
	state.shutting_down.store(false, std::memory_order_release);
	resource_loader_unlock();
	for (LoadToken *token : freed) {
		memdelete(token);
	}
}

// Threaded requests.

namespace {

// The task's own progress blended with its sub-tasks'; never lower than reported before. The lock is
// held.
float resource_loader_task_progress(const String &p_local_path) {
	ResourceLoader::LoadTask **found = resource_loader_tasks().tasks.getptr(p_local_path);
	if (found == nullptr) {
		return 1.0f;
	}
	ResourceLoader::LoadTask &task = **found;
	if (task.progress_visiting) {
		return task.reported_progress;
	}
	task.progress_visiting = true;
	const float own = task.progress.load(std::memory_order_relaxed);
	float current = own;
	if (!task.sub_tasks.is_empty()) {
		float sum = 0.0f;
		for (const String &sub_task : task.sub_tasks) {
			sum += resource_loader_task_progress(sub_task);
		}
		current = sum / float(task.sub_tasks.size()) * 0.5f + own * 0.5f;
	}
	task.reported_progress = std::max(task.reported_progress, current);
	task.progress_visiting = false;
	return task.reported_progress;
}

} // namespace

Error ResourceLoader::load_threaded_request(const String &p_path, const String &p_type_hint, bool p_use_sub_threads,
		CacheMode p_cache_mode) {
	const Ref<LoadToken> token = _load_start(p_path, p_type_hint,
			p_use_sub_threads ? THREAD_MODE_SUB_THREADS : THREAD_MODE_SINGLE_TASK, p_cache_mode, true);
	return token.is_valid() ? OK : FAILED;
}

ResourceLoader::ThreadLoadStatus ResourceLoader::load_threaded_get_status(const String &p_path, float *r_progress) {
	ResourceLoaderTaskState &state = resource_loader_tasks();
	bool nudge = false;
	ThreadLoadStatus status;
	{
		ResourceLoaderLockScope lock;
		LoadToken **user_token = state.user_tokens.getptr(p_path);
		if (user_token == nullptr) {
			print_verbose_text("load_threaded_get_status(): No threaded load for resource path '" + p_path +
					"' has been initiated or its result has already been collected.");
			return THREAD_LOAD_INVALID_RESOURCE;
		}
		const String local_path = to_local_path(p_path);
		LoadTask *task = (*user_token)->unregistered_task;
		if (task == nullptr) {
			LoadTask **found = state.tasks.getptr(local_path);
			task = found != nullptr ? *found : nullptr;
		}
		if (task == nullptr) {
			report_error(__FUNCTION__, __FILE__, __LINE__,
					"Condition \"!thread_load_tasks.has(local_path)\" is true. Returning: THREAD_LOAD_INVALID_RESOURCE",
					"Bug in ResourceLoader logic, please report.");
			return THREAD_LOAD_INVALID_RESOURCE;
		}
		status = task->status;
		if (r_progress != nullptr) {
			*r_progress = task->token->unregistered_task == task ? std::max(task->reported_progress, task->progress.load())
																 : resource_loader_task_progress(local_path);
		}
		if (Thread::is_main_thread() && status == THREAD_LOAD_IN_PROGRESS) {
			const Engine *engine = Engine::get_singleton();
			const uint64_t frame = engine != nullptr ? engine->get_process_frames() : 0;
			if (frame == task->last_poll_frame) {
				nudge = true;
			} else {
				task->last_poll_frame = frame;
			}
		}
	}
	if (nudge) {
		resource_loader_nudge_rendering();
	}
	return status;
}

Ref<Resource> ResourceLoader::load_threaded_get(const String &p_path, Error *r_error) {
	ResourceLoaderTaskState &state = resource_loader_tasks();
	if (r_error != nullptr) {
		*r_error = OK;
	}
	ResourceLoaderLockScope lock;
	LoadToken **user_entry = state.user_tokens.getptr(p_path);
	if (user_entry == nullptr) {
		print_verbose_text("load_threaded_get(): No threaded load for resource path '" + p_path +
				"' has been initiated or its result has already been collected.");
		if (r_error != nullptr) {
			*r_error = ERR_INVALID_PARAMETER;
		}
		return Ref<Resource>();
	}
	// Held across the waits below: a shut-down meanwhile drops the map's reference.
	const Ref<LoadToken> token(*user_entry);

	if (Thread::is_main_thread() && !token->local_path.is_empty()) {
		LoadTask *task = resource_loader_token_task(*token.ptr());
		if (task == nullptr) {
			print_error_text("Bug in ResourceLoader logic, please report.");
			if (r_error != nullptr) {
				*r_error = ERR_BUG;
			}
			return Ref<Resource>();
		}
		// A shut-down meanwhile clears the token's path before it destroys the task.
		while (!token->local_path.is_empty() && task->status == THREAD_LOAD_IN_PROGRESS) {
			resource_loader_unlock();
			const bool synchronised = resource_loader_nudge_rendering();
			resource_loader_sleep_poll();
			resource_loader_flush_thread_queue();
			resource_loader_lock();
			if (!synchronised) {
				break;
			}
		}
	}

	Ref<Resource> result;
	if (token->local_path.is_empty()) {
		// The shut-down took the task away while this waited.
		if (r_error != nullptr) {
			*r_error = FAILED;
		}
	} else {
		result = _load_complete_inner(*token.ptr(), r_error);
	}
	if (token->user_count > 0) {
		token->user_count--;
	}
	LoadToken **still_user = state.user_tokens.getptr(p_path);
	if (token->user_count == 0 && still_user != nullptr && *still_user == token.ptr()) {
		token->user_path = String();
		state.user_tokens.erase(p_path);
		token->unreference(); // The map's; the local reference above still holds it.
	}
	return result;
}

void ResourceLoader::force_rendering_sync() {
	resource_loader_tasks().rendering_sync_count.fetch_add(1, std::memory_order_relaxed);
}

uint64_t ResourceLoader::get_rendering_sync_count() {
	return resource_loader_tasks().rendering_sync_count.load(std::memory_order_relaxed);
}

// "changed" connections of resources loaded off the main thread.

void ResourceLoader::emit_recorded_changed(Resource *p_resource) {
	ResourceLoaderLockScope lock;
	LoadTask *task = resource_loader_thread_state.current_task;
	if (task == nullptr) {
		return;
	}
	// A copy: a called function may record further connections.
	const LocalVector<LoadTask::ChangedConnection> connections = task->changed_connections;
	for (const LoadTask::ChangedConnection &connection : connections) {
		if (connection.source == p_resource) {
			connection.callable.call();
		}
	}
}

void ResourceLoader::record_changed_connection(Resource *p_resource, const Callable &p_callable, uint32_t p_flags) {
	ResourceLoaderLockScope lock;
	LoadTask *task = resource_loader_thread_state.current_task;
	if (task == nullptr) {
		return;
	}
	for (const LoadTask::ChangedConnection &connection : task->changed_connections) {
		if (connection.source == p_resource && connection.callable == p_callable) {
			return;
		}
	}
	LoadTask::ChangedConnection connection;
	connection.source = p_resource;
	connection.callable = p_callable;
	connection.flags = p_flags;
	task->changed_connections.push_back(connection);
	task->changed_sources.push_back(Ref<Resource>(p_resource));
}

void ResourceLoader::drop_changed_connection(Resource *p_resource, const Callable &p_callable) {
	ResourceLoaderLockScope lock;
	LoadTask *task = resource_loader_thread_state.current_task;
	if (task == nullptr) {
		return;
	}
	for (uint32_t i = 0; i < task->changed_connections.size(); i++) {
		const LoadTask::ChangedConnection &connection = task->changed_connections[i];
		if (connection.source != p_resource || connection.callable != p_callable) {
			continue;
		}
		for (uint32_t j = 0; j < task->changed_sources.size(); j++) {
			if (task->changed_sources[j].ptr() == p_resource) {
				task->changed_sources.remove_at(j);
				break;
			}
		}
		task->changed_connections.remove_at_unordered(i);
		return;
	}
}
