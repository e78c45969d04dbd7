#include "core/object/method_bind.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/hashfuncs.h"

namespace {

// Serial numbers of binds; they are created on the registering thread only.
int32_t next_method_id = 0;

} // namespace

MethodBind::MethodBind() :
		method_id(next_method_id++) {}

MethodBind::~MethodBind() {
	if (argument_types != nullptr) {
		memdelete_arr_template(argument_types);
	}
}

void MethodBind::generate_argument_types(int p_count) {
	argument_count = p_count;
	if (argument_types != nullptr) {
		memdelete_arr_template(argument_types);
	}
	argument_types = memnew_arr_template<Variant::Type>(size_t(p_count) + 1);
	argument_types[0] = gen_argument_type(-1);
	for (int i = 0; i < p_count; i++) {
		argument_types[i + 1] = gen_argument_type(i);
	}
}

PropertyInfo MethodBind::get_argument_info(int p_argument) const {
	FAIL_INDEX_V(p_argument, get_argument_count(), PropertyInfo());
	return gen_argument_type_info(p_argument);
}

void MethodBind::set_default_arguments(const Vector<Variant> &p_defaults) {
	default_arguments = p_defaults;
	default_argument_count = int32_t(default_arguments.size());
}

bool MethodBind::has_default_argument(int p_argument) const {
	const int idx = p_argument - (argument_count - default_argument_count);
	return idx >= 0 && idx < default_argument_count;
}

Variant MethodBind::get_default_argument(int p_argument) const {
	const int idx = p_argument - (argument_count - default_argument_count);
	if (idx < 0 || idx >= default_argument_count) {
		return Variant();
	}
	return default_arguments[idx];
}

uint32_t MethodBind::get_hint_flags() const {
	uint32_t flags = hint_flags;
	if (is_const()) {
		flags |= METHOD_FLAG_CONST;
	}
	if (is_vararg()) {
		flags |= METHOD_FLAG_VARARG;
	}
	if (is_static()) {
		flags |= METHOD_FLAG_STATIC;
	}
	return flags;
}

uint32_t MethodBind::get_hash() const {
	MethodInfo info;
	info.return_val = gen_argument_type_info(-1);
	info.flags = get_hint_flags();
	for (int i = 0; i < argument_count; i++) {
		info.arguments.push_back(gen_argument_type_info(i));
	}
	info.default_arguments = default_arguments;
	return info.compatibility_hash();
}

String enum_class_info_name(const String &p_qualified_name) {
	const Vector<String> parts = p_qualified_name.split("::", false);
	const int64_t count = parts.size();
	if (count > 2) {
		return parts[count - 2] + "." + parts[count - 1];
	}
	String joined;
	for (int64_t i = 0; i < count; i++) {
		if (i > 0) {
			joined += ".";
		}
		joined += parts[i];
	}
	return joined;
}

MethodBindVarArgBase::MethodBindVarArgBase(const MethodInfo &p_info, const PropertyInfo &p_return_info,
		bool p_returns) :
		method_info(p_info),
		return_info(p_return_info) {
	const int count = int(method_info.arguments.size());
	set_argument_count(count);
	argument_types = memnew_arr_template<Variant::Type>(size_t(count) + 1);
	argument_types[0] = return_info.type;
	for (int i = 0; i < count; i++) {
		argument_types[i + 1] = method_info.arguments[i].type;
	}
	set_returns(p_returns);
}

PropertyInfo MethodBindVarArgBase::gen_argument_type_info(int p_arg) const {
	if (p_arg < 0) {
		return return_info;
	}
	if (p_arg < method_info.arguments.size()) {
		return method_info.arguments[p_arg];
	}
	return PropertyInfo(Variant::NIL, "arg_" + String::num_int64(p_arg), PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
}

void MethodBindVarArgBase::validated_call(Object *, const Variant **, Variant *) const {
	FAIL_FUNC_MSG("Validated call can't be used with vararg methods. This is a bug.");
}

void MethodBindVarArgBase::ptrcall(Object *, const void **, void *) const {
	FAIL_FUNC_MSG("ptrcall can't be used with vararg methods. This is a bug.");
}
