#pragma once

// Script-overridable virtual methods. A class declares each one with OVVIRTUAL (or
// OVVIRTUAL_REQUIRED) and the function type of its signature:
//
//     OVVIRTUAL(_tick, bool(double))
//
// which gives every object a lookup slot for the extension's implementation and a forwarder
// `_ov_call__tick(r_ret, delta)` answering whether an override ran: the script instance's method of
// that name first, then the extension's implementation; otherwise the caller runs the class's own
// behaviour. A virtual without a result drops `r_ret`. Included by the headers of classes that
// declare such virtuals.

#include "core/object/method_arg_type.h"

#include <atomic>
#include <new>

// One virtual of one class: its name and the hash of its description, shared by all its objects.
struct OVVirtualMethod {
	StringName name;
	uint32_t hash = 0;
	bool required = false;
	std::atomic<bool> missing_reported{ false };

	OVVirtualMethod(const char *p_name, bool p_required, const MethodInfo &p_description);
	OVVirtualMethod(const OVVirtualMethod &) = delete;
	OVVirtualMethod &operator=(const OVVirtualMethod &) = delete;
};

template <class Signature>
struct OVVirtualSignature;

// What the forwarders of one signature share.
template <class R, class... P>
struct OVVirtualSignatureBase {
	static constexpr int ARGUMENT_COUNT = int(sizeof...(P));
	// Room for one argument in the pointer form; transforms and projections are the largest.
	static constexpr size_t STORAGE_SIZE = 64;

	static MethodInfo describe(const char *p_name) {
		MethodInfo info(p_name);
		info.flags = METHOD_FLAG_VIRTUAL;
		if constexpr (!std::is_void_v<R>) {
			info.return_val = MethodArg<R>::info();
		}
		(info.arguments.push_back(MethodArg<P>::info()), ...);
		return info;
	}

	// The script's override, with the arguments as values.
	template <class... A>
	static bool call_script(Object *p_object, const OVVirtualMethod &p_method, Variant &r_ret, const A &...p_args) {
		const Variant values[ARGUMENT_COUNT + 1] = { MethodArg<P>::to_variant(p_args)..., Variant() };
		const Variant *pointers[ARGUMENT_COUNT + 1] = {};
		for (int i = 0; i < ARGUMENT_COUNT; i++) {
			pointers[i] = &values[i];
		}
		return p_object->call_virtual_script(p_method.name, pointers, ARGUMENT_COUNT, r_ret);
	}

	// The extension's implementation, with the arguments in the pointer form.
	template <class... A>
	static bool call_extension(Object *p_object, const OVVirtualMethod &p_method, void **r_slot, void *r_ret,
			const A &...p_args) {
		alignas(16) unsigned char storage[ARGUMENT_COUNT + 1][STORAGE_SIZE];
		const void *pointers[ARGUMENT_COUNT + 1] = {};
		int index = 0;
		(void)storage; // Unused by virtuals without arguments.
		((static_assert_fits<typename MethodArg<P>::PtrStorage>(),
				 pointers[index] = new (storage[index]) typename MethodArg<P>::PtrStorage(MethodArg<P>::encode(p_args)),
				 index++),
				...);
		const bool ran = p_object->call_virtual_extension(p_method, r_slot, pointers, r_ret);
		index = 0;
		((destroy<typename MethodArg<P>::PtrStorage>(storage[index++])), ...);
		return ran;
	}

	template <class T>
	static constexpr void static_assert_fits() {
		static_assert(sizeof(T) <= STORAGE_SIZE && alignof(T) <= 16);
	}
	template <class T>
	static void destroy(unsigned char *p_storage) {
		std::launder(reinterpret_cast<T *>(p_storage))->~T();
	}

};

template <class R, class... P>
struct OVVirtualSignature<R(P...)> : OVVirtualSignatureBase<R, P...> {
	typedef OVVirtualSignatureBase<R, P...> Base;

	// `r_ret` receives the result when an override ran.
	template <class... A>
	static bool call(Object *p_object, OVVirtualMethod &p_method, void **r_slot, R &r_ret, const A &...p_args) {
		static_assert(sizeof...(A) == sizeof...(P), "Wrong argument count for this virtual.");
		if (p_object->get_script_instance() != nullptr) {
			Variant ret;
			if (Base::call_script(p_object, p_method, ret, p_args...)) {
				r_ret = MethodArg<R>::from_variant(ret);
				return true;
			}
		}
		if (p_object->get_extension_class() != nullptr) {
			typename MethodArg<R>::PtrStorage ret{};
			if (Base::call_extension(p_object, p_method, r_slot, &ret, p_args...)) {
				r_ret = MethodArg<R>::from_ptr(&ret);
				return true;
			}
		}
		p_object->report_missing_virtual(p_method);
		return false;
	}
};

template <class... P>
struct OVVirtualSignature<void(P...)> : OVVirtualSignatureBase<void, P...> {
	typedef OVVirtualSignatureBase<void, P...> Base;

	template <class... A>
	static bool call(Object *p_object, OVVirtualMethod &p_method, void **r_slot, const A &...p_args) {
		static_assert(sizeof...(A) == sizeof...(P), "Wrong argument count for this virtual.");
		if (p_object->get_script_instance() != nullptr) {
			Variant ret;
			if (Base::call_script(p_object, p_method, ret, p_args...)) {
				return true;
			}
		}
		if (p_object->get_extension_class() != nullptr &&
				Base::call_extension(p_object, p_method, r_slot, nullptr, p_args...)) {
			return true;
		}
		p_object->report_missing_virtual(p_method);
		return false;
	}
};

#define OV_VIRTUAL_FORWARDER(m_name, m_signature, m_required)                                                      \
	mutable void *_ov_slot_##m_name = nullptr;                                                                      \
	static ::OVVirtualMethod &_ov_method_##m_name() {                                                               \
		static ::OVVirtualMethod method(#m_name, m_required, ::OVVirtualSignature<m_signature>::describe(#m_name)); \
		return method;                                                                                               \
	}                                                                                                               \
	template <class... A>                                                                                           \
	bool _ov_call_##m_name(A &&...p_args) const {                                                                   \
		return ::OVVirtualSignature<m_signature>::call(const_cast<::Object *>(static_cast<const ::Object *>(this)),   \
				_ov_method_##m_name(), &_ov_slot_##m_name, p_args...);                                              \
	}

// An overridable virtual; the class's own behaviour runs when nothing overrides it.
#define OVVIRTUAL(m_name, m_signature) OV_VIRTUAL_FORWARDER(m_name, m_signature, false)
// A virtual that must be overridden: when nothing does, the first call reports it.
#define OVVIRTUAL_REQUIRED(m_name, m_signature) OV_VIRTUAL_FORWARDER(m_name, m_signature, true)
