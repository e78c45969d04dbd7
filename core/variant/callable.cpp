#include "core/variant/callable.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/hashfuncs.h"

#include <cstddef>

// The word order is read by Variant and by code that copies callables and signals as raw words.
struct CallableLayout {
	static_assert(offsetof(Callable, method) == 0 && offsetof(Callable, object) == 8);
	static_assert(offsetof(Callable, custom) == 8);
	static_assert(sizeof(Callable::CallError) == 12 && offsetof(Callable::CallError, argument) == 4 &&
			offsetof(Callable::CallError, expected) == 8);
};

struct SignalLayout {
	static_assert(offsetof(Signal, name) == 0 && offsetof(Signal, object) == 8);
};

void Callable::_share_custom(CallableCustom *p_custom) {
	// A count already at 0 means the custom is being destroyed by its last holder.
	custom = p_custom->ref_count.ref() ? p_custom : nullptr;
}

void Callable::_release_custom(CallableCustom *p_custom) {
	if (p_custom->ref_count.unref()) {
		memdelete(p_custom);
	}
}

Callable::Callable(ObjectID p_object, const StringName &p_method) {
	FAIL_COND_MSG(p_method.is_empty(), "Method argument to Callable constructor must be a non-empty string.");
	method = p_method;
	object = uint64_t(p_object);
}

Callable::Callable(CallableCustom *p_custom) {
	if (p_custom == nullptr) {
		return;
	}
	FAIL_COND_MSG(p_custom->referenced, "Callable custom is already referenced.");
	p_custom->referenced = true;
	// The reference the custom was created with becomes this callable's.
	custom = p_custom;
}

Callable::Callable(const Callable &p_callable) {
	if (p_callable.is_custom()) {
		_share_custom(p_callable.custom);
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
}

Callable &Callable::operator=(const Callable &p_callable) {
	if (is_custom() && p_callable.is_custom() && custom == p_callable.custom) {
		return *this;
	}
	// Released last, so that assigning between holders of one custom never destroys it midway.
	CallableCustom *previous = is_custom() ? custom : nullptr;
	if (p_callable.is_custom()) {
		method = StringName();
		_share_custom(p_callable.custom);
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
	if (previous != nullptr) {
		_release_custom(previous);
	}
	return *this;
}

Callable::~Callable() {
	if (is_custom()) {
		_release_custom(custom);
	}
}

uint32_t Callable::hash() const {
	uint32_t h = method.hash();
	const uint64_t word = is_custom() ? uint64_t(reinterpret_cast<uintptr_t>(custom)) : object;
	h = hash_murmur3_one_32(uint32_t(word & 0xFFFFFFFF), h);
	h = hash_murmur3_one_32(uint32_t(word >> 32), h);
	return hash_fmix32(h);
}

bool Callable::operator==(const Callable &p_callable) const {
	if (is_custom() != p_callable.is_custom()) {
		return false;
	}
	if (is_custom()) {
		return custom == p_callable.custom;
	}
	return object == p_callable.object && method == p_callable.method;
}
