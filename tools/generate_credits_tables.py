#!/usr/bin/env python3
"""Writes core/version_credits_tables.cpp: the author, donor, component copyright and licence tables
and the engine's licence text that the engine's credits queries answer from.

Run by hand when a credit, a linked package or a licence changes; the build never runs it, and the
output is committed. Its sources:
  - AUTHORS.md and DONORS.md: Orvel's own credits, one "## Category" heading per table and one
    "- Name" line per entry;
  - LICENSE.txt: the engine's own licence text;
  - the Debian copyright files (/usr/share/doc/PACKAGE/copyright, machine-readable format) of the
    packages the engine links (the `engine` list of tools/setup.sh), one component each after the
    engine itself. Packaging files (debian/*) and parts under licences outside the licence table
    are left out; of alternatives ("A or B") only those in the table are kept;
  - the licence texts: /usr/share/common-licenses, the stand-alone licence paragraphs of the Debian
    copyright files named in LICENSE_SOURCES, or a text of ours in tools/credits/.

`tools/setup.sh credits` installs every package read here.

  tools/generate_credits_tables.py [--output FILE] [--no-write]
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = "/usr/share/doc"
COMMON_LICENSES = "/usr/share/common-licenses"

AUTHOR_CATEGORIES = ["Lead developers", "Project managers", "Founders", "Developers"]
DONOR_CATEGORIES = ["Patrons", "Platinum sponsors", "Gold sponsors", "Silver sponsors", "Diamond members",
                    "Titanium members", "Platinum members", "Gold members"]

# The licence table, in this order.
LICENSES = ["Apache-2.0", "BSD-2-clause", "BSD-3-clause", "BSL-1.0", "CC0-1.0", "CC-BY-4.0", "Expat", "glslang",
            "FTL", "HarfBuzz", "IJG", "MPL-2.0", "MIT-0", "OFL-1.1", "Unicode", "Unlicense", "WOL", "X11", "Zlib"]

# Where each licence text is read: ("common", NAME), ("doc", PACKAGE, PARAGRAPH NAME), ("docall",
# PACKAGE) for every non-GPL licence paragraph of a package joined, or ("ours", FILE in tools/credits).
LICENSE_SOURCES = {
    "Apache-2.0": ("common", "Apache-2.0"),
    "BSD-2-clause": ("doc", "ccache", "BSD-2-clause"),
    "BSD-3-clause": ("doc", "libzstd-dev", "BSD-3-clause"),
    "BSL-1.0": ("doc", "libpolyclipping-dev", "boost"),
    "CC0-1.0": ("common", "CC0-1.0"),
    "CC-BY-4.0": ("doc", "libuv1", "CC-BY-4.0"),
    "Expat": ("doc", "libzstd-dev", "Expat"),
    "glslang": ("docall", "glslang-dev"),
    "FTL": ("doc", "libfreetype6", "FTL"),
    "HarfBuzz": ("doc", "libharfbuzz0b", "MIT"),
    "IJG": ("doc", "liblcms2-2", "IJG"),
    "MPL-2.0": ("common", "MPL-2.0"),
    "MIT-0": ("ours", "MIT-0.txt"),
    "OFL-1.1": ("doc", "libharfbuzz0b", "OFL-1.1"),
    "Unicode": ("doc", "libharfbuzz0b", "Unicode"),
    "Unlicense": ("doc", "librsvg2-2", "Unlicense"),
    "WOL": ("ours", "WOL.txt"),
    "X11": ("doc", "curl", "X11"),
    "Zlib": ("doc", "zlib1g-dev", "Zlib"),
}

# Licence names of the Debian files that mean one of ours.
LICENSE_ALIASES = {"MIT": "Expat", "zlib": "Zlib", "boost": "BSL-1.0", "BSL": "BSL-1.0", "BSD-3-Clause": "BSD-3-clause",
                   "BSD-2-Clause": "BSD-2-clause"}

# The components after the engine: display name and the Debian package whose copyright file describes it.
COMPONENTS = [
    ("Mbed TLS", "libmbedtls-dev"),
    ("Clipper", "libpolyclipping-dev"),
    ("stb", "libstb-dev"),
    ("zlib", "zlib1g-dev"),
    ("Zstandard", "libzstd-dev"),
    ("Brotli", "libbrotli-dev"),
    ("minizip", "libminizip-dev"),
]

ENGINE_COMPONENT = ("Orvel Engine", [(["*"], ["2026-present, Orvel contributors."], "Expat")])


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def read_list_file(path, categories):
    tables = {c: [] for c in categories}
    current = None
    for line in read(path).splitlines():
        if line.startswith("## "):
            current = line[3:].strip()
            if current not in tables:
                sys.exit("%s: unknown category %r" % (path, current))
        elif line.startswith("- "):
            if current is None:
                sys.exit("%s: entry before the first category" % path)
            tables[current].append(line[2:].strip())
    return [tables[c] for c in categories]


def dep5_paragraphs(path):
    """The paragraphs of a machine-readable copyright file as dicts of field -> list of lines."""
    paragraphs = []
    fields = {}
    name = None
    for line in read(path).splitlines():
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            if name is not None:
                text = line.strip()
                fields[name].append("" if text == "." else text)
        else:
            name, _, value = line.partition(":")
            fields[name] = [value.strip()] if value.strip() else []
    if fields:
        paragraphs.append(fields)
    return paragraphs


def license_paragraph(package, license_name):
    """The text of a stand-alone licence paragraph, else of a files paragraph that carries its text."""
    paragraphs = [p for p in dep5_paragraphs(os.path.join(DOC, package, "copyright"))
                  if p.get("License") and p["License"][0] == license_name and len(p["License"]) > 1]
    paragraphs.sort(key=lambda p: "Files" in p)
    if not paragraphs:
        sys.exit("%s: no licence text %r" % (package, license_name))
    return "\n".join(paragraphs[0]["License"][1:]).strip("\n") + "\n"


def license_text(identifier):
    source = LICENSE_SOURCES[identifier]
    if source[0] == "common":
        return read(os.path.join(COMMON_LICENSES, source[1]))
    if source[0] == "doc":
        return license_paragraph(source[1], source[2])
    if source[0] == "ours":
        return read(os.path.join(ROOT, "tools", "credits", source[1]))
    texts = []
    for p in dep5_paragraphs(os.path.join(DOC, source[1], "copyright")):
        if "License" in p and "Files" not in p and p["License"] and "GPL" not in p["License"][0]:
            texts.append(p["License"][0] + ":\n\n" + "\n".join(p["License"][1:]).strip("\n") + "\n")
    return "\n".join(texts)


def map_license(expression):
    """The expression in the table's identifiers, or None when no alternative is in the table."""
    alternatives = []
    for alternative in expression.split(" or "):
        names = [LICENSE_ALIASES.get(n.strip(), n.strip()) for n in alternative.split(" and ")]
        if all(n in LICENSES for n in names):
            alternatives.append(" and ".join(names))
    return " or ".join(alternatives) if alternatives else None


def component_parts(package):
    parts = []
    for p in dep5_paragraphs(os.path.join(DOC, package, "copyright")):
        if "Files" not in p or not p.get("License"):
            continue
        files = " ".join(p["Files"]).split()
        if all(f.startswith("debian/") for f in files):
            continue
        license_name = map_license(p["License"][0])
        if license_name is None:
            continue
        copyright_lines = [c for c in p.get("Copyright", []) if c]
        parts.append((files, copyright_lines, license_name))
    if not parts:
        sys.exit("%s: no part under a licence of the table" % package)
    return parts


def c_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"' + "".join(out) + '"'


def c_long_string(text, indent="\t"):
    lines = text.split("\n")
    pieces = [line + "\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if not pieces:
        return '""'
    return ("\n" + indent).join(c_string(p) for p in pieces)


def string_array(name, entries):
    body = "".join("\t%s,\n" % c_string(e) for e in entries)
    return "const char *const %s[] = {\n%s\tnullptr,\n};\n" % (name, body)


def generate():
    authors = read_list_file(os.path.join(ROOT, "AUTHORS.md"), AUTHOR_CATEGORIES)
    donors = read_list_file(os.path.join(ROOT, "DONORS.md"), DONOR_CATEGORIES)
    components = [ENGINE_COMPONENT] + [(name, component_parts(package)) for name, package in COMPONENTS]

    out = []
    out.append("// Generated by tools/generate_credits_tables.py from AUTHORS.md, DONORS.md, LICENSE.txt and the\n"
               "// Debian copyright files of the linked packages. Do not edit by hand.\n\n")
    out.append('#include "core/version_credits.h"\n\n')
    out.append("namespace {\n\n")
    for prefix, categories, tables in (("author", AUTHOR_CATEGORIES, authors), ("donor", DONOR_CATEGORIES, donors)):
        for category, entries in zip(categories, tables):
            out.append(string_array("credits_%s_%s" % (prefix, category.lower().replace(" ", "_")), entries) + "\n")
    for ci, (name, parts) in enumerate(components):
        for pi, (files, copyrights, _license) in enumerate(parts):
            out.append("const char *const credits_component_%d_%d_files[] = {\n%s};\n" % (
                ci, pi, "".join("\t%s,\n" % c_string(f) for f in files)))
            out.append("const char *const credits_component_%d_%d_copyright[] = {\n%s};\n" % (
                ci, pi, "".join("\t%s,\n" % c_string(c) for c in copyrights) or "\tnullptr,\n"))
        out.append("const ComponentCopyrightPart credits_component_%d_parts[] = {\n" % ci)
        for pi, (files, copyrights, license_name) in enumerate(parts):
            out.append("\t{ %s, credits_component_%d_%d_files, credits_component_%d_%d_copyright, %d, %d },\n" % (
                c_string(license_name), ci, pi, ci, pi, len(files), len(copyrights)))
        out.append("};\n\n")
    out.append("} // namespace\n\n")

    for prefix, categories in (("AUTHORS", AUTHOR_CATEGORIES), ("DONORS", DONOR_CATEGORIES)):
        lower = prefix[:-1].lower()
        out.append("const char *const *const %s_TABLES[] = {\n%s};\n\n" % (prefix, "".join(
            "\tcredits_%s_%s,\n" % (lower, c.lower().replace(" ", "_")) for c in categories)))
    out.append("const ComponentCopyright COPYRIGHT_INFO[] = {\n")
    for ci, (name, parts) in enumerate(components):
        out.append("\t{ %s, credits_component_%d_parts, %d },\n" % (c_string(name), ci, len(parts)))
    out.append("};\n")
    out.append("const int32_t COPYRIGHT_INFO_COUNT = %d;\n\n" % len(components))
    out.append("const char *const LICENSE_NAMES[] = {\n%s};\n\n" % "".join("\t%s,\n" % c_string(n) for n in LICENSES))
    out.append("const char *const LICENSE_BODIES[] = {\n")
    for identifier in LICENSES:
        out.append("\t// %s\n\t%s,\n" % (identifier, c_long_string(license_text(identifier), "\t")))
    out.append("};\n")
    out.append("const int32_t LICENSE_COUNT = %d;\n\n" % len(LICENSES))
    out.append("const char *const ENGINE_LICENSE_TEXT =\n\t%s;\n" % c_long_string(read(os.path.join(ROOT, "LICENSE.txt"))))
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--output", default=os.path.join(ROOT, "core", "version_credits_tables.cpp"))
    parser.add_argument("--no-write", action="store_true", help="only check that every source is found")
    args = parser.parse_args()
    text = generate()
    if not args.no_write:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
