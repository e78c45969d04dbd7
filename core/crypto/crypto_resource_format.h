#pragma once

#include "core/io/resource_loader.h"

// Reads certificate and key files as resources: ".crt" as an X509Certificate, ".key" as a
// CryptoKey and ".pub" as a CryptoKey holding only the public part. The class is chosen by the
// extension; parsing belongs to the certificate and key objects.
class ResourceFormatLoaderCrypto : public ResourceFormatLoader {
	OVCLASS(ResourceFormatLoaderCrypto, ResourceFormatLoader);

public:
	// Null when the extension is not one of the three, when no crypto implementation is installed
	// (ERR_UNAVAILABLE) or when the object cannot read the file (its load error).
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	String get_resource_type(const String &p_path) const override;
};
