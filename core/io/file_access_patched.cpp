#include "core/io/file_access_patched.h"

#include "core/io/delta_encoding.h"
#include "core/io/pack_registry.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

namespace {

uint64_t ticks_usec() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_ticks_usec() : 0;
}

// What an empty result is served from: a memory file needs a buffer to count as open.
uint8_t empty_contents[1] = {};

} // namespace

Error FileAccessPatched::open_custom(const Ref<FileAccess> &p_old_file) {
	close();
	if (p_old_file.is_null() || !p_old_file->is_open()) {
		patch_error = ERR_FILE_CANT_OPEN;
		return ERR_FILE_CANT_OPEN;
	}
	old_file = p_old_file;
	return OK;
}

Error FileAccessPatched::_apply_patch() const {
	FAIL_COND_V(!is_open(), FAILED);

	const String path = old_file->get_path();
	const PackRegistry *registry = PackRegistry::get_singleton();
	const List<PackedFileEntry> patches = registry != nullptr ? registry->get_patches(path) : List<PackedFileEntry>();
	Vector<uint8_t> current = old_file->get_buffer(int64_t(old_file->get_length()));

	int64_t index = 0;
	for (const List<PackedFileEntry>::Element *E = patches.front(); E != nullptr; E = E->next(), index++) {
		const PackedFileEntry &delta_patch = E->get();
		FAIL_COND_V(delta_patch.bundle, FAILED);
		const uint64_t t0 = ticks_usec();
		const uint64_t t1 = ticks_usec();

		Error err = OK;
		Ref<FileAccess> patch_file = FileAccess::open(delta_patch.pack, FileAccess::READ, &err);
		FAIL_COND_V(err != OK, err);
		patch_file->seek(delta_patch.offset);
		FAIL_COND_V(patch_file->get_error() != OK, patch_file->get_error());
		// Patches come from downloads: a size that runs past the pack is refused before anything is read.
		const uint64_t pack_length = patch_file->get_length();
		const uint64_t bytes_left = delta_patch.offset < pack_length ? pack_length - delta_patch.offset : 0;
		FAIL_COND_V_MSG(delta_patch.size > bytes_left, ERR_FILE_CORRUPT,
				vformat("Delta patch of \"%s\" runs past the end of \"%s\".", path, delta_patch.pack));
		const Vector<uint8_t> patch_data = patch_file->get_buffer(int64_t(delta_patch.size));
		FAIL_COND_V(patch_data.is_empty(), ERR_FILE_CANT_READ);

		const uint64_t t2 = ticks_usec();
		const uint64_t t3 = ticks_usec();
		Vector<uint8_t> patched;
		err = DeltaEncoding::decode_delta(Span<uint8_t>(current.ptr(), uint64_t(current.size())),
				Span<uint8_t>(patch_data.ptr(), uint64_t(patch_data.size())), patched);
		FAIL_COND_V_MSG(err != OK, err,
				vformat("Failed to apply delta patch (%d of %d) to \"%s\".", index + 1, int64_t(patches.size()), path));
		const uint64_t t4 = ticks_usec();
		current = patched;
		const uint64_t t5 = ticks_usec();

		if (is_verbose_output_enabled()) {
			print_text_line(vformat(String(U"Applied delta patch to \"%s\" from \"%s\" in %d μs (%d μs I/O, %d μs decoding)."),
					path, delta_patch.pack, int64_t(t5 - t0), int64_t(t2 - t1), int64_t(t4 - t3)));
		}
		patch_file.unref();
	}

	patched_data = current;
	patched_file.instantiate();
	if (patched_data.is_empty()) {
		return patched_file->open_custom(empty_contents, 0);
	}
	return patched_file->open_custom(patched_data.ptrw(), uint64_t(patched_data.size()));
}

bool FileAccessPatched::ensure_patched() const {
	if (patch_error != OK) {
		return false;
	}
	if (patched_file.is_null()) {
		patch_error = _apply_patch();
		if (patch_error != OK) {
			patched_file.unref();
			patched_data = Vector<uint8_t>();
			return false;
		}
	}
	return true;
}

bool FileAccessPatched::is_open() const {
	return old_file.is_valid() && old_file->is_open();
}

void FileAccessPatched::seek(uint64_t p_position) {
	if (ensure_patched()) {
		patched_file->seek(p_position);
	}
}

void FileAccessPatched::seek_end(int64_t p_position) {
	if (ensure_patched()) {
		patched_file->seek_end(p_position);
	}
}

uint64_t FileAccessPatched::get_position() const {
	return ensure_patched() ? patched_file->get_position() : 0;
}

uint64_t FileAccessPatched::get_length() const {
	return ensure_patched() ? patched_file->get_length() : 0;
}

bool FileAccessPatched::eof_reached() const {
	return ensure_patched() ? patched_file->eof_reached() : true;
}

uint64_t FileAccessPatched::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	return ensure_patched() ? patched_file->get_buffer(p_dst, p_length) : 0;
}

Error FileAccessPatched::get_error() const {
	if (patch_error != OK) {
		return patch_error;
	}
	return patched_file.is_valid() ? patched_file->get_error() : OK;
}

void FileAccessPatched::flush() {
	if (ensure_patched()) {
		patched_file->flush();
	}
}

bool FileAccessPatched::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	return ensure_patched() ? patched_file->store_buffer(p_src, p_length) : false;
}

void FileAccessPatched::close() {
	old_file.unref();
	patched_file.unref();
	patched_data = Vector<uint8_t>();
	patch_error = OK;
}

bool FileAccessPatched::file_exists(const String &p_name) {
	FAIL_COND_V(old_file.is_null(), false);
	return old_file->file_exists(p_name);
}

FileAccessPatched::~FileAccessPatched() {
	patched_file.unref();
	patched_data = Vector<uint8_t>();
	old_file.unref();
}
