#include "core/variant/variant.h"

#include "core/io/resource.h"
#include "core/reporting/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

bool is_packed_array(Variant::Type p_type) {
	return p_type >= Variant::PACKED_BYTE_ARRAY && p_type <= Variant::PACKED_VECTOR4_ARRAY;
}

// A packed array value with a buffer record of its own: its one-argument constructor from the same
// type copies into a new record (the elements stay shared copy-on-write until either side writes).
Variant unshared_packed_array(const Variant &p_value) {
	Variant copy;
	const Variant *args[1] = { &p_value };
	Callable::CallError ce;
	Variant::construct(p_value.get_type(), copy, args, 1, ce);
	return ce.error == Callable::CallError::CALL_OK ? copy : p_value;
}

} // namespace

Variant Variant::recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const {
	switch (type) {
		case OBJECT: {
			if (p_mode == DEEP_DUPLICATE_NONE && p_recursion_count > 0) {
				return *this;
			}
			const Object *object = get_live_object();
			if (object == nullptr || !object->has_ancestry(Object::ANCESTRY_RESOURCE)) {
				return *this;
			}
			const Resource *resource = static_cast<const Resource *>(object);
			return Variant(resource->duplicate_from_variant(p_deep, p_mode, p_recursion_count));
		}
		case DICTIONARY:
			return operator Dictionary().recursive_duplicate(p_deep, p_mode, p_recursion_count);
		case ARRAY:
			return operator Array().recursive_duplicate(p_deep, p_mode, p_recursion_count);
		default:
			if (is_packed_array(type)) {
				return unshared_packed_array(*this);
			}
			return *this;
	}
}

Variant Variant::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Variant Variant::duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const {
	// Compared unsigned, so negative modes are refused too.
	const uint32_t mode = uint32_t(p_deep_subresources_mode);
	if (mode >= uint32_t(RESOURCE_DEEP_DUPLICATE_MAX)) {
		report_index_error("duplicate_deep", __FILE__, __LINE__, int64_t(mode), int64_t(RESOURCE_DEEP_DUPLICATE_MAX),
				"p_deep_subresources_mode", "RESOURCE_DEEP_DUPLICATE_MAX");
		return Variant();
	}
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}
