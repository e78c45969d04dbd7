#include "core/variant/variant_setget.h"

#include "core/object/object.h"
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
		if (stored != nullptr) {
			r_valid = true;
			return *stored;
		}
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
