#include "core/io/resource_saver.h"

#include "core/config/project_settings.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/script.h"
#include "core/object/script_server.h"
#include "core/os/mutex.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

#include <atomic>

namespace {

// The format savers in lookup order. Scripts may add or remove savers while another thread saves,
// so walks take a copy of the occupied slots under the lock.
struct ResourceSaverRegistry {
	Mutex mutex;
	Ref<ResourceFormatSaver> savers[ResourceSaver::MAX_SAVERS];
	int saver_count = 0;
	std::atomic<ResourceSaver::AfterSaveCallback> after_save_callback{ nullptr };
	std::atomic<ResourceSaver::ResourceIdProvider> resource_id_provider{ nullptr };
};

ResourceSaverRegistry &resource_saver_registry() {
	static ResourceSaverRegistry *registry = new ResourceSaverRegistry();
	return *registry;
}

LocalVector<Ref<ResourceFormatSaver>> resource_saver_snapshot() {
	ResourceSaverRegistry &registry = resource_saver_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	LocalVector<Ref<ResourceFormatSaver>> savers;
	savers.reserve(uint32_t(registry.saver_count));
	for (int i = 0; i < registry.saver_count; i++) {
		savers.push_back(registry.savers[i]);
	}
	return savers;
}

String resource_saver_localize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->localize_path(p_path) : p_path;
}

} // namespace

Error ResourceSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	if (p_resource.is_null()) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Required object \"rp_resource\" is null.",
				vformat("Can't save empty resource to path '%s'.", p_path));
		return ERR_INVALID_PARAMETER;
	}
	const String path = p_path.is_empty() ? p_resource->get_path() : p_path;
	FAIL_COND_V_MSG(path.is_empty(), ERR_INVALID_PARAMETER,
			"Can't save resource to empty path. Provide non-empty path or a Resource with non-empty resource_path.");

	const bool change_path = (p_flags & FLAG_CHANGE_PATH) != 0;
	Error result = ERR_FILE_UNRECOGNIZED;
	for (const Ref<ResourceFormatSaver> &saver : resource_saver_snapshot()) {
		if (!saver->recognize(p_resource) || !saver->recognize_path(p_resource, path)) {
			continue;
		}
		const String previous_path = p_resource->get_path();
		if (change_path) {
			p_resource->set_path(resource_saver_localize(path));
		}
		result = saver->save(p_resource, path, p_flags);
		// The path goes back after a failure too, so the resource never names a file that was not written.
		if (change_path) {
			p_resource->set_path(previous_path);
		}
		if (result == OK) {
			const AfterSaveCallback callback = resource_saver_registry().after_save_callback.load();
			if (callback != nullptr && path.begins_with("res://")) {
				callback(p_resource, path);
			}
			return OK;
		}
	}
	return result;
}

Error ResourceSaver::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	const String &path = p_path;
	FAIL_COND_V_MSG(path.is_empty(), ERR_INVALID_PARAMETER, "Can't update UID to empty path. Provide non-empty path.");
	Error result = ERR_FILE_UNRECOGNIZED;
	for (const Ref<ResourceFormatSaver> &saver : resource_saver_snapshot()) {
		result = saver->set_uid(path, p_uid);
		if (result == OK) {
			break;
		}
	}
	return result;
}

void ResourceSaver::get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) {
	FAIL_COND_MSG(p_resource.is_null(), "It's not a reference to a valid Resource object.");
	for (const Ref<ResourceFormatSaver> &saver : resource_saver_snapshot()) {
		saver->get_recognized_extensions(p_resource, p_extensions);
	}
}

void ResourceSaver::add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front) {
	FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	ResourceSaverRegistry &registry = resource_saver_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	int &saver_count = registry.saver_count;
	FAIL_COND(saver_count >= MAX_SAVERS);
	if (p_at_front) {
		for (int i = saver_count; i > 0; i--) {
			registry.savers[i] = registry.savers[i - 1];
		}
		registry.savers[0] = p_format_saver;
	} else {
		registry.savers[saver_count] = p_format_saver;
	}
	saver_count++;
}

void ResourceSaver::remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver) {
	FAIL_COND_MSG(p_format_saver.is_null(), "It's not a reference to a valid ResourceFormatSaver object.");
	ResourceSaverRegistry &registry = resource_saver_registry();
	// Taken out of the lock, so that a saver freed here runs its destructor unlocked.
	Ref<ResourceFormatSaver> removed;
	{
		MutexGuard<Mutex> guard(registry.mutex);
		int &saver_count = registry.saver_count;
		int i = 0;
		while (i < saver_count && registry.savers[i] != p_format_saver) {
			i++;
		}
		FAIL_COND(i >= saver_count);
		removed = registry.savers[i];
		for (; i < saver_count - 1; i++) {
			registry.savers[i] = registry.savers[i + 1];
		}
		registry.savers[saver_count - 1].unref();
		saver_count--;
	}
}

Ref<ResourceFormatSaver> ResourceSaver::find_saver_for_script(const String &p_script_path) {
	for (const Ref<ResourceFormatSaver> &saver : resource_saver_snapshot()) {
		const Ref<Script> script = saver->get_script();
		if (script.is_valid() && script->get_path() == p_script_path) {
			return saver;
		}
	}
	return Ref<ResourceFormatSaver>();
}

bool ResourceSaver::add_custom_resource_format_saver(const String &p_script_path) {
	if (find_saver_for_script(p_script_path).is_valid()) {
		return false;
	}
	const Ref<Resource> res = ResourceLoader::load(p_script_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	FAIL_COND_V(res.is_null(), false);
	if (!res->is_class(StringName("Script"))) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"!res->is_class(\"Script\")\" is true. Returning: false", "");
		return false;
	}

	const Ref<Script> script = res;
	const StringName base_type = script->get_instance_base_type();
	const bool valid_type = ClassDB::is_parent_class(base_type, "ResourceFormatSaver");
	FAIL_COND_V_MSG(!valid_type, false,
			vformat("Failed to add a custom resource saver, script '%s' does not inherit 'ResourceFormatSaver'.",
					p_script_path));

	Object *obj = ClassDB::instantiate(base_type);
	FAIL_NULL_V_MSG(obj, false,
			vformat("Failed to add a custom resource saver, cannot instantiate '%s'.", String(base_type)));
	const Ref<ResourceFormatSaver> saver = Object::cast_to<ResourceFormatSaver>(obj);
	saver->set_script(script);
	add_resource_format_saver(saver);
	return true;
}

void ResourceSaver::register_script_savers() {
	LocalVector<StringName> global_classes;
	ScriptServer::get_global_class_list(global_classes);
	for (const StringName &class_name : global_classes) {
		if (ScriptServer::get_global_class_native_base(class_name) == StringName("ResourceFormatSaver")) {
			add_custom_resource_format_saver(ScriptServer::get_global_class_path(class_name));
		}
	}
}

void ResourceSaver::unregister_script_savers() {
	LocalVector<Ref<ResourceFormatSaver>> scripted;
	for (const Ref<ResourceFormatSaver> &saver : resource_saver_snapshot()) {
		if (saver->get_script_instance() != nullptr) {
			scripted.push_back(saver);
		}
	}
	for (const Ref<ResourceFormatSaver> &saver : scripted) {
		remove_resource_format_saver(saver);
	}
}

void ResourceSaver::set_after_save_callback(AfterSaveCallback p_callback) {
	resource_saver_registry().after_save_callback = p_callback;
}

void ResourceSaver::set_resource_id_provider(ResourceIdProvider p_provider) {
	resource_saver_registry().resource_id_provider = p_provider;
}

ResourceUID::ID ResourceSaver::get_resource_id_for_path(const String &p_path, bool p_generate) {
	const ResourceIdProvider provider = resource_saver_registry().resource_id_provider.load();
	return provider != nullptr ? provider(p_path, p_generate) : ResourceUID::INVALID_ID;
}
