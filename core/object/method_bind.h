#pragma once

#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdint>

class Object;

// The run-time description and invoker of one native method of a registered class. The class
// database names it, gives it its defaults and flags, and owns it.
class MethodBind {
	int32_t method_id;
	uint32_t hint_flags = METHOD_FLAGS_DEFAULT;
	StringName name;
	StringName instance_class;
	Vector<Variant> default_arguments;
	int32_t default_argument_count = 0;
	int32_t argument_count = 0;
	bool is_static_method = false;
	bool is_const_method = false;
	bool returns_value = false;

protected:
	// Entry 0 is the result's type, entry i + 1 parameter i's.
	Variant::Type *argument_types = nullptr;

	void generate_argument_types(int p_count);

public:
	// Index -1 is the result.
	virtual Variant::Type gen_argument_type(int p_arg) const = 0;
	virtual PropertyInfo gen_argument_type_info(int p_arg) const = 0;
	// Converts any arguments, fills missing ones from the defaults; reports through `r_error`.
	virtual Variant call(Object *p_object, const Variant **p_args, int p_arg_count,
			Callable::CallError &r_error) const = 0;
	// Arguments hold exactly the parameter types; `r_ret` already holds the result type.
	virtual void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const = 0;
	// Arguments and result in their native encoding.
	virtual void ptrcall(Object *p_object, const void **p_args, void *r_ret) const = 0;
	virtual bool is_vararg() const { return false; }
	virtual ~MethodBind();

	MethodBind();
	MethodBind(const MethodBind &) = delete;
	MethodBind &operator=(const MethodBind &) = delete;

	void set_name(const StringName &p_name) { name = p_name; }
	const StringName &get_name() const { return name; }
	void set_instance_class(const StringName &p_class) { instance_class = p_class; }
	const StringName &get_instance_class() const { return instance_class; }
	int get_argument_count() const { return argument_count; }
	void set_argument_count(int p_count) { argument_count = p_count; }

	// The caller keeps `p_argument` within -1 … argument count - 1.
	Variant::Type get_argument_type(int p_argument) const { return argument_types[p_argument + 1]; }
	PropertyInfo get_argument_info(int p_argument) const;
	PropertyInfo get_return_info() const { return gen_argument_type_info(-1); }

	void set_default_arguments(const Vector<Variant> &p_defaults);
	const Vector<Variant> &get_default_arguments() const { return default_arguments; }
	int get_default_argument_count() const { return default_argument_count; }
	bool has_default_argument(int p_argument) const;
	Variant get_default_argument(int p_argument) const;

	void set_hint_flags(uint32_t p_flags) { hint_flags = p_flags; }
	uint32_t get_hint_flags() const;
	void set_const(bool p_const) { is_const_method = p_const; }
	void set_static(bool p_static) { is_static_method = p_static; }
	void set_returns(bool p_returns) { returns_value = p_returns; }
	bool is_const() const { return is_const_method; }
	bool is_static() const { return is_static_method; }
	bool has_return() const { return returns_value; }
	int get_method_id() const { return method_id; }
	// The compatibility hash of the method's description.
	uint32_t get_hash() const;
};

// "Outer::Inner::Kind" → "Inner.Kind"; "Object::ConnectFlags" → "Object.ConnectFlags".
String enum_class_info_name(const String &p_qualified_name);

// The base of the binds whose method takes (argument array, count, call error) itself.
class MethodBindVarArgBase : public MethodBind {
protected:
	MethodInfo method_info;
	// The description of the kind's own result.
	PropertyInfo return_info;

public:
	Variant::Type gen_argument_type(int p_arg) const override { return gen_argument_type_info(p_arg).type; }
	PropertyInfo gen_argument_type_info(int p_arg) const override;
	// Vararg methods are reached only through `call`.
	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override;
	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override;
	bool is_vararg() const override { return true; }
	virtual bool is_const() const { return false; }

	MethodBindVarArgBase(const MethodInfo &p_info, const PropertyInfo &p_return_info, bool p_returns);
	const MethodInfo &get_method_info() const { return method_info; }
};
