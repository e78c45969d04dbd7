#pragma once

#include "core/variant/variant.h"

// The accessors and type of one named member of a value type. Plain data; owns nothing.
struct MemberEntry {
	// Tests the value's type itself; sets r_valid and leaves the target unchanged on refusal.
	using Setter = void (*)(Variant *p_base, const Variant *p_value, bool &r_valid);
	// Retypes the result to the member's type when needed, then writes the member.
	using Getter = void (*)(const Variant *p_base, Variant *r_ret);

	Setter setter = nullptr;
	Getter getter = nullptr;
	Variant::ValidatedSetter validated_setter = nullptr;
	Variant::ValidatedGetter validated_getter = nullptr;
	Variant::PtrSetter ptr_setter = nullptr;
	Variant::PtrGetter ptr_getter = nullptr;
	Variant::Type member_type = Variant::NIL;
};

// Appends a member to the type's lists; a name registered twice takes two positions.
void register_member(Variant::Type p_type, const StringName &p_name, const MemberEntry &p_entry);
// Empties every type's member lists, keeping their storage.
void unregister_members();
// The catalogue of the value types' named members, in its fixed order.
void register_named_members();

// The indexed accessors of one type. Plain data; the getter and the validated getter are one function.
struct IndexedAccessorEntry {
	// Tests the value's type and the index; leaves the base unchanged whenever r_valid comes back false.
	using Setter = void (*)(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob);
	using SizeQuery = uint64_t (*)(const Variant *p_base);

	Setter setter = nullptr;
	Variant::ValidatedIndexedGetter getter = nullptr;
	Variant::ValidatedIndexedSetter validated_setter = nullptr;
	Variant::ValidatedIndexedGetter validated_getter = nullptr;
	Variant::PtrIndexedSetter ptr_setter = nullptr;
	Variant::PtrIndexedGetter ptr_getter = nullptr;
	SizeQuery size = nullptr;
	Variant::Type element_type = Variant::NIL;
	uint32_t element_usage = 6; // PROPERTY_USAGE_DEFAULT, as for any plain property.
	bool registered = false;
};

// Fills the indexed entries of the 24 indexable types.
void register_indexed_accessors();

// The keyed accessors of one type. Plain data; only Dictionary and Object have a registered one.
struct KeyedAccessorEntry {
	Variant::ValidatedKeyedSetter validated_setter = nullptr;
	Variant::ValidatedKeyedGetter validated_getter = nullptr;
	Variant::ValidatedKeyedChecker validated_checker = nullptr;
	Variant::PtrKeyedSetter ptr_setter = nullptr;
	Variant::PtrKeyedGetter ptr_getter = nullptr;
	Variant::PtrKeyedChecker ptr_checker = nullptr;
	bool registered = false;
};

// Fills the keyed entries of Dictionary and Object.
void register_keyed_accessors();

// Start-up: the named members, then the indexed and the keyed accessors.
void register_variant_setters_getters();
// Shut-down: empties the named-member lists; the indexed and keyed tables own nothing and stay filled.
void unregister_variant_setters_getters();
