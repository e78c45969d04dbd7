#pragma once

#include "core/io/resource_format_saver.h"
#include "core/io/resource_loader.h"

class Resource;

// Certificate (".crt") and key (".key" full, ".pub" public-only) files as X509Certificate and
// CryptoKey resources. What the files hold is the crypto back-end's matter; without a back-end
// nothing loads. These files carry no UID of their own and get no ".uid" companion.
class ResourceFormatLoaderCrypto : public ResourceFormatLoader {
	OVCLASS(ResourceFormatLoaderCrypto, ResourceFormatLoader);

public:
	// The resource, or null with r_error set: the back-end's load error for a file it cannot read,
	// ERR_FILE_UNRECOGNIZED for another extension, ERR_UNAVAILABLE without a back-end.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, std::atomic<float> *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	String get_resource_type(const String &p_path) const override;
	ResourceUID::ID get_resource_uid(const String &p_path) const override;
	bool supplies_own_uids() const override;
};

// Saves X509Certificate and CryptoKey resources through their own save; a full key saved under a
// ".pub" name writes only its public part.
class ResourceFormatSaverCrypto : public ResourceFormatSaver {
	OVCLASS(ResourceFormatSaverCrypto, ResourceFormatSaver);

public:
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	// True for a certificate or a key; false for null and anything else.
	bool recognize(const Ref<Resource> &p_resource) const override;
	// "crt" for a certificate; "key" then "pub" for a full key; only "pub" for a public-only key.
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;
};
