#pragma once

#include "core/crypto/hashing_context.h"
#include "core/io/resource.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// The crypto interface that scripts and engine code see. Keys, certificates, HMAC and the Crypto
// object itself are abstract: the crypto back-end installs a creation hook in each class when its
// module initialises and clears it when it ends. Until then the classes exist and are bound, but
// `create` gives null.

// One asymmetric key, full (the private key, from which the public key follows) or public-only.
class CryptoKey : public Resource {
	OVCLASS(CryptoKey, Resource);

public:
	typedef CryptoKey *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.

protected:
	static void _bind_methods();

public:
	// A new key from the back-end; null, without a report, when none is installed.
	static CryptoKey *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }

	virtual Error load(const String &p_path, bool p_public_only = false) = 0;
	virtual Error save(const String &p_path, bool p_public_only = false) = 0;
	virtual String save_to_string(bool p_public_only = false) = 0;
	virtual Error load_from_string(const String &p_string_key, bool p_public_only = false) = 0;
	virtual bool is_public_only() const = 0;
};

// One certificate or a chain of them.
class X509Certificate : public Resource {
	OVCLASS(X509Certificate, Resource);

public:
	typedef X509Certificate *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.

protected:
	static void _bind_methods();

public:
	// A new certificate from the back-end; null, without a report, when none is installed.
	static X509Certificate *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }

	virtual Error load(const String &p_path) = 0;
	// For engine code only: not bound.
	virtual Error load_from_memory(const uint8_t *p_buffer, int p_len) = 0;
	virtual Error save(const String &p_path) = 0;
	virtual String save_to_string() = 0;
	virtual Error load_from_string(const String &p_string_cert) = 0;
};

// One HMAC computation at a time: start, any number of updates, finish.
class HMACContext : public RefCounted {
	OVCLASS(HMACContext, RefCounted);

public:
	typedef HMACContext *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.

protected:
	static void _bind_methods();

public:
	// A new context from the back-end; null with a report when none is installed.
	static HMACContext *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }

	virtual Error start(HashingContext::HashType p_hash_type, const PackedByteArray &p_key) = 0;
	virtual Error update(const PackedByteArray &p_data) = 0;
	virtual PackedByteArray finish() = 0;
};

// Random bytes, keys, self-signed certificates, signatures and public-key encryption from the
// back-end, and two helpers of its own: a one-shot HMAC and a constant-time comparison.
class Crypto : public RefCounted {
	OVCLASS(Crypto, RefCounted);

public:
	typedef Crypto *(*CreateFunc)(bool p_notify_postinitialize);
	static inline CreateFunc _create_func = nullptr; // Set only by the back-end.
	static inline void (*_load_default_certificates_func)(const String &p_path) = nullptr;

protected:
	static void _bind_methods();

public:
	// A new crypto object from the back-end; null with a report when none is installed.
	static Crypto *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }
	// Hands a certificate bundle's path (empty: the system's) to the back-end; nothing without one.
	static void load_default_certificates(const String &p_path);

	virtual PackedByteArray generate_random_bytes(int p_bytes) = 0;
	virtual Ref<CryptoKey> generate_rsa(int p_bits) = 0;
	virtual Ref<X509Certificate> generate_self_signed_certificate(Ref<CryptoKey> p_key,
			const String &p_issuer_name, const String &p_not_before, const String &p_not_after) = 0;
	virtual PackedByteArray sign(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash,
			Ref<CryptoKey> p_key) = 0;
	virtual bool verify(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash,
			const PackedByteArray &p_signature, Ref<CryptoKey> p_key) = 0;
	virtual PackedByteArray encrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_plaintext) = 0;
	virtual PackedByteArray decrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_ciphertext) = 0;

	// The HMAC of the message through a new HMACContext; empty with a report when that fails.
	PackedByteArray hmac_digest(HashingContext::HashType p_hash_type, const PackedByteArray &p_key,
			const PackedByteArray &p_msg);
	// Equal sizes and bytes, in a time that depends only on the size.
	bool constant_time_compare(const PackedByteArray &p_trusted, const PackedByteArray &p_received);
};

// How a TLS or DTLS connection authenticates: a verified client (against the trusted chain, or the
// back-end's default certificates when there is none, with the host name checked), an unsafe client
// (no host name check; the chain verified only when given) or a server. Made only by its factories
// and never changed afterwards, so it may be shared between threads.
class TLSOptions : public RefCounted {
	OVCLASS(TLSOptions, RefCounted);

	enum Kind : int32_t {
		KIND_CLIENT,
		KIND_CLIENT_UNSAFE,
		KIND_SERVER,
	};

	Kind kind = KIND_CLIENT;
	String common_name;
	Ref<X509Certificate> trusted_ca_chain;
	Ref<X509Certificate> own_certificate;
	Ref<CryptoKey> private_key;

protected:
	static void _bind_methods();

public:
	static Ref<TLSOptions> client(Ref<X509Certificate> p_trusted_chain = Ref<X509Certificate>(),
			const String &p_common_name_override = String());
	static Ref<TLSOptions> client_unsafe(Ref<X509Certificate> p_trusted_chain = Ref<X509Certificate>());
	static Ref<TLSOptions> server(Ref<CryptoKey> p_own_key, Ref<X509Certificate> p_own_certificate);

	bool is_server() const { return kind == KIND_SERVER; }
	bool is_unsafe_client() const { return kind == KIND_CLIENT_UNSAFE; }
	String get_common_name_override() const { return common_name; }
	Ref<X509Certificate> get_trusted_ca_chain() const { return trusted_ca_chain; }
	Ref<X509Certificate> get_own_certificate() const { return own_certificate; }
	Ref<CryptoKey> get_private_key() const { return private_key; }
};
