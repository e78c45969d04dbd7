#include "core/variant/variant_call.h"

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_builtin_method_lookup.h"
#include "core/variant/variant_call_array.h"
#include "core/variant/variant_call_constants.h"
#include "core/variant/variant_call_math.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_tables.h"

// The per-type tables. Static storage, so that every query sees empty tables before start-up and after
// shut-down; written only by the registration calls on the main thread.
BuiltinMethodTables &builtin_method_tables() {
	static BuiltinMethodTables tables;
	return tables;
}

namespace {

BuiltinMethodInfo make_record(const BuiltinMethodBinding &p_binding, const Vector<String> &p_argnames,
		const Vector<Variant> &p_defaults) {
	BuiltinMethodInfo record = p_binding.info;
	record.default_arguments = p_defaults;
	record.argument_names = p_argnames;
	return record;
}

uint32_t record_hash(const BuiltinMethodInfo &p_method) {
	uint32_t hash = hash_murmur3_one_32(p_method.is_const ? 1 : 0, HASH_MURMUR3_SEED);
	hash = hash_murmur3_one_32(p_method.is_static ? 1 : 0, hash);
	hash = hash_murmur3_one_32(p_method.is_vararg ? 1 : 0, hash);
	hash = hash_murmur3_one_32(p_method.has_return_type ? 1 : 0, hash);
	if (p_method.has_return_type) {
		hash = hash_murmur3_one_32(uint32_t(p_method.return_type), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(p_method.argument_count), hash);
	for (int32_t i = 0; i < p_method.argument_count; i++) {
		hash = hash_murmur3_one_32(uint32_t(p_method.get_argument_type(i)), hash);
	}
	return hash_fmix32(hash);
}

// "arg" and the 1-based position, computed in 64 bits so that no index overflows.
String argument_name(int64_t p_argument) {
	return String("arg") + String::num_int64(p_argument + 1);
}

MethodInfo describe(const StringName &p_name, const BuiltinMethodInfo &p_method) {
	MethodInfo info;
	info.name = p_name;
	if (p_method.is_const) {
		info.flags |= METHOD_FLAG_CONST;
	}
	if (p_method.is_vararg) {
		info.flags |= METHOD_FLAG_VARARG;
	}
	if (p_method.is_static) {
		info.flags |= METHOD_FLAG_STATIC;
	}
	if (p_method.has_return_type) {
		info.return_val.type = p_method.return_type;
		if (p_method.return_type == Variant::NIL) {
			info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
	for (int32_t i = 0; i < p_method.argument_count; i++) {
		PropertyInfo argument;
		argument.name = argument_name(i);
		argument.type = p_method.get_argument_type(i);
		if (argument.type == Variant::NIL) {
			argument.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
		info.arguments.push_back(argument);
	}
	info.default_arguments = p_method.default_arguments;
	return info;
}

} // namespace

const BuiltinMethodInfo *find_builtin_method(Variant::Type p_type, const StringName &p_method) {
	if (uint32_t(p_type) >= uint32_t(Variant::VARIANT_MAX)) {
		return nullptr;
	}
	return builtin_method_tables().builtin_method_info[p_type].getptr(p_method);
}

void register_builtin_method(const BuiltinMethodBinding &p_binding, const Vector<String> &p_argnames,
		const Vector<Variant> &p_defaults) {
	FAIL_INDEX(p_binding.base_type, Variant::VARIANT_MAX);
	BuiltinMethodTables &tables = builtin_method_tables();
	const StringName name = p_binding.name;
	if (tables.builtin_method_info[p_binding.base_type].has(name)) {
		report_error("register_builtin_method", __FILE__, __LINE__,
				"Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
		return;
	}
	tables.builtin_method_info[p_binding.base_type].insert(name, make_record(p_binding, p_argnames, p_defaults));
	tables.builtin_method_names[p_binding.base_type].push_back(name);
}

void register_builtin_compat_method(const BuiltinMethodBinding &p_binding, const Vector<String> &p_argnames,
		const Vector<Variant> &p_defaults) {
	FAIL_INDEX(p_binding.base_type, Variant::VARIANT_MAX);
	BuiltinMethodTables &tables = builtin_method_tables();
	const StringName name = p_binding.name;
	if (!tables.builtin_method_info[p_binding.base_type].has(name)) {
		report_error("register_builtin_compat_method", __FILE__, __LINE__,
				"Condition \"!builtin_method_info[T::get_base_type()].has(name)\" is true.");
		return;
	}
	LocalVector<BuiltinMethodInfo> *older = tables.builtin_compat_method_info[p_binding.base_type].getptr(name);
	if (older == nullptr) {
		older = &tables.builtin_compat_method_info[p_binding.base_type]
						 .insert(name, LocalVector<BuiltinMethodInfo>())
						 ->value;
	}
	older->push_back(make_record(p_binding, p_argnames, p_defaults));
}

void register_variant_methods() {
	register_builtin_string_methods();
	register_builtin_methods_math();
	register_builtin_methods_misc();
	register_builtin_methods_array();
	// Last, after every method group.
	register_builtin_constants();
}

void unregister_variant_methods() {
	BuiltinMethodTables &tables = builtin_method_tables();
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		tables.builtin_method_names[type].clear();
	}
	// The maps give back their storage too, so that nothing of the registry outlives it.
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		tables.builtin_method_info[type].reset();
	}
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		tables.builtin_compat_method_info[type].reset();
	}
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		release_constant_table(tables.builtin_constants[type]);
	}
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		tables.builtin_enums[type].value.clear();
		tables.builtin_enums[type].value_to_enum.clear();
	}
}

// Method queries.

#define OV_CHECK_TYPE_V(m_retval) FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, m_retval)

BuiltinMethodValidatedCall Variant::get_validated_builtin_method(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(nullptr);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, nullptr);
	return method->validated_call;
}

BuiltinMethodPtrCall Variant::get_ptr_builtin_method(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(nullptr);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, nullptr);
	return method->ptrcall;
}

BuiltinMethodPtrCall Variant::get_ptr_builtin_method_with_compatibility(Type p_type, const StringName &p_method,
		uint32_t p_hash) {
	OV_CHECK_TYPE_V(nullptr);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	if (method == nullptr) {
		return nullptr;
	}
	if (record_hash(*method) == p_hash) {
		return method->ptrcall;
	}
	const LocalVector<BuiltinMethodInfo> *older =
			builtin_method_tables().builtin_compat_method_info[p_type].getptr(p_method);
	if (older != nullptr) {
		for (const BuiltinMethodInfo &record : *older) {
			if (record_hash(record) == p_hash) {
				return record.ptrcall;
			}
		}
	}
	return nullptr;
}

MethodInfo Variant::get_builtin_method_info(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(MethodInfo());
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, MethodInfo());
	return describe(p_method, *method);
}

Variant::Type Variant::get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument) {
	OV_CHECK_TYPE_V(Variant::NIL);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, Variant::NIL);
	FAIL_INDEX_V(p_argument, method->argument_count, Variant::NIL);
	return method->get_argument_type(p_argument);
}

String Variant::get_builtin_method_argument_name(Type p_type, const StringName &p_method, int p_argument) {
	OV_CHECK_TYPE_V(String());
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, String());
	return argument_name(p_argument);
}

Vector<Variant> Variant::get_builtin_method_default_arguments(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(Vector<Variant>());
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, Vector<Variant>());
	return method->default_arguments;
}

bool Variant::has_builtin_method_return_value(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(false);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, false);
	return method->has_return_type;
}

Variant::Type Variant::get_builtin_method_return_type(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(Variant::NIL);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, Variant::NIL);
	return method->return_type;
}

bool Variant::is_builtin_method_vararg(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(false);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, false);
	return method->is_vararg;
}

Vector<uint32_t> Variant::get_builtin_method_compatibility_hashes(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(Vector<uint32_t>());
	Vector<uint32_t> hashes;
	const LocalVector<BuiltinMethodInfo> *older =
			builtin_method_tables().builtin_compat_method_info[p_type].getptr(p_method);
	if (older != nullptr) {
		for (const BuiltinMethodInfo &record : *older) {
			hashes.push_back(record_hash(record));
		}
	}
	return hashes;
}

void Variant::get_builtin_method_list(Type p_type, List<StringName> *p_list) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	FAIL_NULL(p_list);
	const List<StringName> &names = builtin_method_tables().builtin_method_names[p_type];
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		p_list->push_back(E->get());
	}
}

int Variant::get_builtin_method_count(Type p_type) {
	OV_CHECK_TYPE_V(-1);
	return builtin_method_tables().builtin_method_names[p_type].size();
}

void Variant::get_method_list(List<MethodInfo> *p_list) const {
	FAIL_NULL(p_list);
	if (type == OBJECT) {
		Object *object = get_live_object();
		if (object != nullptr) {
			object->get_method_list(p_list);
		}
		return;
	}
	const List<StringName> &names = builtin_method_tables().builtin_method_names[type];
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		const BuiltinMethodInfo *method = find_builtin_method(type, E->get());
		CONTINUE_COND(!method);
		p_list->push_back(describe(E->get(), *method));
	}
}

uint32_t builtin_method_hash(const BuiltinMethodInfo &p_method) {
	return record_hash(p_method);
}

// Constants and enums.

void register_builtin_constant(Variant::Type p_type, const StringName &p_name, int64_t p_value) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	builtin_method_tables().builtin_constants[p_type].value.insert(p_name, p_value);
}

void register_builtin_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	builtin_method_tables().builtin_constants[p_type].variant_value.insert(p_name, p_value);
}

void register_builtin_enum_value(Variant::Type p_type, const StringName &p_enum, const StringName &p_enumeration,
		int32_t p_value) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	BuiltinEnums &enums = builtin_method_tables().builtin_enums[p_type];
	HashMap<StringName, int32_t> *values = enums.value.getptr(p_enum);
	if (values == nullptr) {
		values = &enums.value.insert(p_enum, HashMap<StringName, int32_t>())->value;
	}
	values->insert(p_enumeration, p_value);
	enums.value_to_enum.insert(p_enumeration, p_enum);
}

void Variant::get_constants_for_type(Type p_type, List<StringName> *p_constants) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	FAIL_NULL(p_constants);
	const BuiltinConstants &constants = builtin_method_tables().builtin_constants[p_type];
	for (const KeyValue<StringName, int64_t> &E : constants.value) {
		p_constants->push_back(E.key);
	}
	for (const KeyValue<StringName, Variant> &E : constants.variant_value) {
		p_constants->push_back(E.key);
	}
}

int Variant::get_constants_count_for_type(Type p_type) {
	OV_CHECK_TYPE_V(-1);
	const BuiltinConstants &constants = builtin_method_tables().builtin_constants[p_type];
	return int(constants.value.size() + constants.variant_value.size());
}

bool Variant::has_constant(Type p_type, const StringName &p_value) {
	OV_CHECK_TYPE_V(false);
	const BuiltinConstants &constants = builtin_method_tables().builtin_constants[p_type];
	return constants.value.has(p_value) || constants.variant_value.has(p_value);
}

Variant Variant::get_constant_value(Type p_type, const StringName &p_value, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	OV_CHECK_TYPE_V(Variant(int64_t(0)));
	const BuiltinConstants &constants = builtin_method_tables().builtin_constants[p_type];
	if (const int64_t *value = constants.value.getptr(p_value)) {
		if (r_valid != nullptr) {
			*r_valid = true;
		}
		return Variant(*value);
	}
	if (const Variant *value = constants.variant_value.getptr(p_value)) {
		if (r_valid != nullptr) {
			*r_valid = true;
		}
		return *value;
	}
	return Variant(int64_t(-1));
}

void Variant::get_enums_for_type(Type p_type, List<StringName> *p_enums) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	FAIL_NULL(p_enums);
	for (const KeyValue<StringName, HashMap<StringName, int32_t>> &E : builtin_method_tables().builtin_enums[p_type].value) {
		p_enums->push_back(E.key);
	}
}

void Variant::get_enumerations_for_enum(Type p_type, const StringName &p_enum_name, List<StringName> *p_enumerations) {
	FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	FAIL_NULL(p_enumerations);
	const HashMap<StringName, int32_t> *values = builtin_method_tables().builtin_enums[p_type].value.getptr(p_enum_name);
	if (values == nullptr) {
		return;
	}
	for (const KeyValue<StringName, int32_t> &E : *values) {
		p_enumerations->push_back(E.key);
	}
}

int Variant::get_enum_value(Type p_type, const StringName &p_enum_name, const StringName &p_enumeration, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	OV_CHECK_TYPE_V(-1);
	const HashMap<StringName, int32_t> *values = builtin_method_tables().builtin_enums[p_type].value.getptr(p_enum_name);
	if (values == nullptr) {
		return -1;
	}
	const int32_t *value = values->getptr(p_enumeration);
	if (value == nullptr) {
		return -1;
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	return *value;
}

bool Variant::has_enum(Type p_type, const StringName &p_enum_name) {
	OV_CHECK_TYPE_V(false);
	return builtin_method_tables().builtin_enums[p_type].value.has(p_enum_name);
}

StringName Variant::get_enum_for_enumeration(Type p_type, const StringName &p_enumeration) {
	OV_CHECK_TYPE_V(StringName());
	const StringName *name = builtin_method_tables().builtin_enums[p_type].value_to_enum.getptr(p_enumeration);
	return name != nullptr ? *name : StringName();
}

// The queries and the call lookup that calls on values and value-bound callables use.

bool find_builtin_method_for_call(Variant::Type p_type, const StringName &p_method, BuiltinMethodCallEntry &r_entry) {
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	if (method == nullptr) {
		return false;
	}
	r_entry.call = method->call;
	r_entry.default_arguments = &method->default_arguments;
	r_entry.is_const = method->is_const;
	r_entry.is_static = method->is_static;
	return true;
}

bool Variant::has_builtin_method(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(false);
	return find_builtin_method(p_type, p_method) != nullptr;
}

int Variant::get_builtin_method_argument_count(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(0);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, 0);
	return method->argument_count;
}

bool Variant::is_builtin_method_const(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(false);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, false);
	return method->is_const;
}

bool Variant::is_builtin_method_static(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(false);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, false);
	return method->is_static;
}

uint32_t Variant::get_builtin_method_hash(Type p_type, const StringName &p_method) {
	OV_CHECK_TYPE_V(0);
	const BuiltinMethodInfo *method = find_builtin_method(p_type, p_method);
	FAIL_NULL_V(method, 0);
	return record_hash(*method);
}
