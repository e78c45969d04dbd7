#pragma once

#include "core/crypto/crypto.h"
#include "core/crypto/crypto_registration.h"
#include "core/io/dtls_server.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/packet_peer_udp.h"
#include "core/io/stream_peer_tls.h"
#include "core/os/memory.h"

#include "tests/core/io/stream_peer_test_support.h"

#include <string>
#include <vector>

// A crypto back-end of small fakes, installed for the lifetime of a CryptoTestBackend the way the
// real back-end's module installs its hooks: objects record what they were asked, and the test
// chooses the errors they answer.

// What the fakes answer and what they saw, shared by every fake object.
struct CryptoTestBackendState {
	Error load_error = OK;
	Error save_error = OK;
	Error hmac_start_error = OK;
	Error hmac_update_error = OK;
	std::vector<bool> create_flags; // The post-initialise flag of each create, in order.
	std::vector<std::string> default_certificate_paths;
	int hmac_contexts_alive = 0;

	static CryptoTestBackendState &get() {
		static CryptoTestBackendState state;
		return state;
	}
};

class FakeCryptoKey : public CryptoKey {
	OVCLASS(FakeCryptoKey, CryptoKey);

public:
	String loaded_path;
	String saved_path;
	bool public_only = false;
	bool saved_public_only = false;

	Error load(const String &p_path, bool p_public_only) override {
		loaded_path = p_path;
		public_only = p_public_only;
		return CryptoTestBackendState::get().load_error;
	}
	Error save(const String &p_path, bool p_public_only) override {
		saved_path = p_path;
		saved_public_only = p_public_only;
		return CryptoTestBackendState::get().save_error;
	}
	String save_to_string(bool p_public_only) override { return p_public_only ? "PUBLIC" : "PRIVATE"; }
	Error load_from_string(const String &p_string_key, bool p_public_only) override {
		public_only = p_public_only;
		return OK;
	}
	bool is_public_only() const override { return public_only; }
};

class FakeX509Certificate : public X509Certificate {
	OVCLASS(FakeX509Certificate, X509Certificate);

public:
	String loaded_path;
	String saved_path;

	Error load(const String &p_path) override {
		loaded_path = p_path;
		return CryptoTestBackendState::get().load_error;
	}
	Error load_from_memory(const uint8_t *p_buffer, int p_len) override { return OK; }
	Error save(const String &p_path) override {
		saved_path = p_path;
		return CryptoTestBackendState::get().save_error;
	}
	String save_to_string() override { return "CERTIFICATE"; }
	Error load_from_string(const String &p_string_cert) override { return OK; }
};

// Its "digest" is the hash type's number, the key and then every update, so a test sees what was
// passed where.
class FakeHMACContext : public HMACContext {
	OVCLASS(FakeHMACContext, HMACContext);

	PackedByteArray digest;

public:
	FakeHMACContext() { CryptoTestBackendState::get().hmac_contexts_alive++; }
	~FakeHMACContext() override { CryptoTestBackendState::get().hmac_contexts_alive--; }

	Error start(HashingContext::HashType p_hash_type, const PackedByteArray &p_key) override {
		digest.push_back(uint8_t(p_hash_type));
		digest.append_array(p_key);
		return CryptoTestBackendState::get().hmac_start_error;
	}
	Error update(const PackedByteArray &p_data) override {
		digest.append_array(p_data);
		return CryptoTestBackendState::get().hmac_update_error;
	}
	PackedByteArray finish() override { return digest; }
};

class FakeCrypto : public Crypto {
	OVCLASS(FakeCrypto, Crypto);

public:
	PackedByteArray generate_random_bytes(int p_bytes) override { return PackedByteArray(); }
	Ref<CryptoKey> generate_rsa(int p_bits) override { return Ref<CryptoKey>(); }
	Ref<X509Certificate> generate_self_signed_certificate(Ref<CryptoKey> p_key, const String &p_issuer_name,
			const String &p_not_before, const String &p_not_after) override {
		return Ref<X509Certificate>();
	}
	PackedByteArray sign(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash,
			Ref<CryptoKey> p_key) override {
		return PackedByteArray();
	}
	bool verify(HashingContext::HashType p_hash_type, const PackedByteArray &p_hash,
			const PackedByteArray &p_signature, Ref<CryptoKey> p_key) override {
		return false;
	}
	PackedByteArray encrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_plaintext) override {
		return PackedByteArray();
	}
	PackedByteArray decrypt(Ref<CryptoKey> p_key, const PackedByteArray &p_ciphertext) override {
		return PackedByteArray();
	}
};

class FakeStreamPeerTLS : public StreamPeerTLS {
	OVCLASS(FakeStreamPeerTLS, StreamPeerTLS);

public:
	int connect_calls = 0;
	Ref<StreamPeer> base;
	String common_name;
	Ref<TLSOptions> options;

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override { return ERR_UNAVAILABLE; }
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override {
		return ERR_UNAVAILABLE;
	}
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override { return ERR_UNAVAILABLE; }
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override {
		return ERR_UNAVAILABLE;
	}
	int32_t get_available_bytes() const override { return 0; }

	void poll() override {}
	Error accept_stream(Ref<StreamPeer> p_base, Ref<TLSOptions> p_options) override {
		base = p_base;
		options = p_options;
		return OK;
	}
	Error connect_to_stream(Ref<StreamPeer> p_base, const String &p_common_name, Ref<TLSOptions> p_options) override {
		connect_calls++;
		base = p_base;
		common_name = p_common_name;
		options = p_options;
		return OK;
	}
	Status get_status() const override { return STATUS_DISCONNECTED; }
	Ref<StreamPeer> get_stream() const override { return base; }
	void disconnect_from_stream() override {}
};

class FakePacketPeerDTLS : public PacketPeerDTLS {
	OVCLASS(FakePacketPeerDTLS, PacketPeerDTLS);

public:
	int connect_calls = 0;
	String hostname;
	Ref<TLSOptions> options;

	int32_t get_available_packet_count() const override { return 0; }
	Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) override { return ERR_UNAVAILABLE; }
	Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) override { return ERR_UNAVAILABLE; }
	int32_t get_max_packet_size() const override { return 0; }

	void poll() override {}
	Error connect_to_peer(Ref<PacketPeerUDP> p_base, const String &p_hostname, Ref<TLSOptions> p_options) override {
		connect_calls++;
		hostname = p_hostname;
		options = p_options;
		return OK;
	}
	void disconnect_from_peer() override {}
	Status get_status() const override { return STATUS_DISCONNECTED; }
};

class FakeDTLSServer : public DTLSServer {
	OVCLASS(FakeDTLSServer, DTLSServer);

public:
	Error setup(Ref<TLSOptions> p_options) override { return OK; }
	void stop() override {}
	Ref<PacketPeerDTLS> take_connection(Ref<PacketPeerUDP> p_peer) override { return Ref<PacketPeerDTLS>(); }
};

// Creates a fake as a back-end does: post-initialised only when asked.
template <class T, class B>
B *crypto_test_backend_create(bool p_notify_postinitialize) {
	CryptoTestBackendState::get().create_flags.push_back(p_notify_postinitialize);
	if (p_notify_postinitialize) {
		return memnew(T);
	}
	return new (MemnewTag{}) T;
}

inline void crypto_test_backend_load_default_certificates(const String &p_path) {
	CryptoTestBackendState::get().default_certificate_paths.push_back(p_path.to_utf8_bytes().get_data());
}

// What start-up registers before the crypto classes are used: the object model, the peer classes
// (the TLS and DTLS peers' bases) and the crypto classes themselves.
inline void ensure_crypto_classes() {
	static bool registered = false;
	if (!registered) {
		registered = true;
		ensure_network_classes();
		register_crypto_classes();
		FakeCryptoKey::initialize_class();
		FakeX509Certificate::initialize_class();
		FakeHMACContext::initialize_class();
		FakeCrypto::initialize_class();
		FakeStreamPeerTLS::initialize_class();
		FakePacketPeerDTLS::initialize_class();
		FakeDTLSServer::initialize_class();
	}
}

// Installs the fakes in every hook for its lifetime, then clears them as the module's end does.
class CryptoTestBackend {
public:
	CryptoTestBackend() {
		ensure_crypto_classes();
		CryptoTestBackendState::get() = CryptoTestBackendState();
		CryptoKey::_create_func = &crypto_test_backend_create<FakeCryptoKey, CryptoKey>;
		X509Certificate::_create_func = &crypto_test_backend_create<FakeX509Certificate, X509Certificate>;
		HMACContext::_create_func = &crypto_test_backend_create<FakeHMACContext, HMACContext>;
		Crypto::_create_func = &crypto_test_backend_create<FakeCrypto, Crypto>;
		Crypto::_load_default_certificates_func = &crypto_test_backend_load_default_certificates;
		StreamPeerTLS::_create_func = &crypto_test_backend_create<FakeStreamPeerTLS, StreamPeerTLS>;
		PacketPeerDTLS::_create_func = &crypto_test_backend_create<FakePacketPeerDTLS, PacketPeerDTLS>;
		PacketPeerDTLS::backend_available = true;
		DTLSServer::_create_func = &crypto_test_backend_create<FakeDTLSServer, DTLSServer>;
		DTLSServer::backend_available = true;
	}
	~CryptoTestBackend() {
		CryptoKey::_create_func = nullptr;
		X509Certificate::_create_func = nullptr;
		HMACContext::_create_func = nullptr;
		Crypto::_create_func = nullptr;
		Crypto::_load_default_certificates_func = nullptr;
		StreamPeerTLS::_create_func = nullptr;
		PacketPeerDTLS::_create_func = nullptr;
		PacketPeerDTLS::backend_available = false;
		DTLSServer::_create_func = nullptr;
		DTLSServer::backend_available = false;
	}
	CryptoTestBackend(const CryptoTestBackend &) = delete;
	CryptoTestBackend &operator=(const CryptoTestBackend &) = delete;

	CryptoTestBackendState &state() { return CryptoTestBackendState::get(); }
};
