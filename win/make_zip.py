#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs files into a zip whose bytes depend on their names and contents only: every entry
carries one date and the same permissions, in the order given, with no extra fields.

   make_zip.py out.zip YYYY-MM-DD base-folder entry...
"""
import sys
import zipfile


def main():
    out, date, base, entries = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    year, month, day = (int(part) for part in date.split("-"))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry, date_time=(year, month, day, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # as made on Windows, so no Unix owner or mode travels with it
            with open(f"{base}/{entry}", "rb") as f:
                archive.writestr(info, f.read())


main()
