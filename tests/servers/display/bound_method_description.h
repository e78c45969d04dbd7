#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/object/method_bind.h"
#include "core/object/property_info.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "core/object/class_db.h"
#include "core/templates/list.h"

#include <string>
#include <vector>

// One line per bound method as scripts see it, so that a binding can be compared with a table written
// from the interface: "name(Type, Type=default) -> Result const". Enumerations read "Class.Enum",
// bit sets "BitField<Enum>", typed arrays "Array[Type]", objects their class.

inline std::string bound_method_text(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

inline std::string bound_method_type(const PropertyInfo &p_info) {
	if (p_info.usage & (PROPERTY_USAGE_CLASS_IS_ENUM | PROPERTY_USAGE_CLASS_IS_BITFIELD)) {
		// Enumerations and bit sets travel as integers.
		const std::string name =
				(p_info.type == Variant::INT ? "" : "!") + bound_method_text(String(p_info.class_name));
		return (p_info.usage & PROPERTY_USAGE_CLASS_IS_BITFIELD) ? "BitField<" + name + ">" : name;
	}
	if (p_info.hint == PROPERTY_HINT_INT_IS_OBJECTID) {
		return "ObjectID";
	}
	switch (p_info.type) {
		case Variant::NIL:
			return "Variant";
		case Variant::OBJECT:
			return bound_method_text(String(p_info.class_name));
		case Variant::ARRAY:
			return p_info.hint == PROPERTY_HINT_ARRAY_TYPE ? "Array[" + bound_method_text(p_info.hint_string) + "]"
														   : "Array";
		default:
			return bound_method_text(Variant::get_type_name(p_info.type));
	}
}

// Renders a default so that its stored type shows: floats keep a decimal point.
inline std::string bound_method_default(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::NIL:
			return "null";
		case Variant::INT:
			return std::to_string(int64_t(p_value));
		case Variant::FLOAT: {
			const std::string text = bound_method_text(String::num(double(p_value)));
			return text.find('.') == std::string::npos ? text + ".0" : text;
		}
		case Variant::BOOL:
			return bool(p_value) ? "true" : "false";
		case Variant::CALLABLE:
			return Callable(p_value).is_null() ? "Callable()" : "?";
		case Variant::RECT2:
			return Rect2(p_value) == Rect2() ? "Rect2()" : "?";
		case Variant::COLOR: {
			// Whole components read without a decimal point: "Color(0, 0, 0, 1)".
			const Color color = p_value;
			std::string text = "Color(";
			for (int i = 0; i < 4; i++) {
				const double component = color.components[i];
				text += (i > 0 ? ", " : "") + (component == double(int64_t(component))
															? std::to_string(int64_t(component))
															: bound_method_text(String::num(component)));
			}
			return text + ")";
		}
		case Variant::STRING:
			return "\"" + bound_method_text(String(p_value)) + "\"";
		case Variant::DICTIONARY:
			return Dictionary(p_value).is_empty() ? "{}" : "?";
		case Variant::VECTOR2:
			return Vector2(p_value) == Vector2() ? "Vector2()" : "?";
		default:
			return "?" + bound_method_text(p_value.stringify());
	}
}

inline std::string describe_bound_method(MethodBind *p_bind) {
	std::string text = bound_method_text(String(p_bind->get_name())) + "(";
	const int count = p_bind->get_argument_count();
	for (int i = 0; i < count; i++) {
		text += i > 0 ? ", " : "";
		text += bound_method_type(p_bind->get_argument_info(i));
		if (p_bind->has_default_argument(i)) {
			text += "=" + bound_method_default(p_bind->get_default_argument(i));
		}
	}
	text += ")";
	if (p_bind->has_return()) {
		text += " -> " + bound_method_type(p_bind->get_return_info());
	}
	if (p_bind->is_const()) {
		text += " const";
	}
	return text;
}

// The class's own binds, described in binding order.
inline std::vector<std::string> describe_bound_methods(const StringName &p_class) {
	List<MethodInfo> methods;
	ClassDB::get_method_list(p_class, &methods, true);
	std::vector<std::string> described;
	for (const List<MethodInfo>::Element *method = methods.front(); method; method = method->next()) {
		described.push_back(describe_bound_method(ClassDB::get_method(p_class, method->get().name)));
	}
	return described;
}
