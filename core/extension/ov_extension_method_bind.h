#pragma once

// Stand-in: the smallest form of the extension interface's bind, until that interface exists. A
// library describes its method with plain values and two entry points; the class database stores
// and calls the bind like any other.

#include "core/object/method_bind.h"

#include <cstdint>

class OVExtensionMethodBind : public MethodBind {
public:
	// The Variant form: the library checks count and types itself and reports through `r_error`.
	typedef void (*CallFunc)(void *p_method_userdata, void *p_instance, const Variant **p_args, int64_t p_arg_count,
			Variant *r_return, Callable::CallError *r_error);
	// Arguments and result in their native encoding.
	typedef void (*PtrCallFunc)(void *p_method_userdata, void *p_instance, const void **p_args, void *r_return);

	// What a library gives when it registers a method.
	struct Description {
		StringName name;
		void *method_userdata = nullptr;
		CallFunc call_func = nullptr;
		PtrCallFunc ptrcall_func = nullptr;
		uint32_t method_flags = METHOD_FLAGS_DEFAULT; // May carry const, static and vararg.
		bool has_return_value = false;
		PropertyInfo return_value;
		Vector<PropertyInfo> arguments;
		Vector<Variant> default_arguments;
	};

private:
	void *method_userdata = nullptr;
	CallFunc call_func = nullptr;
	PtrCallFunc ptrcall_func = nullptr;
	PropertyInfo return_value;
	Vector<PropertyInfo> arguments;
	bool vararg = false;

	static void *_instance_of(const Object *p_object);

public:
	OVExtensionMethodBind(const StringName &p_class, const Description &p_description);

	Variant::Type gen_argument_type(int p_arg) const override;
	PropertyInfo gen_argument_type_info(int p_arg) const override;
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count,
			Callable::CallError &r_error) const override;
	// Library entry points know no validated form: the arguments go through the Variant form.
	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override;
	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override;
	bool is_vararg() const override { return vararg; }
};
