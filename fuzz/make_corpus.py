#!/usr/bin/env python3
"""Writes the seed corpus of every text fuzz target from the tests' fixtures.

The string literals of the test sources that exercise a target are its seeds,
laid out the way the target reads its input: leading text fields end with a
backslash and one other character (FuzzedDataProvider's random-length
strings), and the flags the target reads from the end are zero bytes.
Non-ASCII characters become GBK bytes, as in the program.

Usage: make_corpus.py SOURCE_ROOT OUTPUT_DIR
       (writes OUTPUT_DIR/<target>/seed-<n> for every text target)
"""

import hashlib
import os
import re
import sys

FIELD_END = b"\\|"

# Ordinary and raw string literals; prefixed (wide, UTF-16, ...) ones are left out.
LITERAL = re.compile(r'(?<![A-Za-z0-9_])(?:R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)")', re.S)

ESCAPES = {"n": b"\n", "r": b"\r", "t": b"\t", "\\": b"\\", '"': b'"', "'": b"'", "?": b"?",
           "0": b"\0", "a": b"\a", "b": b"\b", "f": b"\f", "v": b"\v"}


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("gb18030")
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif nxt in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out += ESCAPES.get(nxt, nxt.encode("gb18030"))
            i += 2
    return bytes(out)


def literals(root, *files):
    """The literals of the files in order; adjacent literals are joined as C++ joins them."""
    found = []
    for name in files:
        with open(os.path.join(root, name), encoding="utf-8") as f:
            text = f.read()
        # Comments hold no fixtures.
        text = re.sub(r"//[^\n]*", "", text)
        last_end = None
        for match in LITERAL.finditer(text):
            if match.group(2) is not None:
                value = match.group(2).encode("gb18030")
            else:
                value = unescape(match.group(3))
            if last_end is not None and text[last_end:match.start()].strip() == "":
                found[-1] += value
            else:
                found.append(value)
            last_end = match.end()
    return [v for v in found if not v.startswith(b"#include")]


def fields(*parts):
    return FIELD_END.join(parts[:-1]) + FIELD_END + parts[-1]


def write(out_dir, target, seeds):
    folder = os.path.join(out_dir, target)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        name = "seed-" + hashlib.sha1(seed).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(seed)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    root, out = argv[1], argv[2]

    marker_texts = literals(root, "tests/text/TextMarkersTest.cpp",
                            "tests/text/ExtractAllBetweenTest.cpp",
                            "tests/collect/AlbumCollectionTest.cpp")
    markers = [(b"{", b"}"), ("url#引号:#引号".encode("gb18030"), "#引号".encode("gb18030")),
               (b'downurl":"', b'"'), (b'{"end', b"list"), (b"[", b"]"), (b": ", b"\r\n")]
    # Tail: rule, start, max length, include left, include right, budget flag.
    write(out, "text_markers",
          [fields(left, right, b"", b"", text) + bytes(6)
           for i, text in enumerate(marker_texts)
           for left, right in [markers[i % len(markers)]]])

    write(out, "script_unescape",
          literals(root, "tests/text/ScriptUnescapeTest.cpp", "tests/collect/AlbumCollectionTest.cpp"))

    http_texts = literals(root, "tests/http/CookiesTest.cpp", "tests/http/UrlEncodeTest.cpp",
                          "tests/http/HeaderTextTest.cpp")
    write(out, "http_text",
          [fields(http_texts[i - 1] if i else b"", text) for i, text in enumerate(http_texts)])

    regex_texts = literals(root, "tests/text/RegexObjectTest.cpp")
    # Tail: case rule, multi-line, global, quote placeholder.
    write(out, "regex",
          [fields(pattern, b"$1", subject) + bytes(4)
           for pattern, subject in zip(regex_texts, regex_texts[1:])])

    json_texts = literals(root, "tests/text/JsonDocumentTest.cpp",
                          "tests/http/JsonDocumentLoadTest.cpp")
    # Tail: parse as an answer body or as GBK text.
    write(out, "json",
          [fields(b"//data.list[1].url", text) + bytes([flag])
           for text in json_texts for flag in (0, 1)])

    ini_texts = literals(root, "tests/settings/SettingsFileTest.cpp",
                         "tests/settings/EndpointsTest.cpp")
    write(out, "settings_ini",
          [fields(section, key, text)
           for i, text in enumerate(ini_texts)
           for section, key in [(ini_texts[i - 2] if i > 1 else b"s", ini_texts[i - 1] if i else b"k")]])

    marker = b"\xFF\xD8\xFF\xE0\x00\x10\x4A\x46"
    picture = marker + bytes(range(256)) + b"\xFF\xD9"
    write(out, "krs_split", [
        b"head",
        marker + b"A" + marker + b"B",
        b"head" + picture * 3,
        marker[:7] + b"x" + marker + b"A",
        b"\xFF" * 20 + b"\xFF\xD8" + marker + b"x" * 19,
        b"cache" + picture * 5 + marker,
    ])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
