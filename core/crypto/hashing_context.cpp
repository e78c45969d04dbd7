#include "core/crypto/hashing_context.h"

#include "core/crypto/crypto_core.h"
#include "core/crypto/hash_type_method_arg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

static size_t hashing_context_digest_size(HashingContext::HashType p_type) {
	switch (p_type) {
		case HashingContext::HASH_MD5:
			return CryptoCore::MD5_SIZE;
		case HashingContext::HASH_SHA1:
			return CryptoCore::SHA1_SIZE;
		case HashingContext::HASH_SHA256:
			return CryptoCore::SHA256_SIZE;
	}
	return 0;
}

void HashingContext::_create_ctx(HashType p_type) {
	type = p_type;
	switch (p_type) {
		case HASH_MD5:
			ctx = memnew(CryptoCore::Md5Hasher);
			break;
		case HASH_SHA1:
			ctx = memnew(CryptoCore::Sha1Hasher);
			break;
		case HASH_SHA256:
			ctx = memnew(CryptoCore::Sha256Hasher);
			break;
		default:
			ctx = nullptr;
	}
}

void HashingContext::_delete_ctx() {
	switch (type) {
		case HASH_MD5:
			memdelete(static_cast<CryptoCore::Md5Hasher *>(ctx));
			break;
		case HASH_SHA1:
			memdelete(static_cast<CryptoCore::Sha1Hasher *>(ctx));
			break;
		case HASH_SHA256:
			memdelete(static_cast<CryptoCore::Sha256Hasher *>(ctx));
			break;
	}
	ctx = nullptr;
}

Error HashingContext::start(HashType p_type) {
	FAIL_COND_V(ctx != nullptr, ERR_ALREADY_IN_USE);
	_create_ctx(p_type);
	FAIL_NULL_V(ctx, ERR_UNAVAILABLE);
	switch (type) {
		case HASH_MD5:
			return static_cast<CryptoCore::Md5Hasher *>(ctx)->start();
		case HASH_SHA1:
			return static_cast<CryptoCore::Sha1Hasher *>(ctx)->start();
		case HASH_SHA256:
			return static_cast<CryptoCore::Sha256Hasher *>(ctx)->start();
	}
	return ERR_UNAVAILABLE;
}

Error HashingContext::update(const PackedByteArray &p_chunk) {
	FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	const size_t len = size_t(p_chunk.size());
	FAIL_COND_V(len == 0, FAILED);
	const uint8_t *bytes = p_chunk.ptr();
	switch (type) {
		case HASH_MD5:
			return static_cast<CryptoCore::Md5Hasher *>(ctx)->update(bytes, len);
		case HASH_SHA1:
			return static_cast<CryptoCore::Sha1Hasher *>(ctx)->update(bytes, len);
		case HASH_SHA256:
			return static_cast<CryptoCore::Sha256Hasher *>(ctx)->update(bytes, len);
	}
	return ERR_UNAVAILABLE;
}

PackedByteArray HashingContext::finish() {
	FAIL_NULL_V(ctx, PackedByteArray());
	PackedByteArray out;
	out.resize(int64_t(hashing_context_digest_size(type)));
	Error err = FAILED;
	switch (type) {
		case HASH_MD5:
			err = static_cast<CryptoCore::Md5Hasher *>(ctx)->finish(out.ptrw());
			break;
		case HASH_SHA1:
			err = static_cast<CryptoCore::Sha1Hasher *>(ctx)->finish(out.ptrw());
			break;
		case HASH_SHA256:
			err = static_cast<CryptoCore::Sha256Hasher *>(ctx)->finish(out.ptrw());
			break;
	}
	_delete_ctx();
	FAIL_COND_V(err != OK, PackedByteArray());
	return out;
}

HashingContext::~HashingContext() {
	if (ctx != nullptr) {
		_delete_ctx();
	}
}

void HashingContext::_bind_methods() {
	ClassDB::bind_method("start", &HashingContext::start);
	ClassDB::bind_method("update", &HashingContext::update);
	ClassDB::bind_method("finish", &HashingContext::finish);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "HashType", "HASH_MD5", HASH_MD5);
	ClassDB::bind_integer_constant(name, "HashType", "HASH_SHA1", HASH_SHA1);
	ClassDB::bind_integer_constant(name, "HashType", "HASH_SHA256", HASH_SHA256);
}
