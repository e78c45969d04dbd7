#pragma once

#include "core/io/file_access.h"
#include "core/io/image.h"
#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/bit_field.h"
#include "core/variant/variant.h"

// Image files are decoded by format loaders, each knowing some file extensions; `ImageLoader`
// keeps them in one ordered, process-wide list and picks, for a path, the loaders that recognise
// its extension, in the order they were added. Drivers and modules add their loaders at start-up;
// scripts and extension libraries add theirs through `ImageFormatLoaderExtension`.

// A decoder of one or more image file formats.
class ImageFormatLoader : public RefCounted {
	OVCLASS(ImageFormatLoader, RefCounted);

protected:
	static void _bind_methods();

public:
	// Hints passed through to the decoders unchanged; their meaning belongs to each loader.
	enum LoaderFlags : int64_t {
		FLAG_NONE = 0,
		FLAG_FORCE_LINEAR = 1,
		FLAG_CONVERT_COLORS = 2,
	};

	// Decodes the file, read from where the caller left it, into the image.
	virtual Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) = 0;
	// Appends the extensions, without the dot, that this loader decodes.
	virtual void get_recognized_extensions(List<String> *p_extensions) const = 0;
	// Whether one of the extensions equals `p_extension`, ignoring case.
	bool recognize(const String &p_extension) const;
};

OV_BIND_ENUM(ImageFormatLoader::LoaderFlags)

// A loader supplied by a script or an extension library through two overridable methods.
class ImageFormatLoaderExtension : public ImageFormatLoader {
	OVCLASS(ImageFormatLoaderExtension, ImageFormatLoader);

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_recognized_extensions, PackedStringArray())
	OVVIRTUAL(_load_image, Error(Ref<Image>, Ref<FileAccess>, BitField<ImageFormatLoader::LoaderFlags>, float))

public:
	// ERR_UNAVAILABLE when nothing implements `_load_image`.
	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;

	// Adds this loader to the end of the registry's list, or removes its first entry.
	void add_format_loader();
	void remove_format_loader();
};

// The registry of image format loaders.
class ImageLoader {
public:
	// Decodes the file at `p_path` (or `p_custom`, read from where it stands, when given) into the
	// image with the first recognising loader that succeeds. Only a loader answering
	// ERR_FILE_UNRECOGNIZED passes the file on; each failure is reported.
	static Error load_image(const String &p_path, Ref<Image> p_image,
			const Ref<FileAccess> &p_custom = Ref<FileAccess>(),
			BitField<ImageFormatLoader::LoaderFlags> p_flags = ImageFormatLoader::FLAG_NONE, float p_scale = 1.0f);
	// Every registered loader's extensions, in list order.
	static void get_recognized_extensions(List<String> *p_extensions);
	// The first loader that recognises the extension, or null.
	static Ref<ImageFormatLoader> recognize(const String &p_extension);
	// Appends a loader; the same loader may be added twice.
	static void add_image_format_loader(const Ref<ImageFormatLoader> &p_loader);
	// Removes the first entry holding this loader, if any.
	static void remove_image_format_loader(const Ref<ImageFormatLoader> &p_loader);
	// Empties the list, releasing its references. Called once at shut-down.
	static void cleanup();
};

// Registers ImageFormatLoader, ImageFormatLoaderExtension and the image resource loader with the class
// database.
void register_image_loader_classes();
