#include "core/variant/variant_setget.h"

#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_op_access.h"

namespace {

KeyedAccessorEntry *keyed_access_table() {
	static KeyedAccessorEntry table[Variant::VARIANT_MAX];
	return table;
}

struct DictionaryKeyed {
	static void validated_set(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		*r_valid = VariantOpAccess::get<Dictionary>(p_base)->set(*p_key, *p_value);
	}
	static void validated_get(const Variant *p_base, const Variant *p_key, Variant *r_ret, bool *r_valid) {
		const Variant *stored = VariantOpAccess::get<Dictionary>(p_base)->getptr(*p_key);
		*r_valid = stored != nullptr;
		if (stored != nullptr) {
			*r_ret = *stored;
		}
	}
	static bool validated_check(const Variant *p_base, const Variant *p_key, bool *r_valid) {
		*r_valid = true;
		return VariantOpAccess::get<Dictionary>(p_base)->has(*p_key);
	}
	static void ptr_set(void *p_base, const void *p_key, const void *p_value) {
		static_cast<Dictionary *>(p_base)->set(*static_cast<const Variant *>(p_key), *static_cast<const Variant *>(p_value));
	}
	// A missing key gives Nil rather than relying on the caller's check.
	static void ptr_get(const void *p_base, const void *p_key, void *r_value) {
		const Variant *stored = static_cast<const Dictionary *>(p_base)->getptr(*static_cast<const Variant *>(p_key));
		*static_cast<Variant *>(r_value) = stored != nullptr ? *stored : Variant();
	}
	static bool ptr_has(const void *p_base, const void *p_key) {
		return static_cast<const Dictionary *>(p_base)->has(*static_cast<const Variant *>(p_key));
	}
};

struct ObjectKeyed {
	static void validated_set(Variant *p_base, const Variant *p_key, const Variant *p_value, bool *r_valid) {
		Object *object = p_base->get_live_object();
		if (object == nullptr) {
			*r_valid = false;
			return;
		}
		object->set_keyed(*p_key, *p_value, r_valid);
	}
	static void validated_get(const Variant *p_base, const Variant *p_key, Variant *r_ret, bool *r_valid) {
		Object *object = p_base->get_live_object();
		if (object == nullptr) {
			*r_valid = false;
			*r_ret = Variant();
			return;
		}
		*r_ret = object->get_keyed(*p_key, r_valid);
	}
	static bool validated_check(const Variant *p_base, const Variant *p_key, bool *r_valid) {
		Object *object = p_base->get_live_object();
		if (object == nullptr) {
			*r_valid = false;
			return false;
		}
		*r_valid = true;
		bool present = false;
		object->get_keyed(*p_key, &present);
		return present;
	}
	// The pointer forms get no flag, so a null object is reported as ptr_has reports it.
	static void ptr_set(void *p_base, const void *p_key, const void *p_value) {
		Object *obj = p_base != nullptr ? *static_cast<Object **>(p_base) : nullptr;
		FAIL_NULL(obj);
		obj->set_keyed(*static_cast<const Variant *>(p_key), *static_cast<const Variant *>(p_value));
	}
	static void ptr_get(const void *p_base, const void *p_key, void *r_value) {
		Variant *result = static_cast<Variant *>(r_value);
		Object *obj = p_base != nullptr ? *static_cast<Object *const *>(p_base) : nullptr;
		if (obj == nullptr) {
			*result = Variant();
		}
		FAIL_NULL(obj);
		*result = obj->get_keyed(*static_cast<const Variant *>(p_key));
	}
	static bool ptr_has(const void *p_base, const void *p_key) {
		Object *obj = p_base != nullptr ? *static_cast<Object *const *>(p_base) : nullptr;
		FAIL_NULL_V(obj, false);
		bool present = false;
		obj->get_keyed(*static_cast<const Variant *>(p_key), &present);
		return present;
	}
};

template <class K>
KeyedAccessorEntry keyed_entry() {
	KeyedAccessorEntry entry;
	entry.validated_setter = &K::validated_set;
	entry.validated_getter = &K::validated_get;
	entry.validated_checker = &K::validated_check;
	entry.ptr_setter = &K::ptr_set;
	entry.ptr_getter = &K::ptr_get;
	entry.ptr_checker = &K::ptr_has;
	entry.registered = true;
	return entry;
}

} // namespace

void register_keyed_accessors() {
	keyed_access_table()[Variant::DICTIONARY] = keyed_entry<DictionaryKeyed>();
	keyed_access_table()[Variant::OBJECT] = keyed_entry<ObjectKeyed>();
}

bool Variant::is_keyed(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, false);
	return keyed_access_table()[p_type].registered;
}

Variant::ValidatedKeyedSetter Variant::get_member_validated_keyed_setter(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].validated_setter;
}

Variant::ValidatedKeyedGetter Variant::get_member_validated_keyed_getter(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].validated_getter;
}

Variant::ValidatedKeyedChecker Variant::get_member_validated_keyed_checker(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].validated_checker;
}

Variant::PtrKeyedSetter Variant::get_member_ptr_keyed_setter(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].ptr_setter;
}

Variant::PtrKeyedGetter Variant::get_member_ptr_keyed_getter(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].ptr_getter;
}

Variant::PtrKeyedChecker Variant::get_member_ptr_keyed_checker(Type p_type) {
	FAIL_INDEX_V(p_type, VARIANT_MAX, nullptr);
	return keyed_access_table()[p_type].ptr_checker;
}

void Variant::set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid) {
	const KeyedAccessorEntry &entry = keyed_access_table()[type];
	if (!entry.registered) {
		r_valid = false;
		return;
	}
	entry.validated_setter(this, &p_key, &p_value, &r_valid);
}

Variant Variant::get_keyed(const Variant &p_key, bool &r_valid) const {
	Variant result;
	const KeyedAccessorEntry &entry = keyed_access_table()[type];
	if (!entry.registered) {
		r_valid = false;
		return result;
	}
	entry.validated_getter(this, &p_key, &result, &r_valid);
	return result;
}

bool Variant::has_key(const Variant &p_key, bool &r_valid) const {
	const KeyedAccessorEntry &entry = keyed_access_table()[type];
	if (!entry.registered) {
		r_valid = false;
		return false;
	}
	return entry.validated_checker(this, &p_key, &r_valid);
}
