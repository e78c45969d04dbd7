// The script interface of the settings store.

#include "core/config/project_settings.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

bool ProjectSettings::_load_resource_pack_bind(const String &p_pack, bool p_replace_files, int32_t p_offset) {
	return load_resource_pack(p_pack, p_replace_files, p_offset, false);
}

TypedArray<Dictionary> ProjectSettings::_get_global_class_list_bind() {
	return get_global_class_list();
}

void ProjectSettings::_bind_methods() {
	ClassDB::bind_method("has_setting", &ProjectSettings::has_setting);
	ClassDB::bind_method("set_setting", &ProjectSettings::set_setting);
	ClassDB::bind_method("get_setting", &ProjectSettings::get_setting, Variant());
	ClassDB::bind_method("get_setting_with_override", &ProjectSettings::get_setting_with_override);
	ClassDB::bind_method("get_global_class_list", &ProjectSettings::_get_global_class_list_bind);
	ClassDB::bind_method("get_setting_with_override_and_custom_features",
			&ProjectSettings::get_setting_with_override_and_custom_features);
	ClassDB::bind_method("set_order", &ProjectSettings::set_order);
	ClassDB::bind_method("get_order", &ProjectSettings::get_order);
	ClassDB::bind_method("set_initial_value", &ProjectSettings::set_initial_value);
	ClassDB::bind_method("set_as_basic", &ProjectSettings::set_as_basic);
	ClassDB::bind_method("set_as_internal", &ProjectSettings::set_as_internal);
	ClassDB::bind_method("add_property_info", &ProjectSettings::add_property_info);
	ClassDB::bind_method("set_restart_if_changed", &ProjectSettings::set_restart_if_changed);
	ClassDB::bind_method("clear", &ProjectSettings::clear);
	ClassDB::bind_method("localize_path", &ProjectSettings::localize_path);
	ClassDB::bind_method("globalize_path", &ProjectSettings::globalize_path);
	ClassDB::bind_method("save", &ProjectSettings::save);
	ClassDB::bind_method("load_resource_pack", &ProjectSettings::_load_resource_pack_bind, true, 0);
	ClassDB::bind_method("save_custom", &ProjectSettings::save_custom_bind);
	ClassDB::bind_method("get_changed_settings", &ProjectSettings::get_changed_settings);
	ClassDB::bind_method("check_changed_settings_in_group", &ProjectSettings::check_changed_settings_in_group);

	ClassDB::add_signal(get_class_static(), MethodInfo("settings_changed"));
}
