#!/usr/bin/env python3
"""Runs every fuzz target of a build (build/fuzz/fuzz/fuzz_*) for the given time each, several at
once, each from its seed files in tests/fuzz_corpus/<name>/ plus the corpus it grew before under
build/fuzz/corpus/<name>/. Prints one line per target: executions, coverage, corpus, findings.
A finding (crash, broken promise, leak, hang, sanitizer report) is saved by libFuzzer under
build/fuzz/findings/<name>/ and the log under build/fuzz/logs/<name>.log; exits 1 when there is one.

  tools/fuzz.py [--seconds 60] [--jobs N] [--build build/fuzz] [--only NAME]

A mended finding goes into tests/fuzz_corpus/<name>/ so every later run replays it first."""
import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys


def run_target(exe, name, args, root):
    build = args.build
    corpus = os.path.join(build, "corpus", name)
    findings = os.path.join(build, "findings", name)
    logs = os.path.join(build, "logs")
    for d in (corpus, findings, logs):
        os.makedirs(d, exist_ok=True)
    seeds = os.path.join(root, "tests", "fuzz_corpus", name)
    command = [exe, f"-max_total_time={args.seconds}", "-timeout=10", "-rss_limit_mb=2048", "-max_len=65536",
               "-print_final_stats=1", f"-artifact_prefix={findings}/", corpus]
    if os.path.isdir(seeds):
        command.append(seeds)
    before = set(os.listdir(findings))
    log_path = os.path.join(logs, name + ".log")
    env = dict(os.environ, UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    with open(log_path, "w") as log:
        result = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, env=env,
                                timeout=args.seconds + 300)
    text = open(log_path, errors="replace").read()
    runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
    status = re.findall(r"#(\d+)\s+\w+\s+cov: (\d+) ft: (\d+) corp: (\d+)", text)
    new = sorted(set(os.listdir(findings)) - before)
    executions = runs[-1] if runs else (status[-1][0] if status else "?")
    cov, ft, corp = (status[-1][1], status[-1][2], status[-1][3]) if status else ("?", "?", "?")
    line = (f"{name:<18} {executions:>10} runs  cov {cov:>5}  features {ft:>6}  corpus {corp:>5}  "
            f"findings {len(new)}")
    if new:
        line += "  -> " + ", ".join(os.path.join(findings, f) for f in new) + f"  (log {log_path})"
    elif result.returncode != 0:
        line += f"  (exit {result.returncode}; log {log_path})"
    return line, bool(new) or result.returncode != 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=min(6, max(1, (os.cpu_count() or 2) // 2)))
    parser.add_argument("--build", default="build/fuzz")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    exes = sorted(glob.glob(os.path.join(args.build, "fuzz", "fuzz_*")))
    exes = [e for e in exes if os.access(e, os.X_OK) and not e.endswith(".log")]
    targets = [(e, os.path.basename(e)[len("fuzz_"):]) for e in exes]
    if args.only:
        targets = [t for t in targets if t[1] == args.only]
    if not targets:
        print(f"fuzz: no targets under {args.build}/fuzz", file=sys.stderr)
        return 2
    print(f"fuzz: {len(targets)} targets, {args.seconds} s each, {args.jobs} at once")
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_target, exe, name, args, root) for exe, name in targets]
        for future in futures:
            line, bad = future.result()
            print(line, flush=True)
            failed |= bad
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
