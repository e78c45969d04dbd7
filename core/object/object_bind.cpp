#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

Array typed_array(Variant::Type p_type) {
	Array array;
	array.set_typed(p_type, StringName(), Variant());
	return array;
}

// The variable-argument binds take the method or signal name as their one declared argument.
void bind_vararg(const char *p_name, MethodBind *p_bind) {
	ClassDB::Lock lock(ClassDB::Lock::WRITE);
	ClassDB::_bind_vararg_method(p_bind, StringName(p_name), Vector<Variant>(), false);
}

MethodInfo vararg_info(const char *p_name, const char *p_argument) {
	return MethodInfo(p_name, PropertyInfo(Variant::STRING_NAME, p_argument));
}

} // namespace


Array Object::_get_property_list_bind() const {
	List<PropertyInfo> list;
	get_property_list(&list);
	Array result = typed_array(Variant::DICTIONARY);
	for (const List<PropertyInfo>::Element *E = list.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &info = E->get();
		result.push_back(Dictionary(info));
	}
	return result;
}

Array Object::_get_method_list_bind() const {
	List<MethodInfo> list;
	get_method_list(&list);
	Array result = typed_array(Variant::DICTIONARY);
	for (const List<MethodInfo>::Element *E = list.front(); E != nullptr; E = E->next()) {
		const MethodInfo &info = E->get();
		result.push_back(Dictionary(info));
	}
	return result;
}

Array Object::_get_meta_list_bind() const {
	Array result = typed_array(Variant::STRING_NAME);
	for (const KeyValue<StringName, Variant> &entry : metadata) {
		result.push_back(entry.key);
	}
	return result;
}

void Object::_set_indexed_bind(const NodePath &p_path, const Variant &p_value) {
	set_indexed(p_path.get_as_property_path().get_subnames(), p_value);
}

Variant Object::_get_indexed_bind(const NodePath &p_path) const {
	return get_indexed(p_path.get_as_property_path().get_subnames());
}

void Object::_bind_methods() {
	ClassDB::bind_method("get_class", &Object::get_class);
	ClassDB::bind_method("is_class", static_cast<bool (Object::*)(const StringName &) const>(&Object::is_class));
	ClassDB::bind_method("set", &Object::_set_bind);
	ClassDB::bind_method("get", &Object::_get_bind);
	ClassDB::bind_method("set_indexed", &Object::_set_indexed_bind);
	ClassDB::bind_method("get_indexed", &Object::_get_indexed_bind);
	ClassDB::bind_method("get_property_list", &Object::_get_property_list_bind);
	ClassDB::bind_method("get_method_list", &Object::_get_method_list_bind);
	ClassDB::bind_method("property_can_revert", &Object::property_can_revert);
	ClassDB::bind_method("property_get_revert", &Object::property_get_revert);
	ClassDB::bind_method("notification", &Object::_notification_bind, false);
	ClassDB::bind_method("to_string", &Object::to_string);
	ClassDB::bind_method("get_instance_id", &Object::get_instance_id);

	ClassDB::bind_method("set_script", &Object::set_script);
	ClassDB::bind_method("get_script", &Object::get_script);
	ClassDB::bind_method("set_meta", &Object::set_meta);
	ClassDB::bind_method("remove_meta", &Object::remove_meta);
	ClassDB::bind_method("get_meta", &Object::get_meta, Variant());
	ClassDB::bind_method("has_meta", &Object::has_meta);
	ClassDB::bind_method("get_meta_list", &Object::_get_meta_list_bind);

	ClassDB::bind_method("add_user_signal", &Object::_add_user_signal, Array());
	ClassDB::bind_method("has_user_signal", &Object::has_user_signal);
	ClassDB::bind_method("remove_user_signal", &Object::_remove_user_signal);
	bind_vararg("emit_signal", create_vararg_method_bind(&Object::_emit_signal, vararg_info("emit_signal", "signal")));
	bind_vararg("call", create_vararg_method_bind(&Object::_call_bind, vararg_info("call", "method")));
	{
		// Its result is always nil, so it is not described as a returned value.
		typedef Variant (Object::*Method)(const Variant **, int, Callable::CallError &);
		MethodBind *bind = memnew(MethodBindVarArgTR(&method_bind_vararg_thunk<Object, Method, Variant>,
				BoundFunction::from(&Object::_call_deferred_bind), vararg_info("call_deferred", "method"), PropertyInfo()));
		bind->set_instance_class(get_class_static());
		bind_vararg("call_deferred", bind);
	}
	ClassDB::bind_method("set_deferred", &Object::set_deferred);
	ClassDB::bind_method("callv", &Object::callv);
	ClassDB::bind_method("has_method", &Object::has_method);
	ClassDB::bind_method("get_method_argument_count", &Object::_get_method_argument_count_bind);
	ClassDB::bind_method("has_signal", &Object::has_signal);
	ClassDB::bind_method("get_signal_list", &Object::_get_signal_list_bind);
	ClassDB::bind_method("get_signal_connection_list", &Object::_get_signal_connection_list_bind);
	ClassDB::bind_method("get_incoming_connections", &Object::_get_incoming_connections_bind);
	ClassDB::bind_method("connect", &Object::connect, int64_t(0));
	ClassDB::bind_method("disconnect", &Object::_disconnect_bind);
	ClassDB::bind_method("is_connected", &Object::is_connected);
	ClassDB::bind_method("has_connections", &Object::has_connections);
	ClassDB::bind_method("set_block_signals", &Object::set_block_signals);
	ClassDB::bind_method("is_blocking_signals", &Object::is_blocking_signals);
	ClassDB::bind_method("notify_property_list_changed", &Object::notify_property_list_changed);
	ClassDB::bind_method("set_message_translation", &Object::set_message_translation);
	ClassDB::bind_method("can_translate_messages", &Object::can_translate_messages);
	ClassDB::bind_method("tr", &Object::tr, StringName());
	ClassDB::bind_method("tr_n", &Object::tr_n, StringName());
	ClassDB::bind_method("get_translation_domain", &Object::get_translation_domain);
	ClassDB::bind_method("set_translation_domain", &Object::set_translation_domain);
	ClassDB::bind_method("is_queued_for_deletion", &Object::is_queued_for_deletion);
	ClassDB::bind_method("cancel_free", &Object::cancel_free);

	const StringName object_class = get_class_static();
	ClassDB::add_virtual_method(object_class, MethodInfo("free"), false);
	ClassDB::add_virtual_method(object_class, MethodInfo("_init"), true, Vector<String>(), true);
	MethodInfo to_string_info("_to_string");
	to_string_info.return_val.type = Variant::STRING;
	ClassDB::add_virtual_method(object_class, to_string_info, true, Vector<String>(), true);
	MethodInfo notification_info("_notification", PropertyInfo(Variant::INT, "what"));
	notification_info.arguments_metadata.push_back(3);
	ClassDB::add_virtual_method(object_class, notification_info, true, Vector<String>(), true);
	MethodInfo set_info("_set", PropertyInfo(Variant::STRING_NAME, "property"),
			PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, String(),
					PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	set_info.return_val.type = Variant::BOOL;
	ClassDB::add_virtual_method(object_class, set_info, true, Vector<String>(), true);

	OVType *type = get_ovtype_static();
	type->add_signal(MethodInfo("script_changed"));
	type->add_signal(MethodInfo("property_list_changed"));

	type->bind_integer_constant(StringName(), "NOTIFICATION_POSTINITIALIZE", NOTIFICATION_POSTINITIALIZE);
	type->bind_integer_constant(StringName(), "NOTIFICATION_PREDELETE", NOTIFICATION_PREDELETE);
	type->bind_integer_constant(StringName(), "NOTIFICATION_EXTENSION_RELOADED", NOTIFICATION_EXTENSION_RELOADED);
	const StringName connect_flags = enum_class_info_name("Object::ConnectFlags");
	type->bind_integer_constant(connect_flags, "CONNECT_DEFERRED", CONNECT_DEFERRED, true);
	type->bind_integer_constant(connect_flags, "CONNECT_PERSIST", CONNECT_PERSIST, true);
	type->bind_integer_constant(connect_flags, "CONNECT_ONE_SHOT", CONNECT_ONE_SHOT, true);
	type->bind_integer_constant(connect_flags, "CONNECT_REFERENCE_COUNTED", CONNECT_REFERENCE_COUNTED, true);
	type->bind_integer_constant(connect_flags, "CONNECT_APPEND_SOURCE_OBJECT", CONNECT_APPEND_SOURCE_OBJECT, true);
}
