#pragma once

// The binds of fixed-signature methods. Each signature gets one class-independent template holding
// the type tables, the argument conversion and the three call forms; each bound method adds only a
// thin typed thunk that casts the object and invokes the stored function. Included only by the
// files that bind methods.

#include "core/object/class_db.h"
#include "core/object/method_arg_type.h"
#include "core/os/memory.h"

#include <cstring>
#include <utility>

// A member-function or function pointer with its type erased; the thunk knows the real type.
struct BoundFunction {
	alignas(8) unsigned char bytes[16] = {};

	template <class F>
	static BoundFunction from(F p_function) {
		static_assert(sizeof(F) <= sizeof(bytes));
		BoundFunction stored;
		memcpy(stored.bytes, &p_function, sizeof(F));
		return stored;
	}
	template <class F>
	F as() const {
		F function;
		memcpy(&function, bytes, sizeof(F));
		return function;
	}
};

// Everything of a bind that depends on its signature only.
template <class R, class... P>
class MethodBindSignature : public MethodBind {
public:
	typedef R (*Thunk)(Object *p_object, const BoundFunction &p_function, P... p_args);

private:
	static constexpr int PARAMETER_COUNT = int(sizeof...(P));

	Thunk thunk;
	BoundFunction function;

	static Variant::Type _result_type() {
		if constexpr (std::is_void_v<R>) {
			return Variant::NIL;
		} else {
			return MethodArg<R>::VARIANT_TYPE;
		}
	}

	template <size_t... I>
	Variant _call(Object *p_object, const Variant **p_args, int p_arg_count, std::index_sequence<I...>) const {
		const Vector<Variant> &defaults = get_default_arguments();
		const int64_t default_offset = defaults.size() - (PARAMETER_COUNT - p_arg_count);
		const auto source = [&](int p_index) -> const Variant & {
			return p_index < p_arg_count ? *p_args[p_index] : defaults[p_index - p_arg_count + default_offset];
		};
		if constexpr (std::is_void_v<R>) {
			thunk(p_object, function, MethodArg<P>::from_variant(source(int(I)))...);
			return Variant();
		} else {
			return MethodArg<R>::to_variant(thunk(p_object, function, MethodArg<P>::from_variant(source(int(I)))...));
		}
	}
	template <size_t... I>
	void _validated_call(Object *p_object, const Variant **p_args, Variant *r_ret, std::index_sequence<I...>) const {
		if constexpr (std::is_void_v<R>) {
			thunk(p_object, function, MethodArg<P>::from_variant(*p_args[I])...);
		} else {
			*r_ret = MethodArg<R>::to_variant(thunk(p_object, function, MethodArg<P>::from_variant(*p_args[I])...));
		}
	}
	template <size_t... I>
	void _ptrcall(Object *p_object, const void **p_args, void *r_ret, std::index_sequence<I...>) const {
		if constexpr (std::is_void_v<R>) {
			thunk(p_object, function, MethodArg<P>::from_ptr(p_args[I])...);
		} else {
			MethodArg<R>::to_ptr(thunk(p_object, function, MethodArg<P>::from_ptr(p_args[I])...), r_ret);
		}
	}

public:
	Variant::Type gen_argument_type(int p_arg) const override {
		if constexpr (PARAMETER_COUNT > 0) {
			static constexpr Variant::Type types[] = { MethodArg<P>::VARIANT_TYPE... };
			if (p_arg >= 0 && p_arg < PARAMETER_COUNT) {
				return types[p_arg];
			}
		}
		return _result_type();
	}
	PropertyInfo gen_argument_type_info(int p_arg) const override {
		if constexpr (!std::is_void_v<R>) {
			if (p_arg < 0 || p_arg >= PARAMETER_COUNT) {
				return MethodArg<R>::info();
			}
		}
		PropertyInfo info;
		int index = 0;
		((index++ == p_arg ? (void)(info = MethodArg<P>::info()) : (void)0), ...);
		return info;
	}
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count,
			Callable::CallError &r_error) const override {
		if (p_arg_count + get_default_argument_count() < PARAMETER_COUNT) {
			r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_error.expected = PARAMETER_COUNT;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return _call(p_object, p_args, p_arg_count, std::index_sequence_for<P...>{});
	}
	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override {
		_validated_call(p_object, p_args, r_ret, std::index_sequence_for<P...>{});
	}
	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override {
		_ptrcall(p_object, p_args, r_ret, std::index_sequence_for<P...>{});
	}

	MethodBindSignature(Thunk p_thunk, const BoundFunction &p_function) :
			thunk(p_thunk), function(p_function) {}
};

// The kinds. Member kinds: returns and const first, then the types; static kinds the other way.
template <class... P>
class MethodBindT : public MethodBindSignature<void, P...> {
public:
	MethodBindT(typename MethodBindSignature<void, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<void, P...>(p_thunk, p_function) {
		this->generate_argument_types(int(sizeof...(P)));
	}
};

template <class... P>
class MethodBindTC : public MethodBindSignature<void, P...> {
public:
	MethodBindTC(typename MethodBindSignature<void, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<void, P...>(p_thunk, p_function) {
		this->set_const(true);
		this->generate_argument_types(int(sizeof...(P)));
	}
};

template <class R, class... P>
class MethodBindTR : public MethodBindSignature<R, P...> {
public:
	MethodBindTR(typename MethodBindSignature<R, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<R, P...>(p_thunk, p_function) {
		this->set_returns(true);
		this->generate_argument_types(int(sizeof...(P)));
	}
};

template <class R, class... P>
class MethodBindTRC : public MethodBindSignature<R, P...> {
public:
	MethodBindTRC(typename MethodBindSignature<R, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<R, P...>(p_thunk, p_function) {
		this->set_returns(true);
		this->set_const(true);
		this->generate_argument_types(int(sizeof...(P)));
	}
};

template <class... P>
class MethodBindTS : public MethodBindSignature<void, P...> {
public:
	MethodBindTS(typename MethodBindSignature<void, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<void, P...>(p_thunk, p_function) {
		this->generate_argument_types(int(sizeof...(P)));
		this->set_static(true);
	}
};

template <class R, class... P>
class MethodBindTRS : public MethodBindSignature<R, P...> {
public:
	MethodBindTRS(typename MethodBindSignature<R, P...>::Thunk p_thunk, const BoundFunction &p_function) :
			MethodBindSignature<R, P...>(p_thunk, p_function) {
		this->generate_argument_types(int(sizeof...(P)));
		this->set_static(true);
		this->set_returns(true);
	}
};

// The typed thunks: the only code instantiated per bound method.
template <class T, class M, class R, class... P>
R method_bind_member_thunk(Object *p_object, const BoundFunction &p_function, P... p_args) {
	return (static_cast<T *>(p_object)->*(p_function.as<M>()))(static_cast<P &&>(p_args)...);
}

template <class R, class... P>
R method_bind_static_thunk(Object *, const BoundFunction &p_function, P... p_args) {
	return (p_function.as<R (*)(P...)>())(static_cast<P &&>(p_args)...);
}

template <class B, class... A>
B *new_method_bind(A... p_args) {
	return memnew(B(p_args...));
}

template <class T, class R, class... P>
MethodBind *create_method_bind(R (T::*p_method)(P...)) {
	typedef R (T::*Method)(P...);
	MethodBind *bind;
	if constexpr (std::is_void_v<R>) {
		bind = new_method_bind<MethodBindT<P...>>(&method_bind_member_thunk<T, Method, R, P...>,
				BoundFunction::from(p_method));
	} else {
		bind = new_method_bind<MethodBindTR<R, P...>>(&method_bind_member_thunk<T, Method, R, P...>,
				BoundFunction::from(p_method));
	}
	bind->set_instance_class(T::get_class_static());
	return bind;
}

template <class T, class R, class... P>
MethodBind *create_method_bind(R (T::*p_method)(P...) const) {
	typedef R (T::*Method)(P...) const;
	MethodBind *bind;
	if constexpr (std::is_void_v<R>) {
		bind = new_method_bind<MethodBindTC<P...>>(&method_bind_member_thunk<T, Method, R, P...>,
				BoundFunction::from(p_method));
	} else {
		bind = new_method_bind<MethodBindTRC<R, P...>>(&method_bind_member_thunk<T, Method, R, P...>,
				BoundFunction::from(p_method));
	}
	bind->set_instance_class(T::get_class_static());
	return bind;
}

template <class R, class... P>
MethodBind *create_static_method_bind(const StringName &p_class, R (*p_function)(P...)) {
	MethodBind *bind;
	if constexpr (std::is_void_v<R>) {
		bind = new_method_bind<MethodBindTS<P...>>(&method_bind_static_thunk<R, P...>, BoundFunction::from(p_function));
	} else {
		bind = new_method_bind<MethodBindTRS<R, P...>>(&method_bind_static_thunk<R, P...>,
				BoundFunction::from(p_function));
	}
	bind->set_instance_class(p_class);
	return bind;
}

// Vararg kinds: the method takes (arguments, count, call error) itself and checks them.
class MethodBindVarArgT : public MethodBindVarArgBase {
public:
	typedef Variant (*Thunk)(Object *p_object, const BoundFunction &p_function, const Variant **p_args,
			int p_arg_count, Callable::CallError &r_error);

protected:
	Thunk thunk;
	BoundFunction function;

	MethodBindVarArgT(Thunk p_thunk, const BoundFunction &p_function, const MethodInfo &p_info,
			const PropertyInfo &p_return_info, bool p_returns) :
			MethodBindVarArgBase(p_info, p_return_info, p_returns), thunk(p_thunk), function(p_function) {}

public:
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count,
			Callable::CallError &r_error) const override {
		thunk(p_object, function, p_args, p_arg_count, r_error);
		return Variant();
	}
	MethodBindVarArgT(Thunk p_thunk, const BoundFunction &p_function, const MethodInfo &p_info) :
			MethodBindVarArgBase(p_info, PropertyInfo(), false), thunk(p_thunk), function(p_function) {}
};

class MethodBindVarArgTR : public MethodBindVarArgT {
public:
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count,
			Callable::CallError &r_error) const override {
		return thunk(p_object, function, p_args, p_arg_count, r_error);
	}
	MethodBindVarArgTR(Thunk p_thunk, const BoundFunction &p_function, const MethodInfo &p_info,
			const PropertyInfo &p_return_info) :
			MethodBindVarArgT(p_thunk, p_function, p_info, p_return_info, true) {}
};

template <class T, class M, class R>
Variant method_bind_vararg_thunk(Object *p_object, const BoundFunction &p_function, const Variant **p_args,
		int p_arg_count, Callable::CallError &r_error) {
	if constexpr (std::is_void_v<R>) {
		(static_cast<T *>(p_object)->*(p_function.as<M>()))(p_args, p_arg_count, r_error);
		return Variant();
	} else {
		return MethodArg<R>::to_variant(
				(static_cast<T *>(p_object)->*(p_function.as<M>()))(p_args, p_arg_count, r_error));
	}
}

template <class T, class R>
MethodBind *create_vararg_method_bind(R (T::*p_method)(const Variant **, int, Callable::CallError &),
		const MethodInfo &p_info) {
	typedef R (T::*Method)(const Variant **, int, Callable::CallError &);
	MethodBind *bind;
	if constexpr (std::is_void_v<R>) {
		bind = new_method_bind<MethodBindVarArgT>(&method_bind_vararg_thunk<T, Method, R>,
				BoundFunction::from(p_method), p_info);
	} else {
		bind = new_method_bind<MethodBindVarArgTR>(&method_bind_vararg_thunk<T, Method, R>,
				BoundFunction::from(p_method), p_info, MethodArg<R>::info());
	}
	bind->set_instance_class(T::get_class_static());
	return bind;
}

template <class M, class... D>
MethodBind *ClassDB::bind_method(const char *p_name, M p_method, const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	return bind_methodfi(METHOD_FLAGS_DEFAULT, create_method_bind(p_method), false, p_name, pointers,
			int(sizeof...(D)));
}

template <class M, class... D>
MethodBind *ClassDB::bind_compatibility_method(const char *p_name, M p_method, const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	return bind_methodfi(METHOD_FLAGS_DEFAULT, create_method_bind(p_method), true, p_name, pointers,
			int(sizeof...(D)));
}

// The commonest signatures are instantiated once, in method_bind_typed.cpp.
extern template class MethodBindSignature<void>;
extern template class MethodBindSignature<bool>;
extern template class MethodBindSignature<int64_t>;
extern template class MethodBindSignature<String>;
extern template class MethodBindSignature<Variant>;
extern template class MethodBindSignature<void, bool>;
extern template class MethodBindSignature<void, int64_t>;
extern template class MethodBindSignature<void, const String &>;
extern template class MethodBindSignature<void, const Variant &>;
