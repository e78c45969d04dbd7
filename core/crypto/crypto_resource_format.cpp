#include "core/crypto/crypto_resource_format.h"

#include "core/crypto/crypto.h"
#include "core/io/resource.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

static void crypto_resource_format_set_error(Error *r_error, Error p_error) {
	if (r_error != nullptr) {
		*r_error = p_error;
	}
}

// A resource whose own load failed is not handed out as if it held something.
template <class T>
static Ref<Resource> crypto_resource_format_result(T *p_object, Error p_load_error, Error *r_error) {
	Ref<T> resource(p_object);
	if (p_load_error != OK) {
		crypto_resource_format_set_error(r_error, p_load_error);
		return Ref<Resource>();
	}
	crypto_resource_format_set_error(r_error, OK);
	return resource;
}

Ref<Resource> ResourceFormatLoaderCrypto::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, std::atomic<float> *r_progress, CacheMode p_cache_mode) {
	const String extension = p_path.get_extension().to_lower();
	if (extension == "crt") {
		X509Certificate *cert = X509Certificate::create(true);
		if (cert == nullptr) {
			crypto_resource_format_set_error(r_error, ERR_UNAVAILABLE);
			return Ref<Resource>();
		}
		const Error err = cert->load(p_path);
		return crypto_resource_format_result(cert, err, r_error);
	}
	if (extension == "key" || extension == "pub") {
		CryptoKey *key = CryptoKey::create(true);
		if (key == nullptr) {
			crypto_resource_format_set_error(r_error, ERR_UNAVAILABLE);
			return Ref<Resource>();
		}
		const Error err = key->load(p_path, extension == "pub");
		return crypto_resource_format_result(key, err, r_error);
	}
	crypto_resource_format_set_error(r_error, ERR_FILE_UNRECOGNIZED);
	return Ref<Resource>();
}

void ResourceFormatLoaderCrypto::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("crt");
	p_extensions->push_back("key");
	p_extensions->push_back("pub");
}

bool ResourceFormatLoaderCrypto::handles_type(const String &p_type) const {
	return p_type == "X509Certificate" || p_type == "CryptoKey";
}

String ResourceFormatLoaderCrypto::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	if (extension == "crt") {
		return "X509Certificate";
	}
	if (extension == "key" || extension == "pub") {
		return "CryptoKey";
	}
	return String();
}

ResourceUID::ID ResourceFormatLoaderCrypto::get_resource_uid(const String &p_path) const {
	return ResourceUID::INVALID_ID;
}

bool ResourceFormatLoaderCrypto::supplies_own_uids() const {
	return true;
}

// The saver.

Error ResourceFormatSaverCrypto::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	Error err;
	const Ref<X509Certificate> cert = p_resource;
	const Ref<CryptoKey> key = p_resource;
	if (cert.is_valid()) {
		err = cert->save(p_path);
	} else if (key.is_valid()) {
		err = key->save(p_path, p_path.get_extension().to_lower() == "pub");
	} else {
		FAIL_FUNC_V(ERR_INVALID_PARAMETER);
	}
	FAIL_COND_V_MSG(err != OK, err, vformat("Cannot save Crypto resource to file '%s'.", p_path));
	return OK;
}

bool ResourceFormatSaverCrypto::recognize(const Ref<Resource> &p_resource) const {
	return Object::cast_to<X509Certificate>(p_resource.ptr()) != nullptr ||
			Object::cast_to<CryptoKey>(p_resource.ptr()) != nullptr;
}

void ResourceFormatSaverCrypto::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	const X509Certificate *cert = Object::cast_to<X509Certificate>(p_resource.ptr());
	const CryptoKey *key = Object::cast_to<CryptoKey>(p_resource.ptr());
	if (cert != nullptr) {
		p_extensions->push_back("crt");
	}
	if (key != nullptr) {
		if (!key->is_public_only()) {
			p_extensions->push_back("key");
		}
		p_extensions->push_back("pub");
	}
}
