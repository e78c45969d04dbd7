#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"

// A reference-counted object that tells when it is destroyed.
class DestructionProbe : public RefCounted {
	bool *destroyed = nullptr;

public:
	explicit DestructionProbe(bool *r_destroyed) :
			destroyed(r_destroyed) {}
	~DestructionProbe() override {
		if (destroyed != nullptr) {
			*destroyed = true;
		}
	}
};

// A reference-counted object that carries a value of its own.
class ValueHolder : public RefCounted {
public:
	Variant value;
};
