#!/usr/bin/env python3
"""The generator's speed on the generated school profiles.

    bench/gen_bench.py [--bin build/bin] [--compare OTHER_GEN_RUN] [--runs N]
                       [--profiles school,large,dense] [--seeds 1,2,3] [--powers 2,3,4,5]
                       [--advanced | --no-advanced] [--work DIR] [--instructions]

Writes each profile and seed with school-gen, then runs gen-run on it at each
power and once with advanced generation (at the dialog's power), headless.
The dense school's teachers are there few hours more than they teach, so
the checks before a run warn of hours with few permitted entries: its runs
answer No to the warnings question (--no-warnings), as its user would.
Every run prints its summary line; each case then prints the median of its
runs' times (the `seconds` of the summary line: the checks before the run
and the generation, without reading or writing the file).

With --compare, every case runs the given second gen-run too, alternating
the two so that a change in the machine's load falls on both alike, and
prints both medians, their ratio (other / this: above 1 means this build is
faster) and whether the two wrote the same output file byte for byte. A
case whose outputs differ, or whose run failed, makes the exit code 1.

With --instructions, each case runs once per binary under valgrind's
callgrind instead, counting the instructions of the same part of the run
(the checks before it and the generation): a measure that other work on a
shared machine does not disturb, for which one run is enough.
"""

import argparse
import filecmp
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

SUMMARY = re.compile(r"placed (\d+) of (\d+); unplaced (\d+); score (\S+); seconds (\S+); peak-mb (\S+)")


def numbers(text, kind=int):
    return [kind(x) for x in text.split(",") if x.strip()]


COLLECTED = re.compile(r"Collected : (\d+)")
# gen-run options a profile always runs with.
PROFILE_OPTIONS = {"dense": ["--no-warnings"]}
# The part of a run whose time gen-run reports.
TOGGLES = ["--toggle-collect=PreparaGeneracion*", "--toggle-collect=BGenerarClick*"]


def run(gen_run, data, extra, out, instructions=False):
    """One run: (seconds or instructions, summary line), or (None, error text)."""
    cmd = [gen_run, data, "--out", out] + extra
    if instructions:
        cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + TOGGLES + cmd
    p = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    lines = [l for l in p.stdout.splitlines() if l.strip()]
    last = lines[-1] if lines else ""
    m = SUMMARY.search(last)
    if p.returncode != 0 or not m:
        return None, (p.stderr.strip().splitlines() or ["exit %d" % p.returncode])[-1]
    if instructions:
        c = COLLECTED.search(p.stderr)
        if not c:
            return None, "valgrind printed no count"
        return float(c.group(1)), m.group(0)
    return float(m.group(5)), m.group(0)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "bin"),
                    help="folder with gen-run and school-gen (default: build/bin)")
    ap.add_argument("--compare", metavar="GEN_RUN", help="a second gen-run to run side by side")
    ap.add_argument("--runs", type=int, default=3, help="runs per case and binary (default 3)")
    ap.add_argument("--profiles", default="school,large,dense")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--powers", default="2,3,4,5")
    adv = ap.add_mutually_exclusive_group()
    adv.add_argument("--advanced", dest="advanced", action="store_true", default=True,
                     help="also a run with advanced generation (the default)")
    adv.add_argument("--no-advanced", dest="advanced", action="store_false")
    ap.add_argument("--work", help="folder for data and output files (default: a temporary one)")
    ap.add_argument("--instructions", action="store_true",
                    help="count instructions under valgrind (one run each) instead of timing")
    a = ap.parse_args()
    if a.instructions:
        a.runs = 1
        if not shutil.which("valgrind"):
            sys.exit("gen_bench: --instructions needs valgrind")
    unit, fmt = ("G instr", "%8.3f") if a.instructions else ("s", "%8.2f")
    scale = 1e9 if a.instructions else 1.0

    gen_run = os.path.abspath(os.path.join(a.bin, "gen-run"))
    school_gen = os.path.abspath(os.path.join(a.bin, "school-gen"))
    other = os.path.abspath(a.compare) if a.compare else None
    for exe in [gen_run, school_gen] + ([other] if other else []):
        if not os.access(exe, os.X_OK):
            sys.exit("gen_bench: %s is not an executable" % exe)

    work_dir = tempfile.TemporaryDirectory(prefix="gen_bench.") if not a.work else None
    work = a.work or work_dir.name
    os.makedirs(work, exist_ok=True)

    cases = [("--power %d" % p, ["--power", str(p)]) for p in numbers(a.powers)]
    if a.advanced:
        cases.append(("--advanced", ["--advanced"]))

    failed = False
    table = []
    for profile in [x.strip() for x in a.profiles.split(",") if x.strip()]:
        for seed in numbers(a.seeds):
            data = os.path.join(work, "%s-%d.DAT" % (profile, seed))
            g = subprocess.run([school_gen, "--profile", profile, "--seed", str(seed), data],
                               capture_output=True, text=True)
            if g.returncode != 0:
                sys.exit("gen_bench: school-gen failed: " + g.stderr.strip())
            print("== %s seed %d: %s" % (profile, seed, g.stdout.strip()), flush=True)
            for label, extra in cases:
                extra = extra + ["--seed", str(seed)] + PROFILE_OPTIONS.get(profile, [])
                times = {"this": [], "other": []}
                outs = {k: os.path.join(work, "out-%s.DAT" % k) for k in times}
                for _ in range(a.runs):
                    for who, exe in [("this", gen_run)] + ([("other", other)] if other else []):
                        t, line = run(exe, data, extra, outs[who], a.instructions)
                        if t is not None and a.instructions:
                            line += "; instructions %d" % t
                        tag = "" if not other else ("%-5s " % who)
                        print("   %s %-10s %s%s" % (profile, label, tag, line), flush=True)
                        if t is None:
                            failed = True
                        else:
                            times[who].append(t)
                name = "%s s%d %s" % (profile, seed, label)
                med = statistics.median(times["this"]) / scale if times["this"] else None
                if not other:
                    print(("   %-26s median " + fmt + " %s") % (name, med if med is not None else float("nan"), unit),
                          flush=True)
                    table.append((name, med))
                    continue
                med_o = statistics.median(times["other"]) / scale if times["other"] else None
                same = os.path.exists(outs["this"]) and os.path.exists(outs["other"]) and \
                    filecmp.cmp(outs["this"], outs["other"], shallow=False)
                failed = failed or not same
                ratio = med_o / med if med and med_o else float("nan")
                print(("   %-26s this " + fmt + " %s  other " + fmt + " %s  ratio %6.2f  %s") %
                      (name, med or float("nan"), unit, med_o or float("nan"), unit, ratio,
                       "same output" if same else "OUTPUT DIFFERS"), flush=True)
                table.append((name, med, med_o, ratio, same))

    print("\n%s" % ("instructions of one run" if a.instructions else
                     "medians of %d run%s" % (a.runs, "" if a.runs == 1 else "s")))
    for row in table:
        if other:
            name, med, med_o, ratio, same = row
            print(("%-26s this " + fmt + " %s  other " + fmt + " %s  ratio %6.2f  %s") %
                  (name, med or float("nan"), unit, med_o or float("nan"), unit, ratio,
                   "same" if same else "DIFFERS"))
        else:
            print(("%-26s " + fmt + " %s") % (row[0], row[1] if row[1] is not None else float("nan"), unit))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
