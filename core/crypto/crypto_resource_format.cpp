#include "core/crypto/crypto_resource_format.h"

#include "core/crypto/crypto.h"
#include "core/io/resource.h"

namespace {

void crypto_format_set_error(Error *r_error, Error p_error) {
	if (r_error != nullptr) {
		*r_error = p_error;
	}
}

// The object once it has read the file; null, with the reason in r_error, otherwise.
template <class T, class... A>
Ref<Resource> crypto_format_loaded(T *p_object, Error *r_error, const A &...p_load_arguments) {
	if (p_object == nullptr) {
		crypto_format_set_error(r_error, ERR_UNAVAILABLE);
		return Ref<Resource>();
	}
	const Ref<T> object(p_object);
	const Error err = object->load(p_load_arguments...);
	// A file the object could not read is a failed load, not an empty certificate or key.
	crypto_format_set_error(r_error, err);
	return err == OK ? Ref<Resource>(object) : Ref<Resource>();
}

} // namespace

Ref<Resource> ResourceFormatLoaderCrypto::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	const String extension = p_path.get_extension().to_lower();
	if (extension == "crt") {
		return crypto_format_loaded(X509Certificate::create(), r_error, p_path);
	}
	if (extension == "key" || extension == "pub") {
		return crypto_format_loaded(CryptoKey::create(), r_error, p_path, extension == "pub");
	}
	crypto_format_set_error(r_error, ERR_FILE_UNRECOGNIZED);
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
