#!/usr/bin/python3
"""The program's whole outputs, pinned by their SHA-256 digests.

    pinned_outputs.py check EPHEMIX            every output against its digest
    pinned_outputs.py update EPHEMIX [NAME...] write the digests anew
    pinned_outputs.py compare OLD NEW [NAME...]
                                               the outputs of two builds; for
                                               each that differs, the first
                                               report whose output differs

The outputs are listed in tests/fixtures/pinned_outputs.txt, one a line:
a name, the digest and the program's arguments (shell words).  Each runs in
data/ (the shipped station directory is found there) with TZ=UTC and
LC_ALL=C.  EPHEMIX (and OLD, NEW) may be preceded by the emulator named in
$EPHEMIX_EMULATOR.

Where a 32-bit program prints another output (its mathematics library gives
some of the JSON sky report's reals another last digit), the digest is
followed by ",32=" and the 32-bit program's digest; `update` with a 32-bit
program writes that part.

A change that means to change an output updates the digests in the same
commit and says so; `compare` against the build before the change shows what
changed.
"""

import hashlib
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
DATA = os.path.join(ROOT, "data")
PINS = os.path.join(ROOT, "tests", "fixtures", "pinned_outputs.txt")


def read_pins():
    """(header lines, [(name, digest, args)]) of the pins file."""
    header, pins = [], []
    with open(PINS, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                if not pins:
                    header.append(line)
                continue
            name, digest, args = line.rstrip("\n").split(None, 2)
            pins.append((name, digest, args))
    return header, pins


def run(program, args):
    emulator = os.environ.get("EPHEMIX_EMULATOR", "").split()
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    env.pop("EPHEMIX_STATIONS", None)
    done = subprocess.run(emulator + [program] + args, cwd=DATA, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return done.returncode, done.stdout, done.stderr


def word_bits(program):
    """32 or 64: the word size of the program (its ELF class)."""
    with open(program, "rb") as f:
        head = f.read(5)
    return 32 if head[:4] == b"\x7fELF" and head[4] == 1 else 64


def digests(field):
    """{bits: digest} of a digest column: the digest of every program, and
    ",32=" the one of 32-bit programs where it differs."""
    parts = field.split(",")
    out = {64: parts[0], 32: parts[0]}
    for part in parts[1:]:
        bits, _, value = part.partition("=")
        out[int(bits)] = value
    return out


def digest_field(by_bits):
    field = by_bits[64]
    if by_bits[32] != by_bits[64]:
        field += ",32=" + by_bits[32]
    return field


def digest(program, args):
    status, out, err = run(program, shlex.split(args))
    if status != 0:
        sys.exit(f"{program} {args}: exit status {status}\n{err.decode(errors='replace')}")
    return hashlib.sha256(out).hexdigest()


def check(program):
    _, pins = read_pins()
    bits = word_bits(program)
    failed = []
    for name, field, args in pins:
        if digest(program, args) != digests(field)[bits]:
            failed.append(name)
            print(f"FAIL: {name} (ephemix {args}): the output is not the pinned one", file=sys.stderr)
    if failed:
        print("An intended change updates the digests in the same commit "
              "(tools/pinned_outputs.py update); scripts/compare-outputs OLD_BINARY "
              "shows the first report that differs from an older build.", file=sys.stderr)
        return 1
    print(f"{len(pins)} outputs as pinned")
    return 0


def update(program, names):
    header, pins = read_pins()
    bits = word_bits(program)
    width = max(len(name) for name, _, _ in pins)
    lines = []
    for name, old, args in pins:
        by_bits = digests(old)
        if not names or name in names:
            by_bits[bits] = digest(program, args)
            if bits == 64 and "," not in old:
                by_bits[32] = by_bits[64]
        new = digest_field(by_bits)
        if new != old:
            print(f"{name}: changed")
        lines.append(f"{name:<{width}} {new} {args}\n")
    with open(PINS, "w", encoding="utf-8") as f:
        f.writelines(header + lines)
    return 0


def file_argument(argv):
    """Index of the report file in argv (the value of a "-file" option)."""
    for i, arg in enumerate(argv[:-1]):
        if arg.startswith("--") and arg.endswith("-file") and argv[i + 1] != "-":
            return i + 1
    return None


def first_differing_report(old, new, argv, at):
    """Shows the first line of the report file whose output differs."""
    with open(os.path.join(DATA, argv[at]), "rb") as f:
        lines = f.read().split(b"\n")
    with tempfile.TemporaryDirectory() as tmp:
        part = os.path.join(tmp, "part.txt")

        def differs(k):
            with open(part, "wb") as f:
                f.write(b"\n".join(lines[:k]) + b"\n")
            trial = argv[:at] + [part] + argv[at + 1:]
            return run(old, trial)[1] != run(new, trial)[1]

        # The outputs of the first k lines are a prefix of the whole output,
        # so "differs" is monotonic in k.
        low, high = 0, len(lines)
        while high - low > 1:
            mid = (low + high) // 2
            if differs(mid):
                high = mid
            else:
                low = mid
        report = lines[high - 1]
        with open(part, "wb") as f:
            f.write(report + b"\n")
        trial = argv[:at] + [part] + argv[at + 1:]
        a, b = run(old, trial)[1], run(new, trial)[1]
    print(f"  first differing report: {argv[at]}:{high}")
    print(f"    {report.decode(errors='replace')}")
    show_diff(a, b)


def show_diff(a, b):
    with tempfile.TemporaryDirectory() as tmp:
        pa, pb = os.path.join(tmp, "old"), os.path.join(tmp, "new")
        with open(pa, "wb") as f:
            f.write(a)
        with open(pb, "wb") as f:
            f.write(b)
        diff = subprocess.run(["diff", "-u", "--label", "old", "--label", "new", pa, pb],
                              stdout=subprocess.PIPE, check=False).stdout
    for line in diff.decode(errors="replace").splitlines()[:80]:
        print("    " + line)


def compare(old, new, names):
    _, pins = read_pins()
    differing = 0
    for name, _, args in pins:
        if names and name not in names:
            continue
        argv = shlex.split(args)
        a, b = run(old, argv)[1], run(new, argv)[1]
        if a == b:
            print(f"{name}: same")
            continue
        differing += 1
        print(f"{name}: differs (ephemix {args})")
        at = file_argument(argv)
        if at is None:
            show_diff(a, b)
        else:
            first_differing_report(old, new, argv, at)
    return 1 if differing else 0


def main(argv):
    argv = argv[:2] + [os.path.abspath(a) if i < 2 and os.sep in a else a
                       for i, a in enumerate(argv[2:])]
    if len(argv) >= 3 and argv[1] == "check":
        return check(argv[2])
    if len(argv) >= 3 and argv[1] == "update":
        return update(argv[2], set(argv[3:]))
    if len(argv) >= 4 and argv[1] == "compare":
        return compare(argv[2], argv[3], set(argv[4:]))
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
