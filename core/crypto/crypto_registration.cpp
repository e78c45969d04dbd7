#include "core/crypto/crypto_registration.h"

#include "core/crypto/aes_context.h"
#include "core/crypto/crypto.h"
#include "core/crypto/crypto_resource_format.h"
#include "core/crypto/hashing_context.h"
#include "core/io/dtls_server.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/stream_peer_tls.h"
#include "core/object/class_db.h"

void register_crypto_classes() {
	ClassDB::register_custom_instance_class<CryptoKey>();
	ClassDB::register_custom_instance_class<X509Certificate>();
	ClassDB::register_custom_instance_class<HMACContext>();
	ClassDB::register_custom_instance_class<Crypto>();
	ClassDB::register_custom_instance_class<StreamPeerTLS>();
	ClassDB::register_custom_instance_class<PacketPeerDTLS>();
	ClassDB::register_custom_instance_class<DTLSServer>();
	ClassDB::register_class<HashingContext>();
	ClassDB::register_class<AESContext>();
	ClassDB::register_abstract_class<TLSOptions>();
}

// Kept for shut-down, which removes what start-up added.
static Ref<ResourceFormatLoaderCrypto> &crypto_registration_loader() {
	static Ref<ResourceFormatLoaderCrypto> loader;
	return loader;
}

static Ref<ResourceFormatSaverCrypto> &crypto_registration_saver() {
	static Ref<ResourceFormatSaverCrypto> saver;
	return saver;
}

void register_crypto_resource_formats() {
	Ref<ResourceFormatLoaderCrypto> &loader = crypto_registration_loader();
	loader.instantiate();
	ResourceLoader::add_resource_format_loader(loader);
	Ref<ResourceFormatSaverCrypto> &saver = crypto_registration_saver();
	saver.instantiate();
	ResourceSaver::add_resource_format_saver(saver);
}

void unregister_crypto_resource_formats() {
	Ref<ResourceFormatLoaderCrypto> &loader = crypto_registration_loader();
	if (loader.is_valid()) {
		ResourceLoader::remove_resource_format_loader(loader);
		loader.unref();
	}
	Ref<ResourceFormatSaverCrypto> &saver = crypto_registration_saver();
	if (saver.is_valid()) {
		ResourceSaver::remove_resource_format_saver(saver);
		saver.unref();
	}
}
