#include "core/io/resource.h"

#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/math/math_funcs.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

// The duplication pass running on this thread: its table, and whether a container duplication
// allocated it (and so must free it through teardown_duplicate_from_variant).
thread_local Resource::DuplicationTable *thread_duplication_table = nullptr;
thread_local bool thread_duplication_table_from_container = false;

// Scene-unique ids, one generator per thread; a current seed of 0 means not seeded yet.
RandomPCG &thread_unique_id_generator() {
	thread_local RandomPCG generator(0, RandomPCG::DEFAULT_INC);
	return generator;
}

// Hides the thread's duplication table while accessor code runs, then puts it back.
class HiddenDuplicationTable {
	Resource::DuplicationTable *table = thread_duplication_table;
	bool from_container = thread_duplication_table_from_container;

public:
	HiddenDuplicationTable() { thread_duplication_table = nullptr; }
	~HiddenDuplicationTable() {
		thread_duplication_table = table;
		thread_duplication_table_from_container = from_container;
	}
	HiddenDuplicationTable(const HiddenDuplicationTable &) = delete;
	HiddenDuplicationTable &operator=(const HiddenDuplicationTable &) = delete;
};

bool resource_is_script(const Resource *p_resource) {
	return p_resource->has_ancestry(Object::ANCESTRY_SCRIPT);
}

uint32_t clock_seed_for_unique_ids() {
	uint32_t hash = 0x7F07C65;
	const OS *os = OS::get_singleton();
	if (os != nullptr) {
		hash = hash_murmur3_one_32(uint32_t(os->get_ticks_usec()), hash);
		const OS::DateTime now = os->get_datetime();
		hash = hash_murmur3_one_32(uint32_t(now.year), hash);
		hash = hash_murmur3_one_32(uint32_t(now.month), hash);
		hash = hash_murmur3_one_32(uint32_t(now.day), hash);
		hash = hash_murmur3_one_32(uint32_t(now.hour), hash);
		hash = hash_murmur3_one_32(uint32_t(now.minute), hash);
		hash = hash_murmur3_one_32(uint32_t(now.second), hash);
	}
	return hash_murmur3_one_32(Math::rand(), hash);
}

const int RESOURCE_COLLECT_MAX_DEPTH = 1024;
// The nesting at which copies of arrays and dictionaries give up, as the containers' own copies do.
const int RESOURCE_DUPLICATE_MAX_DEPTH = 100;

} // namespace

uint32_t ResourceRefHasher::hash(const Ref<Resource> &p_ref) {
	return HashMapHasherDefault::hash(p_ref.ptr());
}

// Installs a fresh table when the thread has none, and removes it again at the end of the call.
class Resource::DuplicationPass {
	DuplicationTable table;
	bool installed = false;

public:
	DuplicationPass() {
		if (thread_duplication_table == nullptr) {
			thread_duplication_table = &table;
			thread_duplication_table_from_container = false;
			installed = true;
		}
	}
	~DuplicationPass() {
		if (installed) {
			thread_duplication_table = nullptr;
		}
	}
	DuplicationPass(const DuplicationPass &) = delete;
	DuplicationPass &operator=(const DuplicationPass &) = delete;
};

Resource::Resource() :
		remapped_list(this) {
	_define_ancestry(ANCESTRY_RESOURCE);
}

Resource::~Resource() {
	MutexGuard guard(ResourceCache::lock());
	if (!path_cache.is_empty()) {
		Resource **entry = ResourceCache::resources().getptr(path_cache);
		// Another resource loaded past the cache may carry the same path; its entry stays.
		if (entry != nullptr && *entry == this) {
			ResourceCache::resources().erase(path_cache);
		}
	}
	if (remapped_list.in_list()) {
		ResourceLoader::translation_remapped_list().remove(&remapped_list);
	}
}

void Resource::register_res_extension() {
	ClassDB::add_resource_base_extension("res", get_class_static());
}

// Path and identity.

void Resource::set_path(const String &p_path, bool p_take_over) {
	if (path_cache == p_path) {
		return;
	}
	const bool take_over = p_take_over && !p_path.is_empty();
	{
		MutexGuard guard(ResourceCache::lock());
		if (!path_cache.is_empty()) {
			ResourceCache::resources().erase(path_cache);
		}
		path_cache = String();

		const Ref<Resource> holder = ResourceCache::get_ref(p_path);
		if (holder.is_valid()) {
			if (!take_over) {
				FAIL_FUNC_MSG(vformat("Another resource is loaded from path '%s' (possible cyclic resource inclusion).",
						p_path));
			}
			holder->path_cache = String();
			ResourceCache::resources().erase(p_path);
		}
		path_cache = p_path;
		if (!path_cache.is_empty()) {
			ResourceCache::resources()[path_cache] = this;
		}
	}
	_resource_path_changed();
}

void Resource::set_path_cache(const String &p_path) {
	path_cache = p_path;
	_ov_call__set_path_cache(p_path);
}

bool Resource::is_built_in() const {
	return path_cache.is_empty() || path_cache.contains("::") || path_cache.begins_with("local://");
}

void Resource::set_name(const String &p_name) {
	name = p_name;
	emit_changed();
}

String Resource::_to_string() {
	return (name.is_empty() ? String() : name + " ") + "(" + path_cache + "):" + RefCounted::_to_string();
}

// Scene-unique ids.

String Resource::generate_scene_unique_id() {
	RandomPCG &generator = thread_unique_id_generator();
	if (generator.get_seed() == 0) {
		generator.seed(clock_seed_for_unique_ids());
	}
	uint32_t value = generator.rand();
	static constexpr uint32_t DIGITS = 34;
	String id;
	for (int i = 0; i < 5; i++) {
		const uint32_t digit = value % DIGITS;
		id += digit < 25 ? char32_t(U'a' + digit) : char32_t(U'0' + (digit - 25));
		value /= DIGITS;
	}
	return id;
}

void Resource::seed_scene_unique_id(uint32_t p_seed) {
	thread_unique_id_generator().seed(p_seed);
}

void Resource::set_scene_unique_id(const String &p_id) {
	bool is_valid = true;
	for (int64_t i = 0; i < p_id.length(); i++) {
		const char32_t c = p_id[i];
		if (!(c == U'_' || is_digit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))) {
			is_valid = false;
			scene_unique_id = generate_scene_unique_id();
			break;
		}
	}
	FAIL_COND_MSG(!is_valid, "The scene unique ID must contain only letters, numbers, and underscores.");
	scene_unique_id = p_id;
}

// Change notification.

void Resource::emit_changed() {
	if (change_notice_state != CHANGE_NOTICE_OPEN) {
		change_notice_state = CHANGE_NOTICE_HELD_PENDING;
		return;
	}
	if (ResourceLoader::get_load_nesting() > 0 && !Thread::is_main_thread()) {
		ResourceLoader::emit_recorded_changed(this);
		return;
	}
	emit_signal("changed");
}

void Resource::block_emit_changed() {
	if (change_notice_state == CHANGE_NOTICE_OPEN) {
		change_notice_state = CHANGE_NOTICE_HELD;
	}
}

void Resource::unblock_emit_changed() {
	const bool pending = change_notice_state == CHANGE_NOTICE_HELD_PENDING;
	change_notice_state = CHANGE_NOTICE_OPEN;
	if (pending) {
		emit_changed();
	}
}

void Resource::connect_changed(const Callable &p_callable, uint32_t p_flags) {
	if (ResourceLoader::get_load_nesting() > 0 && !Thread::is_main_thread()) {
		ResourceLoader::record_changed_connection(this, p_callable, p_flags);
		return;
	}
	if (is_connected("changed", p_callable) && !(p_flags & CONNECT_REFERENCE_COUNTED)) {
		return;
	}
	connect("changed", p_callable, p_flags);
}

void Resource::disconnect_changed(const Callable &p_callable) {
	if (ResourceLoader::get_load_nesting() > 0 && !Thread::is_main_thread()) {
		ResourceLoader::drop_changed_connection(this, p_callable);
		return;
	}
	if (is_connected("changed", p_callable)) {
		disconnect("changed", p_callable);
	}
}

// Duplication.

Ref<Resource> Resource::duplicate(bool p_deep) const {
	DuplicationRequest params;
	params.deep = p_deep;
	params.subres_mode = DEEP_DUPLICATE_INTERNAL;
	DuplicationPass pass;
	return _duplicate(params);
}

Ref<Resource> Resource::duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const {
	FAIL_INDEX_V(p_deep_subresources_mode, RESOURCE_DEEP_DUPLICATE_MAX, Ref<Resource>());
	DuplicationRequest params;
	params.deep = true;
	params.subres_mode = p_deep_subresources_mode;
	DuplicationPass pass;
	return _duplicate(params);
}

Ref<Resource> Resource::duplicate_from_variant(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const {
	if (p_recursion_count == 0) {
		return p_deep ? duplicate_deep(p_mode) : duplicate(false);
	}
	if (thread_duplication_table != nullptr) {
		const Ref<Resource> *recorded = thread_duplication_table->getptr(Ref<Resource>(const_cast<Resource *>(this)));
		if (recorded != nullptr) {
			return *recorded;
		}
	} else {
		thread_duplication_table = memnew(DuplicationTable);
		thread_duplication_table_from_container = true;
	}
	DuplicationRequest params;
	params.deep = p_deep;
	params.subres_mode = p_mode;
	return _duplicate(params);
}

void Resource::teardown_duplicate_from_variant() {
	if (thread_duplication_table == nullptr || !thread_duplication_table_from_container) {
		return;
	}
	DuplicationTable *table = thread_duplication_table;
	thread_duplication_table = nullptr;
	thread_duplication_table_from_container = false;
	memdelete(table);
}

Ref<Resource> Resource::duplicate_for_local_scene(Node *p_scene, DuplicationTable &p_table) const {
	DuplicationTable *saved_table = thread_duplication_table;
	const bool saved_from_container = thread_duplication_table_from_container;
	thread_duplication_table = &p_table;
	thread_duplication_table_from_container = false;
	DuplicationRequest params;
	params.deep = true;
	params.subres_mode = RESOURCE_DEEP_DUPLICATE_MAX;
	params.local_scene = p_scene;
	const Ref<Resource> copy = _duplicate(params);
	thread_duplication_table = saved_table;
	thread_duplication_table_from_container = saved_from_container;
	return copy;
}

Ref<Resource> Resource::_instantiate_copy(const Resource *p_source) {
	HiddenDuplicationTable hidden;
	Object *object = ClassDB::instantiate(p_source->get_class_name());
	Resource *resource = Object::cast_to<Resource>(object);
	if (resource == nullptr && object != nullptr) {
		memdelete(object);
	}
	return Ref<Resource>(resource);
}

Ref<Resource> Resource::_duplicate(const DuplicationRequest &p_params) const {
	FAIL_COND_V_MSG(p_params.local_scene && p_params.subres_mode != RESOURCE_DEEP_DUPLICATE_MAX, Ref<Resource>(),
			"Duplication for local-to-scene can't specify a deep duplicate mode.");
	// A subclass may call this outside any pass; it then gets one of its own.
	DuplicationPass pass;
	DuplicationTable *table = thread_duplication_table;

	List<PropertyInfo> properties;
	get_property_list(&properties);

	Ref<Resource> r = _instantiate_copy(this);
	FAIL_COND_V(r.is_null(), Ref<Resource>());
	(*table)[Ref<Resource>(const_cast<Resource *>(this))] = r;

	if (p_params.local_scene != nullptr) {
		r->local_scene = p_params.local_scene;
	}
	{
		HiddenDuplicationTable hidden;
		r->set_script(get_script());
	}
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &property = E->get();
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "script") {
			continue;
		}
		Variant value;
		{
			HiddenDuplicationTable hidden;
			value = get(property.name);
		}
		const Variant copy = duplicate_value(value, p_params, property.usage);
		HiddenDuplicationTable hidden;
		r->set(property.name, copy);
	}
	return r;
}

Ref<Resource> Resource::_duplicate_subresource(const Ref<Resource> &p_source, const DuplicationRequest &p_params) const {
	DuplicationTable *table = thread_duplication_table;
	FAIL_NULL_V(table, p_source);
	const Ref<Resource> *recorded = table->getptr(p_source);
	if (recorded != nullptr) {
		return *recorded;
	}
	const Ref<Resource> copy = p_params.local_scene != nullptr
			? p_source->duplicate_for_local_scene(p_params.local_scene, *table)
			: p_source->_duplicate(p_params);
	(*table)[p_source] = copy;
	return copy;
}

Variant Resource::duplicate_value(const Variant &p_value, const DuplicationRequest &p_params, uint32_t p_usage) const {
	return _duplicate_value(p_value, p_params, p_usage, 0);
}

Variant Resource::_duplicate_value(const Variant &p_value, const DuplicationRequest &p_params, uint32_t p_usage,
		int p_depth) const {
	// An array may hold itself; like the containers' own copies, give up past their depth.
	if (p_depth > RESOURCE_DUPLICATE_MAX_DEPTH &&
			(p_value.get_type() == Variant::ARRAY || p_value.get_type() == Variant::DICTIONARY)) {
		REPORT_ERROR("Max recursion reached");
		return p_value.get_type() == Variant::ARRAY ? Variant(Array()) : Variant(Dictionary());
	}
	switch (p_value.get_type()) {
		case Variant::OBJECT: {
			const Ref<Resource> subresource = p_value;
			if (subresource.is_null()) {
				return p_value;
			}
			bool copy_it = false;
			if (p_usage & PROPERTY_USAGE_ALWAYS_DUPLICATE) {
				copy_it = true;
			} else if (p_usage & PROPERTY_USAGE_NEVER_DUPLICATE) {
				copy_it = false;
			} else if (p_params.local_scene != nullptr) {
				copy_it = subresource->is_local_to_scene();
			} else if (p_params.subres_mode == DEEP_DUPLICATE_ALL) {
				copy_it = p_params.deep && !resource_is_script(subresource.ptr());
			} else if (p_params.subres_mode == DEEP_DUPLICATE_INTERNAL) {
				copy_it = p_params.deep && subresource->is_built_in() && !resource_is_script(subresource.ptr());
			}
			if (!copy_it) {
				return p_value;
			}
			return _duplicate_subresource(subresource, p_params);
		}
		case Variant::ARRAY: {
			if (!p_params.deep) {
				return p_value;
			}
			const Array source = p_value;
			Array copy;
			copy.set_typed(source.get_typed_element_type());
			copy.resize(int(source.size()));
			for (int i = 0; i < int(source.size()); i++) {
				copy.set(i, _duplicate_value(source[i], p_params, 0, p_depth + 1));
			}
			return copy;
		}
		case Variant::DICTIONARY: {
			if (!p_params.deep) {
				return p_value;
			}
			const Dictionary source = p_value;
			Dictionary copy;
			copy.set_typed(source.get_typed_key_type(), source.get_typed_value_type());
			for (Dictionary::ConstIterator it = source.begin(); it != source.end(); ++it) {
				copy[_duplicate_value(it.key(), p_params, 0, p_depth + 1)] =
						_duplicate_value(it.value(), p_params, 0, p_depth + 1);
			}
			return copy;
		}
		default:
			if (p_params.deep && p_value.get_type() >= Variant::PACKED_BYTE_ARRAY &&
					p_value.get_type() <= Variant::PACKED_VECTOR4_ARRAY) {
				return p_value.duplicate(false);
			}
			return p_value;
	}
}

// Local to scene.

void Resource::_collect_resources(const Variant &p_value, HashMap<Resource *, Ref<Resource>> &r_found, int p_depth) {
	if (p_depth > RESOURCE_COLLECT_MAX_DEPTH) {
		return;
	}
	switch (p_value.get_type()) {
		case Variant::OBJECT: {
			const Ref<Resource> resource = p_value;
			if (resource.is_valid()) {
				r_found[resource.ptr()] = resource;
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			for (int i = 0; i < int(array.size()); i++) {
				_collect_resources(array[i], r_found, p_depth + 1);
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it) {
				_collect_resources(it.key(), r_found, p_depth + 1);
				_collect_resources(it.value(), r_found, p_depth + 1);
			}
		} break;
		default:
			break;
	}
}

void Resource::configure_for_local_scene(Node *p_scene, DuplicationTable &p_table) {
	List<PropertyInfo> properties;
	get_property_list(&properties);
	reset_local_to_scene();
	local_scene = p_scene;
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &property = E->get();
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		HashMap<Resource *, Ref<Resource>> found;
		_collect_resources(get(property.name), found, 0);
		for (const KeyValue<Resource *, Ref<Resource>> &entry : found) {
			const Ref<Resource> &resource = entry.value;
			if (!resource->is_local_to_scene() || p_table.has(resource)) {
				continue;
			}
			resource->configure_for_local_scene(p_scene, p_table);
			p_table[resource] = resource;
		}
	}
}

Object *Resource::_get_local_scene_bind() const {
	// Node derives from Object alone, so the pointers are the same; Node is not known here.
	return reinterpret_cast<Object *>(get_local_scene());
}

void Resource::setup_local_to_scene() {
	emit_signal("setup_local_to_scene_requested");
	_ov_call__setup_local_to_scene();
}

// State.

void Resource::reset_state() {
	_ov_call__reset_state();
}

Error Resource::copy_from(const Ref<Resource> &p_resource) {
	FAIL_COND_V(p_resource.is_null(), ERR_INVALID_PARAMETER);
	if (get_class_name() != p_resource->get_class_name()) {
		return ERR_INVALID_PARAMETER;
	}
	block_emit_changed();
	reset_state();
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &property = E->get();
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "resource_path") {
			continue;
		}
		set(property.name, p_resource->get(property.name));
	}
	unblock_emit_changed();
	return OK;
}

void Resource::reload_from_file() {
	const String path = get_path();
	if (!path.begins_with("res://") || path.contains("::")) {
		return;
	}
	const Ref<Resource> loaded = ResourceLoader::load(ResourceLoader::path_remap(path), get_class(),
			ResourceLoader::CACHE_MODE_IGNORE);
	if (loaded.is_null()) {
		return;
	}
	copy_from(loaded);
}

RID Resource::get_rid() const {
	RID rid;
	if (_ov_call__get_rid(rid)) {
		return rid;
	}
	return RID();
}

void Resource::set_as_translation_remapped(bool p_remapped) {
	MutexGuard guard(ResourceCache::lock());
	if (remapped_list.in_list() == p_remapped) {
		return;
	}
	if (p_remapped) {
		ResourceLoader::translation_remapped_list().add(&remapped_list);
	} else {
		ResourceLoader::translation_remapped_list().remove(&remapped_list);
	}
}

// The script interface.

OV_BIND_ENUM(Resource::DeepDuplicateMode)

void Resource::_bind_methods() {
	const StringName class_name = get_class_static();
	ClassDB::bind_method("set_path", &Resource::_set_path_bind);
	ClassDB::bind_method("take_over_path", &Resource::take_over_path);
	ClassDB::bind_method("get_path", &Resource::get_path);
	ClassDB::bind_method("set_path_cache", &Resource::set_path_cache);
	ClassDB::bind_method("set_name", &Resource::set_name);
	ClassDB::bind_method("get_name", &Resource::get_name);
	ClassDB::bind_method("get_rid", &Resource::get_rid);
	ClassDB::bind_method("set_local_to_scene", &Resource::set_local_to_scene);
	ClassDB::bind_method("is_local_to_scene", &Resource::is_local_to_scene);
	ClassDB::bind_method("get_local_scene", &Resource::_get_local_scene_bind);
	ClassDB::bind_method("setup_local_to_scene", &Resource::setup_local_to_scene);
	ClassDB::bind_method("reset_state", &Resource::reset_state);
	ClassDB::bind_method("set_id_for_path", &Resource::_set_id_for_path_bind);
	ClassDB::bind_method("get_id_for_path", &Resource::_get_id_for_path_bind);
	ClassDB::bind_method("is_built_in", &Resource::is_built_in);
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(class_name, &Resource::generate_scene_unique_id),
			false, "generate_scene_unique_id", nullptr, 0);
	ClassDB::bind_method("set_scene_unique_id", &Resource::set_scene_unique_id);
	ClassDB::bind_method("get_scene_unique_id", &Resource::get_scene_unique_id);
	ClassDB::bind_method("emit_changed", &Resource::emit_changed);
	ClassDB::bind_method("duplicate", &Resource::_duplicate_bind, false);
	ClassDB::bind_method("duplicate_deep", &Resource::_duplicate_deep_bind, int64_t(DEEP_DUPLICATE_INTERNAL));
	ClassDB::bind_method("copy_from_resource", &Resource::_copy_from_bind);

	ClassDB::bind_integer_constant(class_name, "DeepDuplicateMode", "DEEP_DUPLICATE_NONE", DEEP_DUPLICATE_NONE);
	ClassDB::bind_integer_constant(class_name, "DeepDuplicateMode", "DEEP_DUPLICATE_INTERNAL", DEEP_DUPLICATE_INTERNAL);
	ClassDB::bind_integer_constant(class_name, "DeepDuplicateMode", "DEEP_DUPLICATE_ALL", DEEP_DUPLICATE_ALL);

	ClassDB::add_signal(class_name, MethodInfo("changed"));
	ClassDB::add_signal(class_name, MethodInfo("setup_local_to_scene_requested"));

	ClassDB::add_property_group(class_name, "Resource", "resource_");
	ClassDB::add_property(class_name, PropertyInfo(Variant::BOOL, "resource_local_to_scene"), "set_local_to_scene",
			"is_local_to_scene");
	ClassDB::add_property(class_name,
			PropertyInfo(Variant::STRING, "resource_path", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR), "set_path",
			"get_path");
	ClassDB::add_property(class_name, PropertyInfo(Variant::STRING, "resource_name"), "set_name", "get_name");
	ClassDB::add_property(class_name,
			PropertyInfo(Variant::STRING, "resource_scene_unique_id", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_scene_unique_id", "get_scene_unique_id");

	ClassDB::add_virtual_method(class_name, OVVirtualSignature<void()>::describe("_setup_local_to_scene"));
	MethodInfo get_rid_info = OVVirtualSignature<RID()>::describe("_get_rid");
	get_rid_info.flags |= METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(class_name, get_rid_info);
	MethodInfo set_path_cache_info = OVVirtualSignature<void(String)>::describe("_set_path_cache");
	set_path_cache_info.flags |= METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(class_name, set_path_cache_info);
	ClassDB::add_virtual_method(class_name, OVVirtualSignature<void()>::describe("_reset_state"));
}
