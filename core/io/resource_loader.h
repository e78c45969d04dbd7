#pragma once

#include "core/io/resource_format_loader.h"
#include "core/io/resource_uid.h"
#include "core/reporting/error_list.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/self_list.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <atomic>

class Resource;

// The process-wide facade that turns a path into a resource. It keeps the table of format loaders
// (asked in registration order, the first that answers wins), makes requested paths local
// ("res://"), applies the translation and ".remap" redirections, runs the format loader and keeps the
// result in the resource cache by the cache mode. The per-path questions (type, dependencies, ...)
// are answered by asking the same loaders. All members are static.
class ResourceLoader : public ResourceLoaderConstants {
public:
	static constexpr int MAX_LOADERS = 64;

	// How a load runs: at once on the calling thread, as one worker-pool task, or as a pool task
	// whose format loader may load what the file refers to as further tasks.
	enum ThreadMode {
		THREAD_MODE_CURRENT,
		THREAD_MODE_SINGLE_TASK,
		THREAD_MODE_SUB_THREADS,
	};

	// The state of a load task, as threaded requests report it.
	enum ThreadLoadStatus {
		THREAD_LOAD_INVALID_RESOURCE,
		THREAD_LOAD_IN_PROGRESS,
		THREAD_LOAD_FAILED,
		THREAD_LOAD_LOADED,
	};

	// One load in flight, or finished and not yet released; defined with the loader.
	struct LoadTask;

	// The requester's handle on a load task. Dropping the last reference releases the task.
	class LoadToken : public RefCounted {
	public:
		String local_path; // The task's key; empty once cleared.
		String user_path; // The path a threaded request was made with, as written.
		uint32_t user_count = 0; // Threaded requests of user_path not yet collected.
		LoadTask *unregistered_task = nullptr; // Owned: a task kept out of the table.

		// Releases the task (waiting for its pool task to be released as well); idempotent.
		void clear();
		~LoadToken() override;
	};

	// Called after each load that completes with a resource, with the resource and its local path.
	using LoadedCallback = void (*)(const Ref<Resource> &p_resource, const String &p_path);
	using LoadErrorHook = void (*)(const String &p_message);
	using DependencyErrorHook = void (*)(const String &p_path, const String &p_dependency, const String &p_type);

	// Loading.
	// The resource at the path; empty with the error in r_error when there is none.
	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(),
			CacheMode p_cache_mode = CACHE_MODE_REUSE, Error *r_error = nullptr);
	// Runs the first format loader that recognises the (already remapped) path and gives a resource.
	// p_original_path is what the caller asked for, passed on to the format loader.
	static Ref<Resource> _load(const String &p_path, const String &p_original_path, const String &p_type_hint,
			CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, std::atomic<float> *r_progress);

	// Load tasks. A load starts as a task (joined by later requests of its path while it lives), runs
	// on the calling thread or on the worker pool, and is collected through its token.
	static Ref<LoadToken> _load_start(const String &p_path, const String &p_type_hint, ThreadMode p_thread_mode,
			CacheMode p_cache_mode, bool p_for_user = false);
	// The worker routine; p_task is a LoadTask.
	static void _run_load_task(void *p_task);
	// The task's result, waited for as needed; the caller holds the load lock.
	static Ref<Resource> _load_complete_inner(LoadToken &p_token, Error *r_error);
	// The task's result, taking the load lock around the collection.
	static Ref<Resource> _load_finish(const Ref<LoadToken> &p_token, Error *r_error = nullptr);
	static bool is_shutting_down_tasks();
	// Fails every task still queued or running, wakes every waiter and empties the task table and the
	// threaded requests.
	static void shutdown_load_tasks();

	// Threaded requests, keyed by the path as written.
	static Error load_threaded_request(const String &p_path, const String &p_type_hint = String(),
			bool p_use_sub_threads = false, CacheMode p_cache_mode = CACHE_MODE_REUSE);
	static ThreadLoadStatus load_threaded_get_status(const String &p_path, float *r_progress = nullptr);
	static Ref<Resource> load_threaded_get(const String &p_path, Error *r_error = nullptr);

	// Stand-in for the rendering server's force_sync until that server exists: the main thread's
	// repeated polls of a threaded load call it; it only counts the calls.
	static void force_rendering_sync();
	static uint64_t get_rendering_sync_count();
	// A "uid://" text as its path (empty when unknown), a relative path under "res://", an absolute
	// path inside the project in its "res://" form.
	static String to_local_path(const String &p_path);
	// True when the resource is cached or a loader that recognises its remapped path finds it.
	static bool exists(const String &p_path, const String &p_type_hint = String());

	// The table of format loaders. Registration order is lookup order; a loader added at the front is
	// asked before all others.
	static void add_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader, bool p_at_front = false);
	static void remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_format_loader);
	// Registers a loader made from a script class extending ResourceFormatLoader.
	static bool add_custom_resource_format_loader(const String &p_script_path);
	// Every global script class whose native base is ResourceFormatLoader, in the global list's order.
	static void register_script_loaders();
	static void unregister_script_loaders();

	// Questions about one path, answered by the registered loaders.
	// The extensions of every registered loader that handles the type, in registry order.
	static void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions);
	static void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false);
	static Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_map);
	static void get_classes_used(const String &p_path, HashSet<StringName> *r_classes);
	static String get_resource_type(const String &p_path);
	static String get_resource_script_class(const String &p_path);
	static bool check_import_valid(const String &p_path);
	static bool comes_from_import(const String &p_path);
	static String get_path_group_file(const String &p_path);
	// False when the ".uid" sidecar exists already or the format keeps its id in the file itself.
	static bool needs_uid_file(const String &p_path);
	// The unique id the registry holds for the path, or ResourceUID::INVALID_ID.
	static ResourceUID::ID get_resource_uid(const String &p_path);
	// The resources of a folder as a project sees them: companions (".import", ".remap", ".uid")
	// stand for their resource, compiled scripts for their source, sub-folders end with "/"; sorted.
	static PackedStringArray list_directory(const String &p_directory);

	// Path remaps.
	// The path of the file that holds the data: the translation of the path for the current locale,
	// then the redirection of a ".remap" file beside it. r_translated is set when the path has a
	// translation table entry.
	static String _path_remap(const String &p_path, bool *r_translated = nullptr);
	static String path_remap(const String &p_path);
	// Reads the translation table from the project settings.
	static void read_translation_remaps();
	// Loads every translation-remapped resource again, so it follows a locale change.
	static void reload_remapped_resources();
	static void drop_translation_remaps();
	// The import remap loader's internal path for an imported file, else the path itself.
	static String resolve_import_path(const String &p_path);
	// The resources loaded through a translation remap; guarded by the resource cache's lock.
	static SelfList<Resource>::List &translation_remapped_list();

	// Reference overrides: a format loader that builds a resource the enclosing load must share.
	// The object stored for the path at the enclosing load's level, made of the class when absent.
	static Ref<Resource> ensure_resource_ref_override_for_outer_load(const String &p_path,
			const String &p_res_type);
	// The object stored for a local path at the current level, or empty.
	static Ref<Resource> get_ref_override(const String &p_path);
	// How deep the calling thread is inside loads; 1 inside the outermost.
	static int get_load_nesting();

	// Hooks and switches.
	static void set_loaded_callback(LoadedCallback p_callback);
	static void set_load_error_hook(LoadErrorHook p_hook);
	static void set_dependency_error_hook(DependencyErrorHook p_hook);
	// Handed to the load-error hook on the main thread; dropped while no hook is set.
	static void report_load_error(const String &p_message);
	static void report_dependency_error(const String &p_path, const String &p_dependency, const String &p_type);
	// Per thread: marks the calling thread as the one importing resources.
	static void set_import_thread(bool p_enable);
	static bool is_import_thread();
	// Whether format loaders make a placeholder for a resource whose class is missing instead of failing.
	static void set_placeholder_for_missing_classes(bool p_enable);
	static bool creates_missing_resources();
	static void set_abort_on_missing_resources(bool p_abort);
	static bool get_abort_on_missing_resources();

	// While a thread other than the main one loads, the "changed" connections of what it loads are
	// recorded on its load task and made on the main thread when the result is collected.
	static void emit_recorded_changed(Resource *p_resource);
	static void record_changed_connection(Resource *p_resource, const Callable &p_callable, uint32_t p_flags);
	static void drop_changed_connection(Resource *p_resource, const Callable &p_callable);
};
