#include "core/object/method_bind_typed.h"

template class MethodBindSignature<void>;
template class MethodBindSignature<bool>;
template class MethodBindSignature<int64_t>;
template class MethodBindSignature<String>;
template class MethodBindSignature<Variant>;
template class MethodBindSignature<void, bool>;
template class MethodBindSignature<void, int64_t>;
template class MethodBindSignature<void, const String &>;
template class MethodBindSignature<void, const Variant &>;

PropertyInfo enum_type_info(const char *p_qualified_name) {
	return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, enum_class_info_name(p_qualified_name));
}

PropertyInfo bit_field_type_info(const char *p_qualified_name) {
	return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD, enum_class_info_name(p_qualified_name));
}

PropertyInfo typed_array_type_info(const String &p_element_hint) {
	return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, p_element_hint);
}

PropertyInfo object_type_info(const String &p_class) {
	return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT, p_class);
}

PropertyInfo ref_type_info(const String &p_class) {
	return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, p_class);
}
