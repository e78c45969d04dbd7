#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/script.h"
#include "core/object/script_server.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/templates/rb_set.h"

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
	// Stand-in for the load tasks' detection of a load that waits for itself: the local paths this
	// thread is loading, outermost first.
	LocalVector<String> loading_paths;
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

// Stand-in for a load task until tasks run on the worker pool: the remaps, the format loader and the
// cache step, at once on the calling thread.
Ref<Resource> resource_loader_run_task_now(const String &p_local_path, const String &p_type_hint,
		ResourceLoader::CacheMode p_cache_mode, Error *r_error) {
	const bool ignore_cache = p_cache_mode == ResourceLoader::CACHE_MODE_IGNORE ||
			p_cache_mode == ResourceLoader::CACHE_MODE_IGNORE_DEEP;
	ResourceLoaderThreadState &state = resource_loader_thread_state;
	for (const String &loading : state.loading_paths) {
		if (loading == p_local_path) {
			// The file refers to itself through this thread's own load: it can never complete.
			if (r_error != nullptr) {
				*r_error = ERR_BUSY;
			}
			return Ref<Resource>();
		}
	}

	bool translated = false;
	const String remapped = ResourceLoader::_path_remap(p_local_path, &translated);
	Error error = OK;
	float progress = 0;
	state.loading_paths.push_back(p_local_path);
	Ref<Resource> resource = ResourceLoader::_load(remapped, remapped != p_local_path ? p_local_path : String(),
			p_type_hint, p_cache_mode, &error, false, &progress);
	state.loading_paths.remove_at(state.loading_paths.size() - 1);
	if (r_error != nullptr) {
		*r_error = error;
	}

	const ResourceLoader::LoadedCallback loaded_callback = resource_loader_hooks().loaded_callback.load();
	if (resource.is_valid()) {
		if (ignore_cache) {
			resource->set_path_cache(p_local_path);
		} else {
			Ref<Resource> cached;
			{
				MutexGuard<Mutex> guard(ResourceCache::lock());
				cached = ResourceCache::get_ref(p_local_path);
				if (cached.is_null()) {
					resource->set_path(p_local_path);
				}
			}
			if (cached.is_valid() && cached != resource) {
				if (p_cache_mode == ResourceLoader::CACHE_MODE_REPLACE ||
						p_cache_mode == ResourceLoader::CACHE_MODE_REPLACE_DEEP) {
					cached->copy_from(resource);
				}
				resource = cached;
			}
		}
		if (translated) {
			resource->set_as_translation_remapped(true);
		}
		if (loaded_callback != nullptr) {
			loaded_callback(resource, p_local_path);
		}
	} else if (!ignore_cache) {
		resource = ResourceCache::get_ref(p_local_path);
		if (resource.is_valid() && loaded_callback != nullptr) {
			loaded_callback(resource, p_local_path);
		}
	}
	return resource;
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
	const String local_path = to_local_path(p_path);
	if (local_path.is_empty()) {
		report_error("_load_start", __FILE__, __LINE__,
				"Condition \"local_path.is_empty()\" is true. Returning: Ref<ResourceLoader::LoadToken>()", "");
		if (r_error != nullptr) {
			*r_error = FAILED;
		}
		return Ref<Resource>();
	}
	// Stand-in until load tasks exist: a cached resource answers at once, anything else is loaded at
	// once on this thread, whatever thread mode the request would get.
	if (p_cache_mode == CACHE_MODE_REUSE) {
		const Ref<Resource> cached = ResourceCache::get_ref(local_path);
		if (cached.is_valid()) {
			return cached;
		}
	}
	return resource_loader_run_task_now(local_path, p_type_hint, p_cache_mode, r_error);
}

Ref<Resource> ResourceLoader::_load(const String &p_path, const String &p_original_path, const String &p_type_hint,
		CacheMode p_cache_mode, Error *r_error, bool p_use_sub_threads, float *r_progress) {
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

void ResourceLoader::emit_recorded_changed(Resource *p_resource) {
	p_resource->emit_signal("changed");
}

void ResourceLoader::record_changed_connection(Resource *p_resource, const Callable &p_callable, uint32_t p_flags) {
	if (p_resource->is_connected("changed", p_callable) && !(p_flags & Object::CONNECT_REFERENCE_COUNTED)) {
		return;
	}
	p_resource->connect("changed", p_callable, p_flags);
}

void ResourceLoader::drop_changed_connection(Resource *p_resource, const Callable &p_callable) {
	if (p_resource->is_connected("changed", p_callable)) {
		p_resource->disconnect("changed", p_callable);
	}
}
