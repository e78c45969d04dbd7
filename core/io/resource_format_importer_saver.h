#pragma once

#include "core/io/resource_format_saver.h"

// The saver that records a new resource UID in a source's import remap file. It saves no resource:
// of the saver operations it only answers set_uid.
class ResourceFormatImporterSaver : public ResourceFormatSaver {
	OVCLASS(ResourceFormatImporterSaver, ResourceFormatSaver);

public:
	// Rewrites the remap file with "uid" set in its "remap" section; the load or save error otherwise.
	Error set_uid(const String &p_path, int64_t p_uid) override;
};
