#include "core/io/zip_archive.h"

#include "core/io/file_access.h"
#include "core/io/file_access_zip.h"
#include "core/io/pack_registry.h"
#include "core/io/zip_io.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <unzip.h>

namespace {

struct MemberRecord {
	String path; // "res://" and the member's name.
	unz64_file_pos pos = {};
};

// A member must not land outside "res://": no absolute names, no escape upwards.
bool is_safe_member_path(const String &p_path) {
	const String rel = PackRegistry::normalise_path(p_path);
	return !rel.is_absolute_path() && rel != ".." && !rel.begins_with("../");
}

// The current member's name, read into a buffer sized from the name's length.
bool read_member_name(unzFile p_zip, String &r_name) {
	unz_file_info64 info;
	if (unzGetCurrentFileInfo64(p_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
		return false;
	}
	LocalVector<char> name;
	name.resize(uint32_t(info.size_filename) + 1);
	if (unzGetCurrentFileInfo64(p_zip, &info, name.ptr(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK) {
		return false;
	}
	name[uint32_t(info.size_filename)] = 0;
	r_name = String();
	r_name.append_utf8(name.ptr(), int64_t(info.size_filename));
	return true;
}

} // namespace

ZipArchive *ZipArchive::get_singleton() {
	if (singleton == nullptr) {
		memnew(ZipArchive);
	}
	return singleton;
}

ZipArchive::ZipArchive() {
	singleton = this;
}

ZipArchive::~ZipArchive() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

bool ZipArchive::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	FAIL_COND_V_MSG(p_offset != 0, false,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	const String extension = p_path.get_extension();
	if (extension.nocasecmp_to("zip") != 0 && extension.nocasecmp_to("pcz") != 0) {
		return false;
	}
	zlib_filefunc64_def io = zip_io_functions();
	unzFile zfile = unzOpen2_64(p_path.to_utf8_bytes().get_data(), &io);
	FAIL_NULL_V(zfile, false);

	unz_global_info64 global;
	int err = unzGetGlobalInfo64(zfile, &global);
	if (err != UNZ_OK) {
		unzClose(zfile);
	}
	FAIL_COND_V(err != (0), false);

	// The whole central directory is read before anything is registered.
	LocalVector<MemberRecord> members;
	for (uint64_t i = 0; i < global.number_entry; i++) {
		if (i > 0 && unzGoToNextFile(zfile) != UNZ_OK) {
			break;
		}
		MemberRecord record;
		String name;
		err = read_member_name(zfile, name) ? UNZ_OK : UNZ_BADZIPFILE;
		CONTINUE_COND(err != (0));
		err = unzGetFilePos64(zfile, &record.pos);
		CONTINUE_COND(err != (0));
		record.path = "res://" + name;
		if (!is_safe_member_path(record.path)) {
			unzClose(zfile);
			FAIL_FUNC_V_MSG(false, vformat("Archive \"%s\" holds a file outside the project: \"%s\".", p_path, name));
		}
		members.push_back(record);
	}
	unzClose(zfile);

	PackRegistry *registry = PackRegistry::get_singleton();
	if (registry == nullptr) {
		return false;
	}
	const int32_t archive = int32_t(archives.size());
	archives.push_back(p_path);
	static const uint8_t NO_DIGEST[16] = {};
	for (const MemberRecord &member : members) {
		const String key = PackRegistry::normalise_path(member.path);
		// The same rule as the registry's: a later archive wins only when it replaces files.
		if (p_replace_files || !entries.has(key)) {
			entries[key] = { archive, uint64_t(member.pos.pos_in_zip_directory), uint64_t(member.pos.num_of_file) };
		}
		registry->register_file(p_path, member.path, 1, 0, NO_DIGEST, this, p_replace_files);
	}
	return true;
}

Ref<FileAccess> ZipArchive::get_file(const String &p_path, const PackedFileEntry &p_entry) {
	Ref<FileAccessZip> file = memnew(FileAccessZip(p_path));
	return file;
}

bool ZipArchive::file_exists(const String &p_path) const {
	return entries.has(PackRegistry::normalise_lookup_path(p_path));
}

void *ZipArchive::get_file_handle(const String &p_file) const {
	FAIL_COND_V_MSG(!file_exists(p_file), nullptr, vformat("File '%s' doesn't exist.", p_file));
	const ZipEntryRef *ref = entries.getptr(PackRegistry::normalise_lookup_path(p_file));
	FAIL_INDEX_V(ref->archive, int32_t(archives.size()), nullptr);

	const String &archive = archives[uint32_t(ref->archive)];
	zlib_filefunc64_def io = zip_io_functions();
	unzFile pkg = unzOpen2_64(archive.to_utf8_bytes().get_data(), &io);
	FAIL_NULL_V_MSG(pkg, nullptr, vformat("Cannot open file '%s'.", archive));

	const unz64_file_pos pos = { ZPOS64_T(ref->pos_in_zip_directory), ZPOS64_T(ref->num_of_file) };
	if (unzGoToFilePos64(pkg, &pos) != UNZ_OK || unzOpenCurrentFile(pkg) != UNZ_OK) {
		unzClose(pkg);
		FAIL_FUNC_V(nullptr);
	}
	return pkg;
}

void ZipArchive::close_handle(void *p_file) {
	FAIL_NULL_MSG(p_file, "Cannot close a file if none is open.");
	unzCloseCurrentFile(p_file);
	unzClose(p_file);
}
