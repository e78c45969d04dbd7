#pragma once

#include "core/io/image.h"
#include "core/io/image_loader.h"
#include "core/object/class_db.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

// Registers Image (with its script interface) and the image loader classes once for the run; their
// binds are given back when every test has run.
inline void ensure_image_classes_registered() {
	static bool registered = false;
	if (registered) {
		return;
	}
	registered = true;
	ensure_object_model_ready();
	static testing::Environment *const cleanup = testing::AddGlobalTestEnvironment(new BoundMethodCleanup(
			{ "Image", "ImageFormatLoader", "ImageFormatLoaderExtension", "ResourceFormatLoaderImage" }));
	(void)cleanup;
	ClassDB::register_class<Image>();
	register_image_loader_classes();
}
