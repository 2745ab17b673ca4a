#!/usr/bin/env python3
"""Copies C++ sources with their narrow literals written in GBK.

The program's narrow string and character literals are GBK byte strings (GCC
compiles them with -fexec-charset=GB18030). Clang only knows UTF-8 there, so
the fuzzing build compiles copies in which every non-ASCII character of a
narrow literal is spelled as octal escapes of its GB18030 bytes: the literals
then hold the same bytes as in the program. Octal escapes take at most three
digits, so a following digit is never read into them. Raw strings with
non-ASCII characters become ordinary literals, one per source line, so that
line numbers stay. Wide, UTF-8 and UTF-16/32 literals, comments and
everything else are copied unchanged.

Usage: gbk_literals.py SOURCE_ROOT OUTPUT_ROOT FILE...  (FILE relative to SOURCE_ROOT)
"""

import os
import sys

NARROW_PREFIXES = {"", "R"}
LITERAL_PREFIXES = {"", "u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"}


def escape_char(ch):
    if ord(ch) < 0x80:
        return ch
    return "".join("\\%03o" % b for b in ch.encode("gb18030"))


def escape_plain(body):
    """Escapes non-ASCII characters of the body of an ordinary literal."""
    return "".join(escape_char(c) for c in body)


def raw_to_plain(body):
    """An ordinary literal per line of a raw string's body."""
    pieces = []
    for i, line in enumerate(body.split("\n")):
        out = []
        for c in line:
            if c == "\\":
                out.append("\\\\")
            elif c == '"':
                out.append('\\"')
            elif c == "?":
                out.append("\\?")
            elif c == "\t":
                out.append("\\t")
            elif c == "\r":
                out.append("\\r")
            else:
                out.append(escape_char(c))
        last = i == len(body.split("\n")) - 1
        pieces.append('"' + "".join(out) + ("" if last else "\\n") + '"')
    return "\n".join(pieces)


def convert(text):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        # Comments.
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j])
            i = j
            continue
        # Numbers, with their digit separators.
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] in "_.'" or
                             (text[j] in "+-" and text[j - 1] in "eEpP")):
                j += 1
            out.append(text[i:j])
            i = j
            continue
        # Identifiers, which may be the prefix of a literal.
        prefix = ""
        if c.isalpha() or c == "_":
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if j < n and text[j] in "\"'" and word in LITERAL_PREFIXES:
                prefix = word
                i = j
                c = text[i]
            else:
                out.append(word)
                i = j
                continue
        if c == '"' and prefix.endswith("R"):
            open_paren = text.index("(", i)
            delimiter = text[i + 1:open_paren]
            close = text.index(")" + delimiter + '"', open_paren)
            body = text[open_paren + 1:close]
            end = close + len(delimiter) + 2
            if prefix == "R" and any(ord(ch) >= 0x80 for ch in body):
                out.append(raw_to_plain(body))
            else:
                out.append(prefix + text[i:end])
            i = end
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n":
                    raise ValueError("line break inside a literal at offset %d" % i)
                j += 1
            body = text[i + 1:j]
            if prefix in NARROW_PREFIXES:
                body = escape_plain(body)
            out.append(prefix + c + body + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    source_root, output_root = argv[1], argv[2]
    for relative in argv[3:]:
        with open(os.path.join(source_root, relative), encoding="utf-8") as f:
            text = f.read()
        try:
            converted = convert(text)
        except ValueError as error:
            sys.stderr.write("%s: %s\n" % (relative, error))
            return 1
        target = os.path.join(output_root, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # Unchanged outputs keep their time stamp, so nothing rebuilds needlessly.
        try:
            with open(target, encoding="utf-8") as f:
                if f.read() == converted:
                    continue
        except FileNotFoundError:
            pass
        with open(target, "w", encoding="utf-8") as f:
            f.write(converted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
