#include "core/io/resource_uid.h"

ResourceUID::ResourceUID() {
	if (singleton == nullptr) {
		singleton = this;
	}
}

ResourceUID::~ResourceUID() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

ResourceUID::ID ResourceUID::text_to_id(const String &p_text) const {
	if (!p_text.begins_with("uid://") || p_text == "uid://<invalid>") {
		return INVALID_ID;
	}
	uint64_t id = 0;
	for (int64_t i = 6; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		uint64_t digit;
		if (c >= U'a' && c <= U'z') {
			digit = c - U'a';
		} else if (c >= U'0' && c <= U'9') {
			digit = c - U'0' + 25;
		} else {
			return INVALID_ID;
		}
		// Base 34; longer texts wrap.
		id = id * 34 + digit;
	}
	return ID(id & 0x7FFFFFFFFFFFFFFFull);
}

String ResourceUID::get_id_path(ID p_id) const {
	const String *path = paths.getptr(p_id);
	return path != nullptr ? *path : String();
}
