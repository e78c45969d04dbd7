#include "core/crypto/crypto.h"

#include "core/crypto/hash_type_method_arg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

// Keys.

CryptoKey *CryptoKey::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	return nullptr;
}

void CryptoKey::_bind_methods() {
	ClassDB::bind_method("save", &CryptoKey::save, false);
	ClassDB::bind_method("load", &CryptoKey::load, false);
	ClassDB::bind_method("is_public_only", &CryptoKey::is_public_only);
	ClassDB::bind_method("save_to_string", &CryptoKey::save_to_string, false);
	ClassDB::bind_method("load_from_string", &CryptoKey::load_from_string, false);
}

// Certificates.

X509Certificate *X509Certificate::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	return nullptr;
}

void X509Certificate::_bind_methods() {
	ClassDB::bind_method("save", &X509Certificate::save);
	ClassDB::bind_method("load", &X509Certificate::load);
	ClassDB::bind_method("save_to_string", &X509Certificate::save_to_string);
	ClassDB::bind_method("load_from_string", &X509Certificate::load_from_string);
}

// HMAC.

HMACContext *HMACContext::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	FAIL_FUNC_V_MSG(nullptr, "HMACContext is not available when the mbedtls module is disabled.");
}

void HMACContext::_bind_methods() {
	ClassDB::bind_method("start", &HMACContext::start);
	ClassDB::bind_method("update", &HMACContext::update);
	ClassDB::bind_method("finish", &HMACContext::finish);
}

// The crypto object.

Crypto *Crypto::create(bool p_notify_postinitialize) {
	if (_create_func != nullptr) {
		return _create_func(p_notify_postinitialize);
	}
	FAIL_FUNC_V_MSG(nullptr, "Crypto is not available when the mbedtls module is disabled.");
}

void Crypto::load_default_certificates(const String &p_path) {
	if (_load_default_certificates_func != nullptr) {
		_load_default_certificates_func(p_path);
	}
}

PackedByteArray Crypto::hmac_digest(HashingContext::HashType p_hash_type, const PackedByteArray &p_key,
		const PackedByteArray &p_msg) {
	Ref<HMACContext> ctx = Ref<HMACContext>(HMACContext::create(true));
	FAIL_COND_V_MSG(ctx.is_null(), PackedByteArray(), "HMAC is not available without mbedtls module.");
	Error err = ctx->start(p_hash_type, p_key);
	FAIL_COND_V(err != OK, PackedByteArray());
	err = ctx->update(p_msg);
	FAIL_COND_V(err != OK, PackedByteArray());
	return ctx->finish();
}

bool Crypto::constant_time_compare(const PackedByteArray &p_trusted, const PackedByteArray &p_received) {
	const int64_t size = p_trusted.size();
	if (size != p_received.size()) {
		return false;
	}
	const uint8_t *trusted = p_trusted.ptr();
	const uint8_t *received = p_received.ptr();
	// No early exit: the time must not tell where the first difference lies.
	uint8_t difference = 0;
	for (int64_t i = 0; i < size; i++) {
		difference |= trusted[i] ^ received[i];
	}
	return difference == 0;
}

void Crypto::_bind_methods() {
	ClassDB::bind_method("generate_random_bytes", &Crypto::generate_random_bytes);
	ClassDB::bind_method("generate_rsa", &Crypto::generate_rsa);
	ClassDB::bind_method("generate_self_signed_certificate", &Crypto::generate_self_signed_certificate,
			String("CN=myserver,O=myorganisation,C=IT"), String("20140101000000"), String("20340101000000"));
	ClassDB::bind_method("sign", &Crypto::sign);
	ClassDB::bind_method("verify", &Crypto::verify);
	ClassDB::bind_method("encrypt", &Crypto::encrypt);
	ClassDB::bind_method("decrypt", &Crypto::decrypt);
	ClassDB::bind_method("hmac_digest", &Crypto::hmac_digest);
	ClassDB::bind_method("constant_time_compare", &Crypto::constant_time_compare);
}

// Connection options.

Ref<TLSOptions> TLSOptions::client(Ref<X509Certificate> p_trusted_chain, const String &p_common_name_override) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->kind = KIND_CLIENT;
	options->trusted_ca_chain = p_trusted_chain;
	options->common_name = p_common_name_override;
	return options;
}

Ref<TLSOptions> TLSOptions::client_unsafe(Ref<X509Certificate> p_trusted_chain) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->kind = KIND_CLIENT_UNSAFE;
	options->trusted_ca_chain = p_trusted_chain;
	return options;
}

Ref<TLSOptions> TLSOptions::server(Ref<CryptoKey> p_own_key, Ref<X509Certificate> p_own_certificate) {
	Ref<TLSOptions> options;
	options.instantiate();
	options->kind = KIND_SERVER;
	options->own_certificate = p_own_certificate;
	options->private_key = p_own_key;
	return options;
}

namespace {

template <class R, class... P, class... D>
void tls_options_bind_static(const char *p_name, R (*p_function)(P...), const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(TLSOptions::get_class_static(), p_function),
			false, p_name, pointers, int(sizeof...(D)));
}

} // namespace

void TLSOptions::_bind_methods() {
	tls_options_bind_static("client", &TLSOptions::client, Variant(), String());
	tls_options_bind_static("client_unsafe", &TLSOptions::client_unsafe, Variant());
	tls_options_bind_static("server", &TLSOptions::server);

	ClassDB::bind_method("is_server", &TLSOptions::is_server);
	ClassDB::bind_method("is_unsafe_client", &TLSOptions::is_unsafe_client);
	ClassDB::bind_method("get_common_name_override", &TLSOptions::get_common_name_override);
	ClassDB::bind_method("get_trusted_ca_chain", &TLSOptions::get_trusted_ca_chain);
	ClassDB::bind_method("get_private_key", &TLSOptions::get_private_key);
	ClassDB::bind_method("get_own_certificate", &TLSOptions::get_own_certificate);
}
