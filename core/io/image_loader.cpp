#include "core/io/image_loader.h"

#include "core/io/image_resource_format.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/mutex.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

namespace {

// The loaders in lookup order. Scripts may add or remove loaders while a threaded load walks them,
// so walks go over a copy taken under the lock.
struct ImageLoaderRegistry {
	Mutex mutex;
	LocalVector<Ref<ImageFormatLoader>> loaders;
};

ImageLoaderRegistry &image_loader_registry() {
	static ImageLoaderRegistry *registry = new ImageLoaderRegistry();
	return *registry;
}

LocalVector<Ref<ImageFormatLoader>> image_loader_snapshot() {
	ImageLoaderRegistry &registry = image_loader_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	return registry.loaders;
}

} // namespace

void ImageFormatLoader::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "LoaderFlags", "FLAG_NONE", FLAG_NONE, true);
	ClassDB::bind_integer_constant(name, "LoaderFlags", "FLAG_FORCE_LINEAR", FLAG_FORCE_LINEAR, true);
	ClassDB::bind_integer_constant(name, "LoaderFlags", "FLAG_CONVERT_COLORS", FLAG_CONVERT_COLORS, true);
}

bool ImageFormatLoader::recognize(const String &p_extension) const {
	List<String> extensions;
	get_recognized_extensions(&extensions);
	for (const List<String>::Element *e = extensions.front(); e != nullptr; e = e->next()) {
		if (e->get().nocasecmp_to(p_extension) == 0) {
			return true;
		}
	}
	return false;
}

void ImageFormatLoaderExtension::_bind_methods() {
	const StringName name = get_class_static();
	MethodInfo extensions = OVVirtualSignature<PackedStringArray()>::describe("_get_recognized_extensions");
	extensions.flags |= METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(name, extensions);
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<Error(Ref<Image>, Ref<FileAccess>, BitField<ImageFormatLoader::LoaderFlags>,
					float)>::describe("_load_image"));
	ClassDB::bind_method("add_format_loader", &ImageFormatLoaderExtension::add_format_loader);
	ClassDB::bind_method("remove_format_loader", &ImageFormatLoaderExtension::remove_format_loader);
}

Error ImageFormatLoaderExtension::load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess,
		BitField<LoaderFlags> p_flags, float p_scale) {
	Error err = ERR_UNAVAILABLE;
	if (!_ov_call__load_image(err, p_image, p_fileaccess, p_flags, p_scale)) {
		return ERR_UNAVAILABLE;
	}
	return err;
}

void ImageFormatLoaderExtension::get_recognized_extensions(List<String> *p_extensions) const {
	PackedStringArray extensions;
	if (!_ov_call__get_recognized_extensions(extensions)) {
		return;
	}
	for (int64_t i = 0; i < extensions.size(); i++) {
		p_extensions->push_back(extensions[i]);
	}
}

void ImageFormatLoaderExtension::add_format_loader() {
	ImageLoader::add_image_format_loader(Ref<ImageFormatLoader>(this));
}

void ImageFormatLoaderExtension::remove_format_loader() {
	ImageLoader::remove_image_format_loader(Ref<ImageFormatLoader>(this));
}

Error ImageLoader::load_image(const String &p_path, Ref<Image> p_image, const Ref<FileAccess> &p_custom,
		BitField<ImageFormatLoader::LoaderFlags> p_flags, float p_scale) {
	FAIL_COND_V_MSG(p_image.is_null(), ERR_INVALID_PARAMETER, "Can't load an image: invalid Image object.");

	const String path = ResourceUID::ensure_path(p_path);
	Ref<FileAccess> f = p_custom;
	if (f.is_null()) {
		Error err = OK;
		f = FileAccess::open(path, FileAccess::READ, &err);
		FAIL_COND_V_MSG(f.is_null(), err, vformat("Error opening file '%s'.", path));
	}

	const String extension = path.get_extension();
	for (const Ref<ImageFormatLoader> &loader : image_loader_snapshot()) {
		if (!loader->recognize(extension)) {
			continue;
		}
		const Error err = loader->load_image(p_image, f, p_flags, p_scale);
		if (err == OK) {
			return OK;
		}
		REPORT_ERROR(vformat("Error loading image: '%s'.", path));
		if (err != ERR_FILE_UNRECOGNIZED) {
			return err;
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

void ImageLoader::get_recognized_extensions(List<String> *p_extensions) {
	for (const Ref<ImageFormatLoader> &loader : image_loader_snapshot()) {
		loader->get_recognized_extensions(p_extensions);
	}
}

Ref<ImageFormatLoader> ImageLoader::recognize(const String &p_extension) {
	for (const Ref<ImageFormatLoader> &loader : image_loader_snapshot()) {
		if (loader->recognize(p_extension)) {
			return loader;
		}
	}
	return Ref<ImageFormatLoader>();
}

void ImageLoader::add_image_format_loader(const Ref<ImageFormatLoader> &p_loader) {
	ImageLoaderRegistry &registry = image_loader_registry();
	MutexGuard<Mutex> guard(registry.mutex);
	registry.loaders.push_back(p_loader);
}

void ImageLoader::remove_image_format_loader(const Ref<ImageFormatLoader> &p_loader) {
	ImageLoaderRegistry &registry = image_loader_registry();
	// Released outside the lock, so that a loader freed here runs its destructor unlocked.
	Ref<ImageFormatLoader> removed;
	MutexGuard<Mutex> guard(registry.mutex);
	for (uint32_t i = 0; i < registry.loaders.size(); i++) {
		if (registry.loaders[i] == p_loader) {
			removed = registry.loaders[i];
			registry.loaders.remove_at(i);
			return;
		}
	}
}

void ImageLoader::cleanup() {
	ImageLoaderRegistry &registry = image_loader_registry();
	LocalVector<Ref<ImageFormatLoader>> released;
	{
		MutexGuard<Mutex> guard(registry.mutex);
		released = std::move(registry.loaders);
		registry.loaders.clear();
	}
}

void register_image_loader_classes() {
	ClassDB::register_abstract_class<ImageFormatLoader>();
	ClassDB::register_class<ImageFormatLoaderExtension>();
	ClassDB::register_class<ResourceFormatLoaderImage>();
}
