#include "core/crypto/aes_context.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

#include <cstring>

OV_BIND_ENUM(AESContext::Mode)

static constexpr int64_t AES_CONTEXT_BLOCK = int64_t(CryptoCore::AES_BLOCK_SIZE);

Error AESContext::start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv) {
	FAIL_COND_V_MSG(mode != MODE_MAX, ERR_ALREADY_IN_USE,
			"AESContext already started. Call 'finish' before starting a new one.");
	FAIL_COND_V_MSG(p_mode < 0 || p_mode >= MODE_MAX, ERR_INVALID_PARAMETER, "Invalid mode requested.");
	const int64_t key_bits = p_key.size() * 8;
	FAIL_COND_V_MSG(key_bits != 128 && key_bits != 256, ERR_INVALID_PARAMETER, "AES key must be either 16 or 32 bytes");
	const bool cbc = p_mode == MODE_CBC_ENCRYPT || p_mode == MODE_CBC_DECRYPT;
	if (cbc) {
		FAIL_COND_V_MSG(p_iv.size() != 16, ERR_INVALID_PARAMETER,
				"The initialization vector (IV) must be exactly 16 bytes.");
	}
	const bool decrypt = p_mode == MODE_ECB_DECRYPT || p_mode == MODE_CBC_DECRYPT;
	const Error err = decrypt ? ctx.set_decrypt_key(p_key.ptr(), int(key_bits))
							  : ctx.set_encrypt_key(p_key.ptr(), int(key_bits));
	FAIL_COND_V(err != OK, err);
	if (cbc) {
		iv = p_iv;
	}
	mode = p_mode;
	return OK;
}

PackedByteArray AESContext::update(const PackedByteArray &p_src) {
	FAIL_COND_V_MSG(mode < 0 || mode >= MODE_MAX, PackedByteArray(),
			"AESContext not started. Call 'start' before calling 'update'.");
	const int64_t len = p_src.size();
	FAIL_COND_V_MSG(len % 16, PackedByteArray(),
			"The number of bytes to be encrypted must be multiple of 16. Add padding if needed");
	PackedByteArray out;
	if (len == 0) {
		return out;
	}
	out.resize(len);
	const uint8_t *src = p_src.ptr();
	uint8_t *dst = out.ptrw();
	Error err = OK;
	switch (mode) {
		case MODE_ECB_ENCRYPT:
		case MODE_ECB_DECRYPT:
			for (int64_t offset = 0; offset < len && err == OK; offset += AES_CONTEXT_BLOCK) {
				err = mode == MODE_ECB_ENCRYPT ? ctx.encrypt_ecb(src + offset, dst + offset)
											   : ctx.decrypt_ecb(src + offset, dst + offset);
			}
			break;
		case MODE_CBC_ENCRYPT:
			err = ctx.encrypt_cbc(size_t(len), iv.ptrw(), src, dst);
			break;
		case MODE_CBC_DECRYPT:
			err = ctx.decrypt_cbc(size_t(len), iv.ptrw(), src, dst);
			break;
		case MODE_MAX:
			break;
	}
	FAIL_COND_V(err != OK, PackedByteArray());
	return out;
}

PackedByteArray AESContext::get_iv_state() {
	FAIL_COND_V_MSG(mode != MODE_CBC_ENCRYPT && mode != MODE_CBC_DECRYPT, PackedByteArray(),
			"Calling 'get_iv_state' only makes sense when the context is started in CBC mode.");
	PackedByteArray copy;
	copy.resize(iv.size());
	memcpy(copy.ptrw(), iv.ptr(), size_t(iv.size()));
	return copy;
}

void AESContext::finish() {
	mode = MODE_MAX;
	iv.resize(0);
}

void AESContext::_bind_methods() {
	ClassDB::bind_method("start", &AESContext::start, PackedByteArray());
	ClassDB::bind_method("update", &AESContext::update);
	ClassDB::bind_method("get_iv_state", &AESContext::get_iv_state);
	ClassDB::bind_method("finish", &AESContext::finish);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "Mode", "MODE_ECB_ENCRYPT", MODE_ECB_ENCRYPT);
	ClassDB::bind_integer_constant(name, "Mode", "MODE_ECB_DECRYPT", MODE_ECB_DECRYPT);
	ClassDB::bind_integer_constant(name, "Mode", "MODE_CBC_ENCRYPT", MODE_CBC_ENCRYPT);
	ClassDB::bind_integer_constant(name, "Mode", "MODE_CBC_DECRYPT", MODE_CBC_DECRYPT);
	ClassDB::bind_integer_constant(name, "Mode", "MODE_MAX", MODE_MAX);
}
