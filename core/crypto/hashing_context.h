#pragma once

#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// A digest over data given in chunks, for scripts: start with a hash type, update with each chunk,
// finish for the digest; the same object may then start again. Its HashType also names the hash of
// Crypto and HMACContext.
class HashingContext : public RefCounted {
	OVCLASS(HashingContext, RefCounted);

public:
	enum HashType {
		HASH_MD5,
		HASH_SHA1,
		HASH_SHA256,
	};

private:
	void *ctx = nullptr; // The running CryptoCore hasher of `type`; null while idle.
	HashType type = HASH_MD5;

	void _create_ctx(HashType p_type);
	void _delete_ctx();

protected:
	static void _bind_methods();

public:
	// ERR_ALREADY_IN_USE while a digest runs; ERR_UNAVAILABLE for a type outside the enumeration.
	Error start(HashType p_type);
	// ERR_UNCONFIGURED before start; FAILED for an empty chunk, which leaves the digest as it was.
	Error update(const PackedByteArray &p_chunk);
	// The digest (16, 20 or 32 bytes), or empty on failure; the context is idle afterwards either way.
	PackedByteArray finish();

	~HashingContext() override;
};
