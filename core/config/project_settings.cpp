#include "core/config/project_settings.h"

#include "core/io/dir_access.h"
#include "core/io/resource_uid.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

#include <algorithm>

namespace {

const char *const SETTINGS_AUTOLOAD_PREFIX = "autoload/";
const char *const SETTINGS_AUTOLOAD_PREPEND_PREFIX = "autoload_prepend/";
const char *const SETTINGS_GLOBAL_GROUP_PREFIX = "global_group/";

const StringName &custom_features_setting_name() {
	static const StringName name("_custom_features");
	return name;
}

const StringName &settings_changed_signal_name() {
	static const StringName name("settings_changed");
	return name;
}

// The name of an autoload or global group: the text between the key's first and second "/".
StringName settings_key_entry_name(const String &p_key) {
	const String name = p_key.get_slicec('/', 1);
	return name.is_empty() ? StringName() : StringName(name);
}

// Only the leading prefix is replaced, so "res://a/res://b" keeps its second "res://". The prefix's
// last slash stays as the separator after the folder.
String settings_replace_path_prefix(const String &p_path, int64_t p_prefix_length, const String &p_folder) {
	if (p_folder.is_empty()) {
		return p_path.substr(p_prefix_length);
	}
	return p_folder + p_path.substr(p_prefix_length - 1);
}

String settings_globalize_resource_path(const String &p_path, const String &p_resource_path) {
	if (!p_path.begins_with("res://")) {
		return p_path;
	}
	return settings_replace_path_prefix(p_path, 6, p_resource_path);
}

// Letters and digits followed by "://", as in "res://" or "custom://".
bool settings_path_has_scheme(const String &p_path) {
	const int64_t scheme_end = p_path.find("://");
	if (scheme_end <= 0) {
		return false;
	}
	for (int64_t i = 0; i < scheme_end; i++) {
		const char32_t c = p_path[i];
		const bool alphanumeric = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
		if (!alphanumeric) {
			return false;
		}
	}
	return true;
}

// Exact, case-sensitive membership.
bool settings_features_contain(const PackedStringArray &p_features, const String &p_feature) {
	for (int64_t i = 0; i < p_features.size(); i++) {
		if (p_features[i] == p_feature) {
			return true;
		}
	}
	return false;
}

// One row of the property list before it is sorted.
struct SettingsListItem {
	String name;
	Variant::Type type = Variant::NIL;
	int32_t order = 0;
	uint32_t usage = 0;
};

struct SettingsListItemLess {
	bool operator()(const SettingsListItem &p_a, const SettingsListItem &p_b) const {
		if (p_a.order != p_b.order) {
			return p_a.order < p_b.order;
		}
		return p_a.name < p_b.name;
	}
};

// The description listed for an item: a registered one renamed to the item, else a plain one.
PropertyInfo settings_list_entry(const SettingsListItem &p_item, const PropertyInfo *p_custom) {
	if (p_custom != nullptr) {
		PropertyInfo info = *p_custom;
		info.name = p_item.name;
		info.usage = p_item.usage;
		return info;
	}
	return PropertyInfo(p_item.type, p_item.name, PROPERTY_HINT_NONE, String(), p_item.usage);
}

} // namespace

// Construction.

ProjectSettings::ProjectSettings() {
	FATAL_COND_MSG(singleton != nullptr, "Instantiating a new ProjectSettings singleton is not supported.");
	singleton = this;
}

ProjectSettings::~ProjectSettings() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

// Values.

bool ProjectSettings::_set(const StringName &p_name, const Variant &p_value) {
	MutexGuard<Mutex> guard(settings_lock);
	if (p_value.get_type() == Variant::NIL) {
		props.erase(p_name);
		_mirror_removed_setting(p_name);
	} else {
		RBMap<StringName, SettingRecord>::Element *existing = props.find(p_name);
		if (existing != nullptr && existing->value().value.hash_compare(p_value)) {
			return true;
		}
		if (p_name == custom_features_setting_name()) {
			const Vector<String> features = String(p_value).split(",", true);
			for (int64_t i = 0; i < features.size(); i++) {
				custom_features.insert(features[i]);
			}
			settings_version.fetch_add(1, std::memory_order_acq_rel);
			queue_settings_changed(p_name);
			return true;
		}
		const String name = p_name;
		if (name.contains(".")) {
			_record_feature_overrides(name);
		}
		if (existing != nullptr) {
			existing->value().value = p_value;
		} else {
			SettingRecord record;
			record.order = next_user_order++;
			record.value = p_value;
			props.insert(p_name, record);
		}
		_mirror_stored_setting(name, p_value);
	}
	settings_version.fetch_add(1, std::memory_order_acq_rel);
	queue_settings_changed(p_name);
	return true;
}

bool ProjectSettings::_get(const StringName &p_name, Variant &r_ret) const {
	MutexGuard<Mutex> guard(settings_lock);
	const RBMap<StringName, SettingRecord>::Element *record = props.find(p_name);
	if (record == nullptr) {
		return false;
	}
	r_ret = record->value().value;
	return true;
}

bool ProjectSettings::has_setting(const String &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	return props.has(p_name);
}

void ProjectSettings::set_setting(const String &p_name, const Variant &p_value) {
	set(StringName(p_name), p_value);
}

Variant ProjectSettings::get_setting(const String &p_name, const Variant &p_default) const {
	if (!has_setting(p_name)) {
		return p_default;
	}
	return get(StringName(p_name));
}

// Feature-tag overrides.

void ProjectSettings::_record_feature_overrides(const String &p_name) {
	const Vector<String> parts = p_name.split(".", true);
	const StringName setting(p_name);
	LocalVector<FeatureOverride> &overrides = override_table[StringName(parts[0])];
	for (int64_t i = 1; i < parts.size(); i++) {
		const String tag = parts[i].strip_edges();
		overrides.push_back({ tag.is_empty() ? StringName() : StringName(tag), setting });
	}
}

Variant ProjectSettings::get_setting_with_override(const StringName &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	const LocalVector<FeatureOverride> *overrides = override_table.getptr(p_name);
	OS *os = OS::get_singleton();
	if (overrides != nullptr && os != nullptr) {
		for (const FeatureOverride &entry : *overrides) {
			if (!os->has_feature(String(entry.feature))) {
				continue;
			}
			const RBMap<StringName, SettingRecord>::Element *record = props.find(entry.setting);
			if (record != nullptr) {
				return record->value().value;
			}
		}
	}
	const RBMap<StringName, SettingRecord>::Element *record = props.find(p_name);
	if (record == nullptr) {
		REPORT_WARNING(vformat("Property not found: '%s'.", String(p_name)));
		return Variant();
	}
	return record->value().value;
}

Variant ProjectSettings::get_setting_with_override_and_custom_features(const StringName &p_name,
		const PackedStringArray &p_features) const {
	MutexGuard<Mutex> guard(settings_lock);
	StringName chosen = p_name;
	const LocalVector<FeatureOverride> *overrides = override_table.getptr(p_name);
	if (overrides != nullptr) {
		for (const FeatureOverride &entry : *overrides) {
			if (settings_features_contain(p_features, String(entry.feature).to_lower()) && props.has(entry.setting)) {
				chosen = entry.setting;
				break;
			}
		}
	}
	const RBMap<StringName, SettingRecord>::Element *record = props.find(chosen);
	if (record == nullptr) {
		REPORT_WARNING("Property not found: " + String(chosen));
		return Variant();
	}
	return record->value().value;
}

bool ProjectSettings::has_custom_feature(const String &p_feature) const {
	MutexGuard<Mutex> guard(settings_lock);
	return custom_features.has(p_feature);
}

// Metadata.

void ProjectSettings::set_initial_value(const String &p_name, const Variant &p_value) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	// A shallow copy, so that later changes to the current array or dictionary leave it alone.
	props[p_name].initial_value = p_value.duplicate();
}

void ProjectSettings::set_restart_if_changed(const String &p_name, bool p_restart) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	props[p_name].restart_if_changed = p_restart;
}

void ProjectSettings::set_as_basic(const String &p_name, bool p_basic) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	props[p_name].basic = p_basic;
}

void ProjectSettings::set_as_internal(const String &p_name, bool p_internal) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	props[p_name].internal = p_internal;
}

void ProjectSettings::set_ignore_value_in_docs(const String &p_name, bool p_ignore) {
	(void)p_ignore;
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
}

bool ProjectSettings::get_ignore_value_in_docs(const String &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_V_MSG(!props.has(p_name), false, vformat("Request for nonexistent project setting: '%s'.", p_name));
	return false;
}

int32_t ProjectSettings::get_order(const String &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_V_MSG(!props.has(p_name), -1, vformat("Request for nonexistent project setting: '%s'.", p_name));
	return props[p_name].order;
}

void ProjectSettings::set_order(const String &p_name, int32_t p_order) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	props[p_name].order = p_order;
}

void ProjectSettings::set_builtin_order(const String &p_name) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	SettingRecord &record = props[p_name];
	if (record.order >= USER_ORDER_BASE) {
		record.order = next_builtin_order++;
	}
}

bool ProjectSettings::is_builtin_setting(const String &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_V_MSG(!props.has(p_name), true, vformat("Request for nonexistent project setting: '%s'.", p_name));
	return props[p_name].order < USER_ORDER_BASE;
}

void ProjectSettings::clear(const String &p_name) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(!props.has(p_name), vformat("Request for nonexistent project setting: '%s'.", p_name));
	const StringName name(p_name);
	props.erase(name);
	_mirror_removed_setting(p_name);
	queue_settings_changed(name);
}

void ProjectSettings::set_custom_property_info(const PropertyInfo &p_info) {
	MutexGuard<Mutex> guard(settings_lock);
	const StringName prop_name(p_info.name);
	FAIL_COND(!props.has(prop_name));
	custom_property_info[prop_name] = p_info;
}

void ProjectSettings::add_property_info(const Dictionary &p_info) {
	FAIL_COND_MSG(!p_info.has("name"), "Property info is missing \"name\" field.");
	FAIL_COND_MSG(!p_info.has("type"), "Property info is missing \"type\" field.");
	if (p_info.has("usage")) {
		REPORT_WARNING("\"usage\" is not supported in add_property_info().");
	}

	MutexGuard<Mutex> guard(settings_lock);
	// The raw type is kept wide until it is known to name a type.
	struct {
		String name;
		int64_t type = 0;
	} pinfo;
	pinfo.name = String(p_info["name"]);
	FAIL_COND(!props.has(pinfo.name));
	pinfo.type = uint32_t(p_info["type"]);
	FAIL_INDEX(pinfo.type, Variant::VARIANT_MAX);

	PropertyInfo info(Variant::Type(pinfo.type), pinfo.name);
	info.usage = PROPERTY_USAGE_DEFAULT;
	if (p_info.has("hint")) {
		info.hint = PropertyHint(int32_t(uint32_t(p_info["hint"])));
	}
	if (p_info.has("hint_string")) {
		info.hint_string = String(p_info["hint_string"]);
	}
	set_custom_property_info(info);
}

void ProjectSettings::add_hidden_prefix(const String &p_prefix) {
	MutexGuard<Mutex> guard(settings_lock);
	FAIL_COND_MSG(hidden_prefixes.has(p_prefix), vformat("Hidden prefix '%s' already exists.", p_prefix));
	hidden_prefixes.insert(p_prefix);
}

// Reverting and listing.

bool ProjectSettings::_property_can_revert(const StringName &p_name) const {
	MutexGuard<Mutex> guard(settings_lock);
	if (!props.has(p_name)) {
		return false;
	}
	return !String(p_name).begins_with(EDITOR_OVERRIDE_PREFIX);
}

bool ProjectSettings::_property_get_revert(const StringName &p_name, Variant &r_property) const {
	MutexGuard<Mutex> guard(settings_lock);
	const RBMap<StringName, SettingRecord>::Element *record = props.find(p_name);
	if (record == nullptr) {
		return false;
	}
	r_property = record->value().initial_value.duplicate();
	return true;
}

uint32_t ProjectSettings::_usage_of(const String &p_name, const SettingRecord &p_record) const {
	bool hidden = p_record.internal;
	for (const String &prefix : hidden_prefixes) {
		if (p_name.begins_with(prefix)) {
			hidden = true;
			break;
		}
	}
	uint32_t usage = PROPERTY_USAGE_STORAGE;
	if (!hidden) {
		usage |= PROPERTY_USAGE_EDITOR;
	}
	if (p_record.internal) {
		usage |= PROPERTY_USAGE_INTERNAL;
	}
	if (p_record.basic) {
		usage |= PROPERTY_USAGE_EDITOR_BASIC_SETTING;
	}
	if (p_record.restart_if_changed) {
		usage |= PROPERTY_USAGE_RESTART_IF_CHANGED;
	}
	return usage;
}

void ProjectSettings::_get_property_list(List<PropertyInfo> *p_list) const {
	MutexGuard<Mutex> guard(settings_lock);
	LocalVector<SettingsListItem> base_items;
	HashMap<String, LocalVector<SettingsListItem>> override_items;
	for (const RBMap<StringName, SettingRecord>::Element *entry = props.front(); entry != nullptr;
			entry = entry->next()) {
		const SettingRecord &record = entry->value();
		SettingsListItem item;
		item.name = entry->key();
		item.type = record.value.get_type();
		item.order = record.order;
		item.usage = _usage_of(item.name, record);

		const int64_t dot = item.name.rfind(".");
		if (dot != -1) {
			const String base = item.name.substr(0, dot);
			if (props.has(StringName(base))) {
				override_items[base].push_back(item);
				continue;
			}
		}
		base_items.push_back(item);
	}
	std::sort(base_items.begin(), base_items.end(), SettingsListItemLess());

	for (const SettingsListItem &item : base_items) {
		const PropertyInfo *base_custom = custom_property_info.getptr(StringName(item.name));
		p_list->push_back(settings_list_entry(item, base_custom));
		const LocalVector<SettingsListItem> *overrides = override_items.getptr(item.name);
		if (overrides == nullptr) {
			continue;
		}
		for (const SettingsListItem &override_item : *overrides) {
			const PropertyInfo *own_custom = custom_property_info.getptr(StringName(override_item.name));
			p_list->push_back(settings_list_entry(override_item, own_custom != nullptr ? own_custom : base_custom));
		}
	}
}

// Change tracking.

void ProjectSettings::queue_settings_changed(const StringName &p_name) {
	changed_settings.insert(p_name);
	if (emitting) {
		changed_during_emission.insert(p_name);
	}
	CallQueue *queue = MessageQueue::get_singleton();
	if (queue == nullptr || emission_pending || queue->get_allocated_bytes() == 0) {
		return;
	}
	emission_pending = true;
	callable_mp(this, &ProjectSettings::emit_settings_changed).call_deferred(nullptr, 0);
}

void ProjectSettings::emit_settings_changed() {
	{
		MutexGuard<Mutex> guard(settings_lock);
		if (!emission_pending) {
			return;
		}
		emission_pending = false;
		emitting = true;
		changed_during_emission.clear();
	}
	emit_signal(settings_changed_signal_name());
	MutexGuard<Mutex> guard(settings_lock);
	emitting = false;
	// Names changed by the handlers belong to the emission they queued.
	changed_settings.clear();
	for (const StringName &name : changed_during_emission) {
		changed_settings.insert(name);
	}
	changed_during_emission.clear();
}

PackedStringArray ProjectSettings::get_changed_settings() const {
	MutexGuard<Mutex> guard(settings_lock);
	PackedStringArray names;
	for (const StringName &name : changed_settings) {
		names.push_back(name);
	}
	return names;
}

bool ProjectSettings::check_changed_settings_in_group(const String &p_setting_prefix) const {
	MutexGuard<Mutex> guard(settings_lock);
	for (const StringName &name : changed_settings) {
		if (String(name).begins_with(p_setting_prefix)) {
			return true;
		}
	}
	return false;
}

// Autoloads and global groups.

void ProjectSettings::_mirror_stored_setting(const String &p_name, const Variant &p_value) {
	const bool prepend = p_name.begins_with(SETTINGS_AUTOLOAD_PREPEND_PREFIX);
	if (prepend || p_name.begins_with(SETTINGS_AUTOLOAD_PREFIX)) {
		AutoloadInfo autoload;
		autoload.name = settings_key_entry_name(p_name);
		const String text = p_value;
		autoload.is_singleton = text.begins_with("*");
		autoload.path = (autoload.is_singleton ? text.substr(1) : text).simplify_path();
		add_autoload(autoload, prepend);
	} else if (p_name.begins_with(SETTINGS_GLOBAL_GROUP_PREFIX)) {
		add_global_group(settings_key_entry_name(p_name), p_value);
	}
}

void ProjectSettings::_mirror_removed_setting(const String &p_name) {
	// Both autoload prefixes drop their record, so that a removed autoload is not instantiated.
	if (p_name.begins_with(SETTINGS_AUTOLOAD_PREFIX) || p_name.begins_with(SETTINGS_AUTOLOAD_PREPEND_PREFIX)) {
		const StringName name = settings_key_entry_name(p_name);
		if (autoloads.has(name)) {
			remove_autoload(name);
		}
	} else if (p_name.begins_with(SETTINGS_GLOBAL_GROUP_PREFIX)) {
		const StringName name = settings_key_entry_name(p_name);
		if (global_groups.has(name)) {
			remove_global_group(name);
		}
	}
}

void ProjectSettings::add_autoload(const AutoloadInfo &p_autoload, bool p_at_front) {
	FAIL_COND_MSG(p_autoload.name == StringName(), "Trying to add autoload with no name.");
	if (p_at_front) {
		autoloads.erase(p_autoload.name);
		autoloads.insert(p_autoload.name, p_autoload, true);
	} else {
		// An existing name keeps its place.
		autoloads[p_autoload.name] = p_autoload;
	}
}

void ProjectSettings::remove_autoload(const StringName &p_autoload) {
	FAIL_COND_MSG(!autoloads.has(p_autoload), "Trying to remove non-existent autoload.");
	autoloads.erase(p_autoload);
}

ProjectSettings::AutoloadInfo ProjectSettings::get_autoload(const StringName &p_name) const {
	FAIL_COND_V_MSG(!autoloads.has(p_name), AutoloadInfo(), "Trying to get non-existent autoload.");
	return *autoloads.getptr(p_name);
}

void ProjectSettings::add_global_group(const StringName &p_name, const String &p_description) {
	FAIL_COND_MSG(p_name == StringName(), "Trying to add global group with no name.");
	global_groups[p_name] = p_description;
}

void ProjectSettings::remove_global_group(const StringName &p_name) {
	FAIL_COND_MSG(!global_groups.has(p_name), "Trying to remove non-existent global group.");
	global_groups.erase(p_name);
}

// Resource paths.

void ProjectSettings::set_resource_path(const String &p_path) {
	resource_path = p_path.replace("\\", "/");
}

void ProjectSettings::update_project_data_dir_name() {
	const char *const setting = "application/config/use_hidden_project_data_directory";
	const bool hidden = !has_setting(setting) || get_setting_with_override(setting).booleanize();
	project_data_dir_name = (hidden ? "." : "") + String(PROJECT_DATA_DIR_SUFFIX);
}

String ProjectSettings::get_project_data_path() const {
	return "res://" + project_data_dir_name;
}

String ProjectSettings::get_imported_files_path() const {
	return get_project_data_path().path_join("imported");
}

String ProjectSettings::localize_path(const String &p_path) const {
	const String path = p_path.simplify_path();
	if (resource_path.is_empty() || (path.is_absolute_path() && !path.begins_with(resource_path))) {
		return path;
	}
	if (settings_path_has_scheme(path)) {
		return path;
	}

	Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	if (dir.is_null()) {
		return path;
	}
	if (dir->change_dir(path) == OK) {
		const String current = dir->get_current_dir(true).replace("\\", "/").path_join("");
		const String root = resource_path.path_join("");
		if (current.begins_with(root)) {
			return current.replace_first(root, "res://");
		}
		return path;
	}

	// No such folder: localize the parent, so that a new file or folder under the root is found too.
	// Each step drops a segment, so the walk ends.
	const int64_t separator = path.rfind("/");
	if (separator == -1) {
		return "res://" + path;
	}
	const String parent = localize_path(path.substr(0, separator));
	if (parent.is_empty()) {
		return String();
	}
	if (parent.ends_with("/")) {
		return parent + path.substr(separator + 1);
	}
	return parent + path.substr(separator);
}

String ProjectSettings::globalize_path(const String &p_path) const {
	if (p_path.begins_with("res://")) {
		return settings_globalize_resource_path(p_path, resource_path);
	}
	if (p_path.begins_with("uid://")) {
		return settings_globalize_resource_path(ResourceUID::uid_to_path(p_path), resource_path);
	}
	if (p_path.begins_with("user://")) {
		const OS *os = OS::get_singleton();
		return settings_replace_path_prefix(p_path, 7, os != nullptr ? os->get_user_data_dir() : String());
	}
	return p_path;
}

// Defining engine settings.

Variant define_global_setting(const String &p_name, const Variant &p_default, bool p_restart_if_changed,
		bool p_ignore_value_in_docs, bool p_basic, bool p_internal) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return p_default;
	}
	if (!settings->has_setting(p_name)) {
		settings->set(StringName(p_name), p_default);
	}
	const Variant value = settings->get_setting_with_override(p_name);
	settings->set_initial_value(p_name, p_default);
	settings->set_builtin_order(p_name);
	settings->set_as_basic(p_name, p_basic);
	settings->set_restart_if_changed(p_name, p_restart_if_changed);
	settings->set_ignore_value_in_docs(p_name, p_ignore_value_in_docs);
	settings->set_as_internal(p_name, p_internal);
	return value;
}

Variant define_global_setting_with_info(const PropertyInfo &p_info, const Variant &p_default,
		bool p_restart_if_changed, bool p_ignore_value_in_docs, bool p_basic, bool p_internal) {
	const Variant value = define_global_setting(
			p_info.name, p_default, p_restart_if_changed, p_ignore_value_in_docs, p_basic, p_internal);
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr) {
		settings->set_custom_property_info(p_info);
	}
	return value;
}
