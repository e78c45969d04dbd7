#include "core/object/property_info.h"

#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

PropertyInfo::PropertyInfo(Variant::Type p_type, const String &p_name, PropertyHint p_hint, const String &p_hint_string,
		uint32_t p_usage, const StringName &p_class_name) :
		type(p_type), name(p_name), hint(p_hint), hint_string(p_hint_string), usage(p_usage) {
	if (hint == PROPERTY_HINT_RESOURCE_TYPE) {
		class_name = hint_string;
	} else {
		class_name = p_class_name;
	}
}

Dictionary PropertyInfo::to_dictionary() const {
	Dictionary dict;
	dict["name"] = name;
	dict["class_name"] = class_name;
	dict["type"] = int64_t(type);
	dict["hint"] = int64_t(hint);
	dict["hint_string"] = hint_string;
	dict["usage"] = int64_t(usage);
	return dict;
}

PropertyInfo::operator Dictionary() const {
	return to_dictionary();
}

PropertyInfo PropertyInfo::from_dictionary(const Dictionary &p_dict) {
	PropertyInfo info;
	if (p_dict.has("type")) {
		// Type codes come from scripts and extension libraries and later index per-type tables.
		const int64_t code = p_dict["type"];
		if (code >= 0 && code < Variant::VARIANT_MAX) {
			info.type = Variant::Type(code);
		} else {
			report_error(__FUNCTION__, __FILE__, __LINE__,
					vformat("Property type %d is not a value type (0 to %d); using NIL.", code,
							int64_t(Variant::VARIANT_MAX - 1)));
		}
	}
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("class_name")) {
		info.class_name = p_dict["class_name"];
	}
	if (p_dict.has("hint")) {
		info.hint = PropertyHint(int32_t(p_dict["hint"]));
	}
	if (p_dict.has("hint_string")) {
		info.hint_string = p_dict["hint_string"];
	}
	if (p_dict.has("usage")) {
		info.usage = p_dict["usage"];
	}
	return info;
}

TypedArray<Dictionary> property_list_to_array(const List<PropertyInfo> &p_list) {
	TypedArray<Dictionary> array;
	for (const List<PropertyInfo>::Element *E = p_list.front(); E != nullptr; E = E->next()) {
		array.push_back(E->get().to_dictionary());
	}
	return array;
}

TypedArray<Dictionary> property_list_to_array(const Vector<PropertyInfo> &p_list) {
	TypedArray<Dictionary> array;
	for (int64_t i = 0; i < p_list.size(); i++) {
		array.push_back(p_list[i].to_dictionary());
	}
	return array;
}

bool PropertyInfo::operator==(const PropertyInfo &p_info) const {
	return type == p_info.type && name == p_info.name && class_name == p_info.class_name && hint == p_info.hint &&
			hint_string == p_info.hint_string && usage == p_info.usage;
}

MethodInfo::operator Dictionary() const {
	Dictionary dict;
	dict["name"] = name;
	dict["args"] = property_list_to_array(arguments);
	Array default_args;
	for (int64_t i = 0; i < default_arguments.size(); i++) {
		default_args.push_back(default_arguments[i]);
	}
	dict["default_args"] = default_args;
	dict["flags"] = int64_t(flags);
	dict["id"] = int64_t(id);
	dict["return"] = return_val.to_dictionary();
	return dict;
}

MethodInfo MethodInfo::from_dictionary(const Dictionary &p_dict) {
	MethodInfo info;
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("args")) {
		const Array args = p_dict["args"];
		for (int32_t i = 0; i < args.size(); i++) {
			info.arguments.push_back(PropertyInfo::from_dictionary(args[i]));
		}
	}
	if (p_dict.has("default_args")) {
		const Array default_args = p_dict["default_args"];
		for (int32_t i = 0; i < default_args.size(); i++) {
			info.default_arguments.push_back(default_args[i]);
		}
	}
	if (p_dict.has("return")) {
		info.return_val = PropertyInfo::from_dictionary(p_dict["return"]);
	}
	if (p_dict.has("flags")) {
		info.flags = p_dict["flags"];
	}
	return info;
}

// The signature as extensions see it: the return (when there is one), the argument types and
// classes, the default values and the const and vararg flags. Names, hints and ids stay out, so
// renaming an argument keeps the hash.
uint32_t MethodInfo::compatibility_hash() const {
	const bool has_return = return_val.type != Variant::NIL || (return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT);
	uint32_t hash = hash_murmur3_one_32(has_return ? 1 : 0);
	hash = hash_murmur3_one_32(uint32_t(arguments.size()), hash);
	if (has_return) {
		hash = hash_murmur3_one_32(uint32_t(return_val.type), hash);
		if (return_val.class_name != StringName()) {
			hash = hash_murmur3_one_32(return_val.class_name.hash(), hash);
		}
	}
	for (int64_t i = 0; i < arguments.size(); i++) {
		const PropertyInfo &argument = arguments[i];
		hash = hash_murmur3_one_32(uint32_t(argument.type), hash);
		if (argument.class_name != StringName()) {
			hash = hash_murmur3_one_32(argument.class_name.hash(), hash);
		}
	}
	hash = hash_murmur3_one_32(uint32_t(default_arguments.size()), hash);
	for (int64_t i = 0; i < default_arguments.size(); i++) {
		hash = hash_murmur3_one_32(default_arguments[i].hash(), hash);
	}
	hash = hash_murmur3_one_32((flags & METHOD_FLAG_CONST) ? 1 : 0, hash);
	hash = hash_murmur3_one_32((flags & METHOD_FLAG_VARARG) ? 1 : 0, hash);
	return hash_fmix32(hash);
}
