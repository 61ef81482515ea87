#!/usr/bin/env python3
"""Reads a DOCX file the way a word processor's library does (python-docx)
and prints, as JSON, its paragraphs' texts and the Unix mode of each part
of the ZIP archive: {"paragraphs": [...], "modes": {"name": 420, ...}}.
Exit status: 0 read, 1 the file does not open as a document (the reason on
standard error), 3 python-docx is not installed."""
import json
import sys
import zipfile

try:
    import docx
except ImportError:
    sys.exit(3)

try:
    document = docx.Document(sys.argv[1])
    with zipfile.ZipFile(sys.argv[1]) as archive:
        modes = {info.filename: (info.external_attr >> 16) & 0o7777 for info in archive.infolist()}
except Exception as error:  # any failure to open is the finding
    print(f"{type(error).__name__}: {error}", file=sys.stderr)
    sys.exit(1)

paragraphs = [paragraph.text for paragraph in document.paragraphs]
json.dump({"paragraphs": paragraphs, "modes": modes}, sys.stdout, ensure_ascii=False)
