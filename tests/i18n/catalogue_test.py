#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The English catalogue is finished: it is what lupdate makes of the sources (no text new to it, none
# gone), each of its texts has a finished translation with the same figures, accelerator and line
# ends, and the French catalogue stays empty.
#   catalogue_test.py LUPDATE ENGLISH.ts FRENCH.ts -- LUPDATE-OPTIONS... -- SOURCES...
import difflib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PLACEHOLDER = re.compile(r"%[1-9]")


def fail(message):
    print("catalogue_test: " + message)
    sys.exit(1)


def split_arguments(arguments):
    lupdate, english, french = arguments[:3]
    rest = arguments[3:]
    if rest.count("--") != 2 or rest[0] != "--":
        fail("usage: catalogue_test.py LUPDATE ENGLISH.ts FRENCH.ts -- LUPDATE-OPTIONS... -- SOURCES...")
    second = rest.index("--", 1)
    return lupdate, english, french, rest[1:second], rest[second + 1:]


def refreshed(lupdate, catalogue, options, sources):
    with tempfile.TemporaryDirectory() as work:
        copy = work + "/catalogue.ts"
        shutil.copyfile(catalogue, copy)
        result = subprocess.run([lupdate, *options, *sources, "-ts", copy], capture_output=True, text=True)
        if result.returncode != 0:
            fail("lupdate failed: " + result.stdout + result.stderr)
        with open(copy, encoding="utf-8") as text:
            return text.read()


def accelerators(text):
    return text.replace("&&", "").count("&")


def line_end(text):
    return text[len(text.rstrip()):]


def main():
    lupdate, english, french, options, sources = split_arguments(sys.argv[1:])
    with open(english, encoding="utf-8") as text:
        committed = text.read()
    fresh = refreshed(lupdate, english, options, sources)
    if fresh != committed:
        diff = difflib.unified_diff(committed.splitlines(), fresh.splitlines(), "committed", "from the sources",
                                    lineterm="")
        fail("the catalogue is not what the sources hold; build the target update_translations and translate:\n"
             + "\n".join(diff))

    problems = []
    messages = ElementTree.parse(english).getroot().iter("message")
    count = 0
    for message in messages:
        count += 1
        source = message.findtext("source")
        translation = message.find("translation")
        where = repr(source)
        if translation is None or translation.get("type") is not None or not (translation.text or ""):
            problems.append(where + ": no finished translation")
            continue
        text = translation.text
        if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
            problems.append(where + ": figures " + repr(text))
        if accelerators(source) != accelerators(text):
            problems.append(where + ": accelerator " + repr(text))
        if line_end(source) != line_end(text) or source[:1].isspace() != text[:1].isspace():
            problems.append(where + ": spaces or line ends around " + repr(text))
    if count == 0:
        problems.append("the English catalogue holds no text")
    if list(ElementTree.parse(french).getroot().iter("message")):
        problems.append("the French catalogue holds texts: French is the source, and needs none")
    if problems:
        fail("\n".join(problems))
    print("catalogue_test: %d texts, each translated" % count)


main()
