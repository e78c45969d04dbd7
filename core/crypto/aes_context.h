#pragma once

#include "core/crypto/crypto_core.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// AES in ECB or CBC mode for scripts, over data in whole 16-byte blocks: start with a mode, a 16- or
// 32-byte key and (in CBC) a 16-byte IV, update with each chunk, finish. In CBC the chaining state
// carries from one update to the next and get_iv_state shows it. No padding is ever added.
class AESContext : public RefCounted {
	OVCLASS(AESContext, RefCounted);

public:
	enum Mode {
		MODE_ECB_ENCRYPT,
		MODE_ECB_DECRYPT,
		MODE_CBC_ENCRYPT,
		MODE_CBC_DECRYPT,
		MODE_MAX, // Also: not started.
	};

private:
	Mode mode = MODE_MAX;
	CryptoCore::AesCipher ctx;
	PackedByteArray iv; // The CBC chaining state; empty or stale in the other modes.

protected:
	static void _bind_methods();

public:
	// Checks in order: not started yet, a valid mode, a 16- or 32-byte key, a 16-byte IV in CBC. A
	// refused start leaves the context as it was.
	Error start(Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_iv = PackedByteArray());
	// The processed bytes, as many as given; empty with a report when not started or not whole blocks.
	PackedByteArray update(const PackedByteArray &p_src);
	// In CBC: the IV before any update, afterwards the last ciphertext block.
	PackedByteArray get_iv_state();
	// Back to not started; the key schedule stays until the next start replaces it.
	void finish();
};
