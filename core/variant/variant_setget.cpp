#include "core/variant/variant_setget.h"

#include "core/math/math_funcs.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_callable.h"

namespace {

// Per type, the members in registration order: names apart from the accessors, so that a lookup
// scans only the names. The StringNames release themselves only while the name table is set up.
struct MemberRegistry {
	LocalVector<MemberEntry> member_entries[Variant::VARIANT_MAX];
	LocalVector<StringName> member_names[Variant::VARIANT_MAX];
};

MemberRegistry &member_registry() {
	static MemberRegistry registry;
	return registry;
}

// Position of the first member of that name, or -1.
int32_t find_member(Variant::Type p_type, const StringName &p_member) {
	const LocalVector<StringName> &names = member_registry().member_names[p_type];
	for (uint32_t i = 0; i < names.size(); i++) {
		if (names[i] == p_member) {
			return int32_t(i);
		}
	}
	return -1;
}

// The entry of the named member, or null.
const MemberEntry *find_member_entry(Variant::Type p_type, const StringName &p_member) {
	const int32_t index = find_member(p_type, p_member);
	if (index < 0) {
		return nullptr;
	}
	return &member_registry().member_entries[p_type][uint32_t(index)];
}

} // namespace

void register_member(Variant::Type p_type, const StringName &p_name, const MemberEntry &p_entry) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	member_registry().member_entries[p_type].push_back(p_entry);
	member_registry().member_names[p_type].push_back(p_name);
}

void unregister_members() {
	MemberRegistry &registry = member_registry();
	for (int32_t i = 0; i < Variant::VARIANT_MAX; i++) {
		registry.member_entries[i].clear();
		registry.member_names[i].clear();
	}
}

void register_variant_setters_getters() {
	register_named_members();
	register_indexed_accessors();
	register_keyed_accessors();
}

void unregister_variant_setters_getters() {
	unregister_members();
}

bool Variant::has_member(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return find_member(p_type, p_member) >= 0;
}

Variant::Type Variant::get_member_type(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	const MemberEntry *entry = find_member_entry(p_type, p_member);
	return entry != nullptr ? entry->member_type : NIL;
}

int32_t Variant::get_member_count(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	return int32_t(member_registry().member_names[p_type].size());
}

void Variant::get_member_list(Type p_type, List<StringName> *r_members) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	for (const StringName &name : member_registry().member_names[p_type]) {
		r_members->push_back(name);
	}
}

Variant::ValidatedSetter Variant::get_member_validated_setter(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *entry = find_member_entry(p_type, p_member);
	return entry != nullptr ? entry->validated_setter : nullptr;
}

Variant::ValidatedGetter Variant::get_member_validated_getter(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *entry = find_member_entry(p_type, p_member);
	return entry != nullptr ? entry->validated_getter : nullptr;
}

Variant::PtrSetter Variant::get_member_ptr_setter(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *entry = find_member_entry(p_type, p_member);
	return entry != nullptr ? entry->ptr_setter : nullptr;
}

Variant::PtrGetter Variant::get_member_ptr_getter(Type p_type, const StringName &p_member) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	const MemberEntry *entry = find_member_entry(p_type, p_member);
	return entry != nullptr ? entry->ptr_getter : nullptr;
}

void Variant::set_named(const StringName &p_member, const Variant &p_value, bool &r_valid) {
	if (!member_registry().member_entries[type].is_empty()) {
		const MemberEntry *entry = find_member_entry(type, p_member);
		if (entry == nullptr) {
			r_valid = false;
			return;
		}
		entry->setter(this, &p_value, r_valid);
		return;
	}
	if (type == DICTIONARY) {
		Dictionary dictionary = *this;
		r_valid = dictionary.set(Variant(p_member), p_value);
		return;
	}
	if (type == OBJECT) {
		Object *object = get_live_object();
		if (object == nullptr) {
			r_valid = false;
			return;
		}
		object->set(p_member, p_value, &r_valid);
		return;
	}
	r_valid = false;
}

Variant Variant::get_named(const StringName &p_member, bool &r_valid) const {
	const MemberEntry *entry = find_member_entry(type, p_member);
	if (entry != nullptr) {
		Variant result;
		entry->getter(this, &result);
		r_valid = true;
		return result;
	}
	if (type == DICTIONARY) {
		const Dictionary dictionary = *this;
		const Variant *stored = dictionary.getptr(Variant(p_member));
		// A name that is no key reads nothing, not even a method of Dictionary.
		r_valid = stored != nullptr;
		return stored != nullptr ? *stored : Variant();
	} else if (type == OBJECT) {
		Object *object = get_live_object();
		if (object == nullptr) {
			r_valid = false;
			return Variant("Instance base is null.");
		}
		return object->get(p_member, &r_valid);
	}
	if (has_builtin_method(type, p_member)) {
		r_valid = true;
		return Callable(memnew(VariantCallable(*this, p_member)));
	}
	r_valid = false;
	return Variant();
}

namespace {

// The index an int or float key designates; a float truncates toward zero, NaN and out-of-range
// values giving the most negative index.
int64_t key_index(const Variant &p_key) {
	if (p_key.get_type() == Variant::INT) {
		return p_key.operator int64_t();
	}
	return Math::float_to_int<int64_t>(p_key.operator double());
}

} // namespace

void Variant::set(const Variant &p_key, const Variant &p_value, bool *r_valid, AccessError *r_status) {
	if (r_status != nullptr) {
		*r_status = ACCESS_OK;
	}
	bool valid = false;
	if (type == DICTIONARY || type == OBJECT) {
		set_keyed(p_key, p_value, valid);
		if (r_valid != nullptr) {
			*r_valid = valid;
			if (!valid && r_status != nullptr) {
				*r_status = ACCESS_KEYED_FAILED;
			}
		}
		return;
	}
	switch (p_key.get_type()) {
		case INT:
		case FLOAT: {
			bool oob = false;
			set_indexed(key_index(p_key), p_value, valid, oob);
			if (oob) {
				valid = false;
				if (r_status != nullptr) {
					*r_status = ACCESS_INDEX_OUT_OF_BOUNDS;
				}
			}
		} break;
		case STRING:
		case STRING_NAME:
			set_named(p_key.operator StringName(), p_value, valid);
			if (!valid && r_status != nullptr) {
				*r_status = ACCESS_NAMED_FAILED;
			}
			break;
		default:
			break;
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
}

Variant Variant::get(const Variant &p_key, bool *r_valid, AccessError *r_status) const {
	if (r_status != nullptr) {
		*r_status = ACCESS_OK;
	}
	bool valid = false;
	Variant result;
	if (type == DICTIONARY || type == OBJECT) {
		result = get_keyed(p_key, valid);
		if (r_valid != nullptr) {
			*r_valid = valid;
			if (!valid && r_status != nullptr) {
				*r_status = ACCESS_KEYED_FAILED;
			}
		}
		return result;
	}
	switch (p_key.get_type()) {
		case INT:
		case FLOAT: {
			bool oob = false;
			result = get_indexed(key_index(p_key), valid, oob);
			if (oob) {
				valid = false;
				if (r_status != nullptr) {
					*r_status = ACCESS_INDEX_OUT_OF_BOUNDS;
				}
			}
		} break;
		case STRING:
		case STRING_NAME:
			result = get_named(p_key.operator StringName(), valid);
			if (!valid && r_status != nullptr) {
				*r_status = ACCESS_NAMED_FAILED;
			}
			break;
		default:
			break;
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return result;
}

void Variant::get_property_list(List<PropertyInfo> *r_list) const {
	if (type == OBJECT) {
		const Object *obj = get_live_object();
		FAIL_NULL(obj);
		obj->get_property_list(r_list);
		return;
	}
	if (type == DICTIONARY) {
		const Dictionary &dictionary = *_payload_as<Dictionary>();
		for (const Variant *key = dictionary.next(); key != nullptr; key = dictionary.next(key)) {
			if (key->get_type() == STRING || key->get_type() == STRING_NAME) {
				r_list->push_back(PropertyInfo(dictionary.get_valid(*key).get_type(), key->operator String()));
			}
		}
		return;
	}
	for (const StringName &name : member_registry().member_names[type]) {
		r_list->push_back(PropertyInfo(get_member_type(type, name), name));
	}
}
