#pragma once

#include "core/io/resource_loader.h"

// Reads ".image" resource files: the magic "OVIM", a length-prefixed text naming the carried image
// format (an extension such as "png"), then the image data in that format, decoded by the first
// image loader that recognises the text. The engine never writes these files.
class ResourceFormatLoaderImage : public ResourceFormatLoader {
	OVCLASS(ResourceFormatLoaderImage, ResourceFormatLoader);

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, std::atomic<float> *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	String get_resource_type(const String &p_path) const override;
};
