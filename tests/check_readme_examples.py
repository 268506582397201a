#!/usr/bin/python3
"""The README's examples print what the README shows.

    check_readme_examples.py README STATIONS [EMULATOR...] -- PROGRAM

In README, a line "<!-- example -->" is followed by an indented code block
holding a command, and the next line "<!-- output -->" (after some words,
perhaps) by the indented block of what it prints.  Each command is run by sh with build/program/ephemix
replaced by PROGRAM (under EMULATOR, if given), in an empty directory,
with TZ=UTC, LC_ALL=C and EPHEMIX_STATIONS=STATIONS, standard error joined
to standard output as a terminal shows them.  The output must be the block
byte for byte, apart from the empty lines at its start and end (a Markdown
code block cannot show them).  Standard library only.
"""

import os
import shlex
import subprocess
import sys
import tempfile

EXAMPLE = "<!-- example -->"
OUTPUT = "<!-- output -->"
PROGRAM_IN_README = "build/program/ephemix"


def code_block(lines, start):
    """The indented code block that begins after the empty lines from
    `start`: its lines without their four spaces, and the index after it."""
    i = start
    while i < len(lines) and lines[i].strip() == "":
        i += 1
    block = []
    while i < len(lines) and (lines[i].startswith("    ") or lines[i].strip() == ""):
        block.append(lines[i][4:])
        i += 1
    while block and block[-1] == "":
        block.pop()
    return block, i


def examples(text):
    """(line number, command, expected output) of each marked example."""
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        if lines[i].strip() != EXAMPLE:
            i += 1
            continue
        number = i + 1
        command, i = code_block(lines, i + 1)
        while i < len(lines) and lines[i].strip() not in (OUTPUT, EXAMPLE):
            i += 1
        if not command or i >= len(lines) or lines[i].strip() != OUTPUT:
            raise SystemExit(f"README:{number}: {EXAMPLE} needs a command block, then {OUTPUT} and its block")
        output, i = code_block(lines, i + 1)
        found.append((number, "\n".join(command), "\n".join(output)))
    return found


def trim_empty_lines(text):
    lines = text.split("\n")
    while lines and lines[0] == "":
        lines.pop(0)
    while lines and lines[-1] == "":
        lines.pop()
    return "\n".join(lines)


def main(argv):
    if "--" not in argv or argv.index("--") < 3 or len(argv) != argv.index("--") + 2:
        sys.exit(__doc__.strip().split("\n\n")[1])
    readme, stations = argv[1], os.path.abspath(argv[2])
    emulator = argv[3:argv.index("--")]
    program = " ".join(shlex.quote(a) for a in emulator + [os.path.abspath(argv[-1])])

    with open(readme, encoding="utf-8") as f:
        cases = examples(f.read())
    if not cases:
        sys.exit(f"{readme}: no {EXAMPLE} found")
    env = dict(os.environ, TZ="UTC", LC_ALL="C", EPHEMIX_STATIONS=stations)
    failures = 0
    with tempfile.TemporaryDirectory() as empty:
        for number, command, expected in cases:
            run = command.replace(PROGRAM_IN_README, program)
            result = subprocess.run(["sh", "-c", run], cwd=empty, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=60)
            got = trim_empty_lines(result.stdout.decode("utf-8", "replace"))
            if got != expected:
                failures += 1
                print(f"FAIL README:{number}: {command}\n--- shown\n{expected}\n--- printed\n{got}\n")
            else:
                print(f"ok   README:{number}: {command.splitlines()[0]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
