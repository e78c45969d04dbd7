#!/usr/bin/env python3
"""Writes small valid inputs for the fuzz targets that read outside input into fuzz/seeds/<target>/.

Each target starts from these instead of from nothing. The binary values follow the engine's value
encoding (little-endian type word, then the payload padded to four bytes); compressed streams and
archives come from Python's own zlib, gzip and zipfile, which write the same standard formats the
engine reads. Some targets take a leading byte that picks a mode; their seeds carry one for each.

Run from anywhere: tools/make_fuzz_seeds.py [output folder]. The output is deterministic.
"""

import base64
import gzip
import io
import os
import struct
import sys
import zipfile
import zlib

NIL, BOOL, INT, FLOAT, STRING, VECTOR2 = 0, 1, 2, 3, 4, 5
COLOR, DICTIONARY, ARRAY, PACKED_BYTE_ARRAY = 20, 27, 28, 29
FLAG_64 = 1 << 16


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def encode(value):
    """The engine's binary form of a small value."""
    if value is None:
        return struct.pack("<I", NIL)
    if isinstance(value, bool):
        return struct.pack("<II", BOOL, int(value))
    if isinstance(value, int):
        if -(1 << 31) <= value < (1 << 31):
            return struct.pack("<Ii", INT, value)
        return struct.pack("<Iq", INT | FLAG_64, value)
    if isinstance(value, float):
        if struct.unpack("<f", struct.pack("<f", value))[0] == value:
            return struct.pack("<If", FLOAT, value)
        return struct.pack("<Id", FLOAT | FLAG_64, value)
    if isinstance(value, str):
        text = value.encode("utf-8")
        return struct.pack("<II", STRING, len(text)) + pad4(text)
    if isinstance(value, bytes):
        return struct.pack("<II", PACKED_BYTE_ARRAY, len(value)) + pad4(value)
    if isinstance(value, list):
        return struct.pack("<II", ARRAY, len(value)) + b"".join(encode(v) for v in value)
    if isinstance(value, dict):
        body = b"".join(encode(k) + encode(v) for k, v in value.items())
        return struct.pack("<II", DICTIONARY, len(value)) + body
    if isinstance(value, tuple) and len(value) == 2:
        return struct.pack("<Iff", VECTOR2, *value)
    if isinstance(value, tuple) and len(value) == 4:
        return struct.pack("<Iffff", COLOR, *value)
    raise TypeError(value)


VALUES = [None, True, 42, -7, 1 << 40, 0.5, 0.1, "héllo", b"\x00\x01\xff", [1, "two", 3.0],
          {"key": [True, None], 7: (1.5, -2.0)}, (0.25, 0.5), (1.0, 0.5, 0.0, 1.0)]

VALUE_TEXTS = ["null", "true", "42", "-0x1F", "1.5e-3", "inf", "nan", '"text\\n\\u00e9"', '&"name"',
               '^"node/path"', "Vector2(1, 2)", "Vector3i(1, 2, 3)", "Color(1, 0.5, 0, 1)",
               "Rect2(0, 0, 4, 4)", "Transform2D(1, 0, 0, 1, 0, 0)", "PackedByteArray(1, 2, 3)",
               "PackedStringArray(\"a\", \"b\")", '[1, "two", [3.0]]', '{"a": 1, 2: [null]}',
               "Array[int]([1, 2])", 'Dictionary[String, int]({"a": 1})', "RID()", "Object(RefCounted)"]

JSON_TEXTS = ['{"a": [1, 2.5, -3e2, true, false, null], "b": {"c": "d\\u00e9\\n"}}', "[]", '"x"',
              "-0.0", '{"type": "Vector2", "args": [1, 2]}']

XML_TEXTS = ['<?xml version="1.0"?>\n<root a="1" b=\'two\'><!-- note --><child/>text &amp; more'
             '<![CDATA[raw <data>]]></root>\n', '<a><b c="&lt;"></b></a>']

NUMBER_TEXTS = ["0", "-12", "3.25", "1e10", "-1.5E-7", "0x7fffffffffffffff", "0b1011", "1_000",
                "9223372036854775808", ".5", "inf", "-nan", "1.7976931348623157e308", "4.9e-324"]

EXPRESSIONS = ["1 + 2 * 3", "a * b - 4", "Vector2(1, 2).length()", "[1, 2, 3].size()",
               '{"k": 1}["k"]', "abs(-3) + max(1, 2)", "\"x\" + str(1)", "not true or 1 < 2"]

COLOR_TEXTS = ["#ff8000", "#f80", "ff8000cc", "red", "DARK_SLATE_GRAY", "Color(0.5, 0.5, 0.5)"]

IP_TEXTS = ["127.0.0.1", "::1", "fe80::1ff:fe23:4567:890a", "::ffff:192.0.2.1", "*", "10.0.0.256"]

DEBUGGER_RECORDS = [[0], [6, "res://a.ov", 3, "inner", "res://main.ov", 9, "main"], [4, "a", 1, "f", "extra"],
                    ["a + b", 3, 2, 42, ""], [1, 2, 3, 4, "f.cpp", "f", 12, "Failed.", "", True, 3, "a", "g", 7],
                    [1, 2, 3, 4, "f.cpp", "f", 12, "Failed.", "", False, -3], [True, 65, False, 4194320]]

REMOTE_DEBUGGER_SESSIONS = [
    [["breakpoint", 1, ["res://a.ov", 3, True]], ["set_skip_breakpoints", 1, [False]], ["profiler:none", 1, [True]]],
    [["break", 1, []], ["get_stack_dump", 1, []], ["get_stack_frame_vars", 1, [0]], ["evaluate", 1, ["a", 0]],
     ["mystery", 1, []], ["continue", 1, []]],
    [["next", 1, []], ["x", 7, []], 5, ["reload_all_scripts", 1, []]],
]


def remote_debugger_frames(messages):
    body = b""
    for message in messages:
        payload = encode(message)
        body += struct.pack("<I", len(payload)) + payload
    return body


CONSOLE_SESSIONS = ["bt\nfr 2\nlv\nset variable_prefix=\\t\ngv\np a + b\nc\n",
                    "br res://a.ov:12\nbr\ndelete res://a.ov:12\ndelete\nfin\nn\ns\n",
                    "help\nset\nset foo=1\nbreak a\n\nq\n"]

PAYLOAD = b"The quick brown fox jumps over the lazy dog. " * 4


def zip_archive():
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        archive.writestr(zipfile.ZipInfo("project.cfg", (2020, 1, 1, 0, 0, 0)), b"[app]\nname=1\n",
                         zipfile.ZIP_DEFLATED)
        archive.writestr(zipfile.ZipInfo("data/a.bin", (2020, 1, 1, 0, 0, 0)), PAYLOAD, zipfile.ZIP_STORED)
    return data.getvalue()


def gzip_bytes(data):
    return gzip.compress(data, mtime=0)


def format_seed(arguments, text):
    """String formatting input: the argument count, each argument's kind byte and payload, then the
    format as UTF-32 units."""
    return bytes([len(arguments)]) + b"".join(arguments) + text.encode("utf-32-le")


FORMAT_INT = b"\x00" + struct.pack(">i", 42 << 1)
FORMAT_FLOAT = b"\x01" + struct.pack(">f", 1.5)
FORMAT_TEXT = b"\x02" + b"ab\x02"
FORMAT_VECTOR2 = b"\x03" + b"\x04\x08"
FORMAT_BOOL = b"\x05\x01"

FORMAT_SEEDS = [([FORMAT_INT, FORMAT_FLOAT, FORMAT_TEXT], "%d %.2f %s"),
                ([FORMAT_INT, FORMAT_INT], "%+05d|%-4x|%%"), ([FORMAT_VECTOR2], "%v"),
                ([FORMAT_FLOAT], "%*.*f"), ([FORMAT_BOOL, FORMAT_INT], "%s %c %o %X")]


def pack_seed(steps, header_size):
    """A pack directory of two files for the target that puts a sound header in front (first byte
    with bit 7 set): the count, then per file its path, offset, size, digest and flags, then the data."""
    files = [(b"a.txt", b"first file\n"), (b"dir/b.bin", PAYLOAD[:40])]
    directory_size = 4 + sum(4 + len(path) + 8 + 8 + 16 + 4 for path, _ in files)
    offset = header_size + directory_size
    directory = struct.pack("<I", len(files))
    for path, data in files:
        directory += struct.pack("<I", len(path)) + path + struct.pack("<QQ", offset, len(data))
        directory += b"\0" * 16 + struct.pack("<I", 0)
        offset += len(data)
    return bytes([steps]) + directory + b"".join(data for _, data in files)


def remote_reply_seed():
    """A file server's reply: the file count, each file's path and modification time (zero removes it),
    then the body of each file kept, its size first."""
    reply = struct.pack("<I", 2)
    for path, time in ((b"a.txt", 5), (b"dir/b.bin", 0)):
        reply += struct.pack("<I", len(path)) + path + struct.pack("<Q", time)
    body = b"file body\n"
    return b"\x00" + reply + struct.pack("<Q", len(body)) + body


REMAP_TEXTS = [
    '[remap]\n\npath="res://.assets/fuzz.png.res"\n',
    '[remap]\nimporter="texture"\ntype="Texture2D"\npath="res://.assets/fuzz.res"\n',
    'path="uid://bn"\n',
    '[other]\npath=[1, {"a": Vector2(1, 2)}]\n',
]

CONFIG_TEXTS = [
    'volume=0.5\n\n[player]\n\nname="Ann"\n',
    '; comment\n"a b"=1 "x=y"=[1, 2]\n[a\\]b]\nk={"d": Vector2(1, 2)}\nk=null\n[]\nv=Color(1, 0, 0, 1)\n',
    '[broken\nkey=Vector3(1,\n',
]

IMPORT_REMAP_TEXTS = [
    '[remap]\n\nimporter="texture"\ntype="Texture2D"\nuid="uid://bn"\npath.s3tc="res://.orvel/imported/a.s3tc.res"\n'
    'path.etc2="res://.orvel/imported/a.etc2.res"\nmetadata={"imported_formats": ["s3tc_bptc"]}\n\n'
    '[deps]\n\nsource_file="res://a.png"\n',
    'path="res://a.res"\ngroup_file="res://g"\nvalid=false\n',
    '[remap]\ntype="Resource"\nimporter="none"\n[params]\nx=1\n',
]


# Project settings with input actions, as a project file holds them.
INPUT_SETTINGS_TEXTS = [
    '{"input/jump": {"deadzone": 0.5, "events": [Object(InputEventKey,"keycode":32,"pressed":true), '
    'Object(InputEventJoypadButton,"button_index":0,"device":-1)]}}',
    '{"input/move/left": {"events": [Object(InputEventJoypadMotion,"axis":0,"axis_value":-1.0,"device":-1), '
    'Object(InputEventMouseButton,"button_index":1), null, 5]}, "input/odd": {"events": "no", "deadzone": "x"}}',
    '{"input/a": {"deadzone": 0.2}, "input/b": [1, 2], "input/c": {"events": [Object(InputEventAction,'
    '"action":&"a","event_index":99,"strength":nan)]}}',
]


def project_binary_seed():
    """A project.binary: the magic, the entry count, then names and values after their lengths."""
    entries = [("_custom_features", "pc"), ("application/config/name", "Seed"),
               ("input/jump", {"deadzone": 0.5, "events": []}), ("display/window/size/viewport_width", 640)]
    body = b""
    for name, value in entries:
        raw_name = name.encode("utf-8")
        raw_value = encode(value)
        body += struct.pack("<I", len(raw_name)) + raw_name + struct.pack("<I", len(raw_value)) + raw_value
    return b"ECFG" + struct.pack("<I", len(entries)) + body


PROJECT_TEXTS = [
    "; Engine configuration file.\n\nconfig_version=5\n\n[application]\n\nconfig/name=\"Seed\"\n"
    "config/features=PackedStringArray(\"4.5\")\n\n[autoload]\n\nHud=\"*res://hud.tscn\"\n",
    "config_version=3\n[input]\njump=[1, 2]\n[a\\]b]\n\"quoted key\"={\"x\": Vector2(1, 2)}\n",
    "config_version=4\n[application]\nboot_splash/fullsize=true\n",
]


def compressed_file_seed(mode, block_size, data):
    """A block-compressed file after its magic: mode, block size, plain size, the size of each
    compressed block, the blocks, then the magic again; as the engine's writer lays it out."""
    compress = zlib.compress if mode == 1 else gzip_bytes
    count = len(data) // block_size + 1
    blocks = [compress(data[i * block_size:(i + 1) * block_size]) for i in range(count)]
    header = struct.pack("<III", mode, block_size, len(data))
    table = b"".join(struct.pack("<I", len(block)) for block in blocks)
    return header + table + b"".join(blocks) + b"RSCC"


# XPM pictures as the target reads them: one string of the picture per line, without the quotes.
XPM_PICTURES = [
    ["4 2 2 1", "a c #FF0000", "b c #00FF0080", "abab", "baba"],
    ["3 3 3 2", "   c #FF00FF", ".. c #000000", "xx c #FFFFFF", "  ..xx", "xx  ..", "....  "],
]


def image_dictionary_seed(width, height, format_index, pixel_size):
    """Every key present with its expected value: the width, height and format bytes as the target
    reads them back, no mipmaps, then the pixel bytes at their exact size."""
    size = width * height * pixel_size
    pixels = bytes((i * 37) & 0xFF for i in range(size))
    return (bytes([0x1F, width + 2, height + 2, format_index + 1, 0]) + struct.pack("<H", size) + pixels
            + b"\x01" + b"\x02" * 5)


def pe_seed(section_names):
    """An executable in the PE layout: DOS header, signature, file header, a 240-byte optional header
    and one 40-byte section header per name, each with a raw-data offset."""
    data = bytearray(0x80)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 0x80)
    data += b"PE\0\0" + struct.pack("<HHIIIHH", 0x8664, len(section_names), 0, 0, 0, 240, 0x22)
    data += bytes(240)
    for i, name in enumerate(section_names):
        data += name.ljust(8, b"\0")[:8] + struct.pack("<IIIIIIHHI", 0, 0, 0x200, 0x400 + 0x200 * i, 0, 0, 0, 0, 0)
    return bytes(data)


HTTP_REPLIES = [
    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
    "HTTP/1.1 200 OK\nContent-Type: text/plain\n\n",
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5\r\npedia\r\n0\r\nX-Trailer: 1\r\n\r\n",
    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end",
    "HTTP/1.1 404 Not Found\r\n\r\n",
    "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n",
]


def seeds():
    """Target name to list of (file name, bytes)."""
    encoded = [encode(v) for v in VALUES]
    room = bytes([len(PAYLOAD) // 257 + 1])
    return {
        "fuzz_bytes_to_var": [(f"value_{i}", e) for i, e in enumerate(encoded)],
        "fuzz_debugger_marshalls": [(f"record_{i}", encode(r)) for i, r in enumerate(DEBUGGER_RECORDS)],
        # Even first byte: a plain break; odd: an error break.
        # First byte: the read sizes (0 reads whole), then framed messages as the tool sends them.
        "fuzz_remote_debugger_stream": [(f"session_{i}", bytes([i * 3]) + remote_debugger_frames(m))
                                        for i, m in enumerate(REMOTE_DEBUGGER_SESSIONS)],
        "fuzz_local_debugger_console": [(f"session_{i}", t.encode()) for i, t in enumerate(CONSOLE_SESSIONS)],
        "fuzz_decode_variant": [(f"value_{i}", b"\0" + e) for i, e in enumerate(encoded)],
        "fuzz_str_to_var": [(f"text_{i}", t.encode()) for i, t in enumerate(VALUE_TEXTS)],
        "fuzz_json_parse": [(f"json_{i}", t.encode()) for i, t in enumerate(JSON_TEXTS)],
        "fuzz_json_to_native": [(f"json_{i}", t.encode()) for i, t in enumerate(JSON_TEXTS)],
        "fuzz_xml_parser": [(f"xml_{i}", t.encode()) for i, t in enumerate(XML_TEXTS)],
        "fuzz_number_text": [(f"number_{i}", t.encode()) for i, t in enumerate(NUMBER_TEXTS)],
        "fuzz_expression": [(f"expression_{i}", t.encode()) for i, t in enumerate(EXPRESSIONS)],
        "fuzz_color_text": [(f"color_{i}", t.encode()) for i, t in enumerate(COLOR_TEXTS)],
        "fuzz_ip_address_text": [(f"ip_{i}", t.encode()) for i, t in enumerate(IP_TEXTS)],
        # Mode byte (1 deflate, 3 gzip), room byte, then the stream.
        "fuzz_decompress": [("deflate", b"\x01" + room + zlib.compress(PAYLOAD, 9)),
                            ("gzip", b"\x03" + room + gzip_bytes(PAYLOAD))],
        # Odd first byte: a zlib stream; even: a gzip stream.
        # First byte: the reads and seeks after the open; then the file after its magic.
        "fuzz_compressed_reader": [("deflate_two_blocks", b"\x5a" + compressed_file_seed(1, 128, PAYLOAD)),
                                   ("gzip_one_block", b"\xa5" + compressed_file_seed(3, 4096, PAYLOAD)),
                                   ("empty", b"\x00" + compressed_file_seed(1, 4096, b""))],
        # Mode byte (2: deflate), room as 16 bits, then the stream.
        "fuzz_bytes_decompress": [("deflate", b"\x02" + struct.pack("<H", len(PAYLOAD) + 1) + zlib.compress(PAYLOAD)),
                                  ("gzip", b"\x04" + struct.pack("<H", len(PAYLOAD) + 1) + gzip_bytes(PAYLOAD))],
        "fuzz_image_xpm": [(f"picture_{i}", "\n".join(p).encode()) for i, p in enumerate(XPM_PICTURES)],
        # Formats 0 (L8) and 5 (RGBA8).
        "fuzz_image_dictionary": [("l8", image_dictionary_seed(3, 2, 0, 1)),
                                  ("rgba8", image_dictionary_seed(4, 4, 5, 4))],
        "fuzz_gzip_decompress": [("gzip", b"\x00" + gzip_bytes(PAYLOAD)),
                                 ("deflate", b"\x01" + zlib.compress(PAYLOAD, 9))],
        "fuzz_string_format": [(f"format_{i}", format_seed(a, t)) for i, (a, t) in enumerate(FORMAT_SEEDS)],
        # Even first byte: the input is encrypted with the test key and read back.
        "fuzz_encrypted_reader": [("plain_0", b"\x00" + PAYLOAD), ("plain_1", b"\x06" + PAYLOAD[:13])],
        # First byte 2: the rest is the new file whose encoded delta is then damaged.
        "fuzz_decode_delta": [("new_bytes", b"\x02" + PAYLOAD), ("short", b"\x02abc")],
        # 0x84 gives a version 2 header of 96 bytes, 0x88 and 0x89 headers of versions 3 and 4 of 104 bytes.
        "fuzz_pack_pck": [("version_2", pack_seed(0x84, 96)), ("version_3", pack_seed(0x88, 104)),
                          ("version_4", pack_seed(0x89, 104))],
        # Even first byte: a server reply; odd: the cache list on disk.
        "fuzz_remote_filesystem_reply": [("reply", remote_reply_seed()),
                                         ("cache_list", b"\x01" + b"1\na.txt::5::7\ndir/b.bin::9::11\n")],
        "fuzz_input_map_load": [(f"settings_{i}", t.encode()) for i, t in enumerate(INPUT_SETTINGS_TEXTS)],
        "fuzz_resource_remap": [(f"remap_{i}", t.encode()) for i, t in enumerate(REMAP_TEXTS)],
        # Even first byte: configuration text; odd: the same text encrypted, bit 1 damaging it.
        "fuzz_config_file_parse": [(f"text_{i}", b"\x00" + t.encode()) for i, t in enumerate(CONFIG_TEXTS)]
        + [("encrypted", b"\x01" + CONFIG_TEXTS[1].encode()), ("damaged", b"\x03" + CONFIG_TEXTS[0].encode())],
        "fuzz_import_remap": [(f"remap_{i}", t.encode()) for i, t in enumerate(IMPORT_REMAP_TEXTS)],
        "fuzz_project_binary": [("project", project_binary_seed())],
        "fuzz_project_text": [(f"project_{i}", t.encode()) for i, t in enumerate(PROJECT_TEXTS)],
        # First byte: bit 0 mounts replacing files, the rest picks how members are read back.
        "fuzz_pack_zip": [("archive_0", b"\x00" + zip_archive()), ("archive_1", b"\x07" + zip_archive())],
        "fuzz_pe_pack_offset": [("with_pck", pe_seed([b".text", b".data", b"pck"])),
                                ("without_pck", pe_seed([b".text", b"pckx"]))],
        # First byte: bit 0 blocking reads, bit 1 a HEAD request, bit 2 the smallest body pieces.
        "fuzz_http_response": [(f"reply_{i}_{mode}", bytes([mode]) + t.encode())
                               for i, t in enumerate(HTTP_REPLIES) for mode in (0, 5)],
        "fuzz_b64_decode": [("padded_1", b"Zm9vYg=="), ("padded_2", b"Zm9vYmE="), ("whole", b"Zm9vYmFy"),
                            ("payload", base64.b64encode(PAYLOAD))],
        # "OVIM", the carried format's length and name, then the target's raw data: width, height, pixels.
        "fuzz_image_resource_file": [("png", b"OVIM" + struct.pack("<I", 3) + b"PNG" + b"\x02\x02\x01\x02\x03\x04"),
                                     ("raw", b"OVIM" + struct.pack("<I", 3) + b"raw" + b"\x01\x01\x07")],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "seeds")
    for target, files in seeds().items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files:
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
