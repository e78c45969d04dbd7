#pragma once

#include "core/object/method_arg_type.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/memory.h"
#include "core/variant/callable.h"

#include <cstring>
#include <utility>

// The family of callables made from native method pointers. Each subclass keeps its target in a
// zero-filled data block; the base sees that block as 32-bit words, so that two callables made
// from the same object and method are equal and hash alike, and any two of the family order
// without knowing each other's types.
class CallableCustomMethodPointerBase : public CallableCustom {
	const uint32_t *comparison_words = nullptr; // The subclass's data block.
	uint32_t comparison_word_count = 0;
	uint32_t comparison_hash = 0;

protected:
	// Once, from each subclass constructor, after its data block is filled.
	void set_comparison_data(const uint32_t *p_words, uint32_t p_size_in_bytes);

public:
	static bool compare_equal(const CallableCustom *p_a, const CallableCustom *p_b);
	// Shorter blocks first (static functions before methods), then byte by byte.
	static bool compare_less(const CallableCustom *p_a, const CallableCustom *p_b);

	uint32_t hash() const override { return comparison_hash; }
	String get_as_text() const override;
	CompareEqualFunc get_equal_comparator() const override { return &compare_equal; }
	CompareLessFunc get_less_comparator() const override { return &compare_less; }
	StringName get_method() const override;
};

// Calls `p_function` with the arguments converted to its parameter types; the count must match.
template <class R, class... P, class F>
void call_with_converted_arguments(F &&p_function, const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) {
	constexpr int parameter_count = int(sizeof...(P));
	if (p_argcount != parameter_count) {
		r_call_error.error = p_argcount > parameter_count ? Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS
														  : Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_call_error.expected = parameter_count;
		return;
	}
	r_call_error.error = Callable::CallError::CALL_OK;
	[&]<size_t... I>(std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			p_function(MethodArg<P>::from_variant(*p_arguments[I])...);
			r_return_value = Variant();
		} else {
			r_return_value = MethodArg<R>::to_variant(p_function(MethodArg<P>::from_variant(*p_arguments[I])...));
		}
	}(std::index_sequence_for<P...>{});
}

// A method of an object; `M` is the member-function pointer type (const or not).
template <class T, class M, class R, class... P>
class CallableCustomMethodPointerCommon : public CallableCustomMethodPointerBase {
protected:
	struct Data {
		T *instance;
		uint64_t object_id;
		M method;
	} data;
	static_assert(sizeof(Data) == 32, "a method-pointer callable compares 32 bytes");

	CallableCustomMethodPointerCommon(T *p_instance, M p_method) {
		memset(&data, 0, sizeof(Data));
		data.instance = p_instance;
		data.object_id = uint64_t(p_instance->get_instance_id());
		data.method = p_method;
		set_comparison_data(reinterpret_cast<const uint32_t *>(&data), sizeof(Data));
	}

public:
	ObjectID get_object() const override {
		// A freed instance reads as no object, even if its id were reused.
		return ObjectDB::get_instance(ObjectID(data.object_id)) != nullptr ? ObjectID(data.object_id) : ObjectID();
	}
	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		if (ObjectDB::get_instance(ObjectID(data.object_id)) == nullptr) {
			r_call_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
			r_call_error.argument = 0;
			r_call_error.expected = 0;
			return;
		}
		T *instance = data.instance;
		const M method = data.method;
		call_with_converted_arguments<R, P...>(
				[instance, method](auto &&...p_args) -> R {
					return (instance->*method)(std::forward<decltype(p_args)>(p_args)...);
				},
				p_arguments, p_argcount, r_return_value, r_call_error);
	}
};

template <class T, class R, class... P>
class CallableCustomMethodPointer : public CallableCustomMethodPointerCommon<T, R (T::*)(P...), R, P...> {
public:
	CallableCustomMethodPointer(T *p_instance, R (T::*p_method)(P...)) :
			CallableCustomMethodPointerCommon<T, R (T::*)(P...), R, P...>(p_instance, p_method) {}
};

// The twin for const methods.
template <class T, class R, class... P>
class CallableCustomMethodPointerC : public CallableCustomMethodPointerCommon<T, R (T::*)(P...) const, R, P...> {
public:
	CallableCustomMethodPointerC(T *p_instance, R (T::*p_method)(P...) const) :
			CallableCustomMethodPointerCommon<T, R (T::*)(P...) const, R, P...>(p_instance, p_method) {}
};

// A plain function; it has no object and is always valid.
template <class R, class... P>
class CallableCustomStaticMethodPointer : public CallableCustomMethodPointerBase {
	struct Data {
		R (*method)(P...);
	} data;
	static_assert(sizeof(Data) == 8, "a static-function callable compares 8 bytes");

public:
	explicit CallableCustomStaticMethodPointer(R (*p_method)(P...)) {
		memset(&data, 0, sizeof(Data));
		data.method = p_method;
		set_comparison_data(reinterpret_cast<const uint32_t *>(&data), sizeof(Data));
	}

	bool is_valid() const override { return true; }
	ObjectID get_object() const override { return ObjectID(); }
	int get_argument_count(bool &r_is_valid) const override {
		r_is_valid = true;
		return int(sizeof...(P));
	}
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		call_with_converted_arguments<R, P...>(data.method, p_arguments, p_argcount, r_return_value, r_call_error);
	}
};

// A callable on a native method of `p_instance`.
template <class T, class R, class... P>
Callable callable_mp(T *p_instance, R (T::*p_method)(P...)) {
	return Callable(memnew((CallableCustomMethodPointer<T, R, P...>)(p_instance, p_method)));
}

template <class T, class R, class... P>
Callable callable_mp(T *p_instance, R (T::*p_method)(P...) const) {
	return Callable(memnew((CallableCustomMethodPointerC<T, R, P...>)(p_instance, p_method)));
}

// A callable on a plain function.
template <class R, class... P>
Callable callable_mp_static(R (*p_method)(P...)) {
	return Callable(memnew((CallableCustomStaticMethodPointer<R, P...>)(p_method)));
}
