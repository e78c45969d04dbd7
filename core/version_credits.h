#pragma once

#include <cstdint>

// The build's credits as constant tables, written by tools/generate_credits_tables.py into
// core/version_credits_tables.cpp. Texts are UTF-8 bytes, except where the engine reads a licence
// text byte per character.

// One group of a component's files under one licence expression ("Expat", "Apache-2.0 or Expat").
struct ComponentCopyrightPart {
	const char *license;
	const char *const *files;
	const char *const *copyright_statements;
	int32_t file_count;
	int32_t copyright_count;
};

// A component of the build, the engine itself first; every component has at least one part.
struct ComponentCopyright {
	const char *name;
	const ComponentCopyrightPart *parts;
	int32_t part_count;
};

// Lead developers, project managers, founders, developers: null-terminated lists.
extern const char *const *const AUTHORS_TABLES[];
// Patrons, platinum, gold and silver sponsors, diamond, titanium, platinum and gold members.
extern const char *const *const DONORS_TABLES[];

extern const ComponentCopyright COPYRIGHT_INFO[];
extern const int32_t COPYRIGHT_INFO_COUNT;

// Parallel lists: licence identifiers and their full texts.
extern const char *const LICENSE_NAMES[];
extern const char *const LICENSE_BODIES[];
extern const int32_t LICENSE_COUNT;

extern const char *const ENGINE_LICENSE_TEXT;
