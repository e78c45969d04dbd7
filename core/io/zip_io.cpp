#include "core/io/zip_io.h"

#include "core/io/file_access.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"

namespace {

Ref<FileAccess> &file_of(voidpf p_stream) {
	return *static_cast<Ref<FileAccess> *>(p_stream);
}

voidpf ZCALLBACK orvel_open(voidpf p_opaque, const void *p_filename, int p_mode) {
	if (p_mode & ZLIB_FILEFUNC_MODE_WRITE) {
		return nullptr;
	}
	String path;
	path.append_utf8(static_cast<const char *>(p_filename));
	Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
	FAIL_COND_V(f.is_null(), nullptr);
	return memnew(Ref<FileAccess>(f));
}

uLong ZCALLBACK zip_io_read(voidpf p_opaque, voidpf p_stream, void *p_buffer, uLong p_size) {
	const uint64_t read = file_of(p_stream)->get_buffer(static_cast<uint8_t *>(p_buffer), uint64_t(p_size));
	return read > p_size ? 0 : uLong(read);
}

uLong ZCALLBACK zip_io_write(voidpf p_opaque, voidpf p_stream, const void *p_buffer, uLong p_size) {
	return 0;
}

ZPOS64_T ZCALLBACK zip_io_tell(voidpf p_opaque, voidpf p_stream) {
	return file_of(p_stream)->get_position();
}

long ZCALLBACK zip_io_seek(voidpf p_opaque, voidpf p_stream, ZPOS64_T p_offset, int p_origin) {
	Ref<FileAccess> &f = file_of(p_stream);
	uint64_t position = p_offset;
	switch (p_origin) {
		case ZLIB_FILEFUNC_SEEK_CUR:
			position += f->get_position();
			break;
		case ZLIB_FILEFUNC_SEEK_END:
			position += f->get_length();
			break;
		default:
			break;
	}
	f->seek(position);
	return 0;
}

int ZCALLBACK zip_io_close(voidpf p_opaque, voidpf p_stream) {
	memdelete(static_cast<Ref<FileAccess> *>(p_stream));
	return 0;
}

int ZCALLBACK zip_io_testerror(voidpf p_opaque, voidpf p_stream) {
	return file_of(p_stream)->get_error() != OK ? 1 : 0;
}

} // namespace

zlib_filefunc64_def zip_io_functions() {
	zlib_filefunc64_def io;
	io.zopen64_file = orvel_open;
	io.zread_file = zip_io_read;
	io.zwrite_file = zip_io_write;
	io.ztell64_file = zip_io_tell;
	io.zseek64_file = zip_io_seek;
	io.zclose_file = zip_io_close;
	io.zerror_file = zip_io_testerror;
	io.opaque = nullptr;
	return io;
}
