#!/usr/bin/python3
# Holds Kelvane's reader models against the real programs, line by line of cases.py:
#
#  1. every case file is read by every real reader (real_readers.py, in a clean environment) and
#     by Kelvane's model of it (reader_dump); for every key either of them sets:
#       - a value:                 the real program gets exactly that value;
#       - not set:                 the real program does not get the key;
#       - file rejected:           the real program refuses the file (and only then);
#       - depends on environment:  in an empty environment the real program gets the model's value
#                                  (an empty one may also leave the key unset: a key alone that
#                                  would take the environment's value);
#       - a value or not set:      also when the environment holds the variables the lines refer
#                                  to (C, Z, B_X) and a HOME, the real program reads the key alike
#                                  (keys the environment holds itself are left out: some
#                                  programs let the environment win over the file);
#       - runs a command:          reading the file ran one: the shell, dotenvx or Ruby's dotenv got
#                                  the harmless command's output, or the shell tried a word as a
#                                  command; and where one got that output or the shell ran a word
#                                  after an assignment (`A=hello world`), the model says so for
#                                  one of the keys;
#  2. `kelvane-cli get FILE KEY --as READER` agrees with the real reader for A, B, Z and every other
#     key either side sets: the value and exit 0, exit 1 when not set, exit 3 when the file is
#     refused or the reading depends on the environment or runs a command.
#
# Values a real program gets as bytes that are not UTF-8 are compared as Kelvane shows them (each
# bad byte as U+FFFD). bash is run too, and where it reads a case unlike dash that is printed, not
# held against the sh model (which models dash, Debian's /bin/sh).
#
# The versions held against (printed at each run):
#   dotenv            npm dotenv 16.4.7 (package-lock.json; 18.0.10 reads every case alike)
#   dotenvx           npm @dotenvx/dotenvx 2.38.2, its config() in one process (checked against
#                     `dotenvx run` on every case: real_readers.py --check-dotenvx-run)
#   node              npm node 26.10.0 (Node 22.23.3 reads every case alike; Node 20 does not)
#   python-dotenv     Debian 12 python3-dotenv 0.21.0
#   ruby-dotenv       Debian 12 ruby-dotenv 2.4.0 (Dotenv.load!), Ruby 3.1
#   godotenv          Debian 12 golang-github-joho-godotenv-dev 1.5.1, Go 1.19
#   compose           Debian 12 docker-compose 1.29.2 (`docker-compose config`)
#   docker            the docker CLI on PATH (28.2.2 and Debian 12's 20.10.24 read every case
#                     alike), `docker create --env-file` against a stand-in daemon
#   sh                Debian 12 dash 0.5.12 (`set -a; . FILE`); bash 5.2.15 beside it
#   systemd           Debian 12 systemd 252 (libsystemd-shared: load_env_file and
#                     strv_env_clean_with_callback, as EnvironmentFile= reads)

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time

# The helpers next to this file are imported without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402
import real_readers  # noqa: E402

NOT_SET = object()


def real_value(result, key):
    value = (result.get("vars") or {}).get(key)
    return NOT_SET if value is None else value


def shown(value):
    if value is NOT_SET:
        return "not set"
    return json.dumps(value, ensure_ascii=False)


def model_cell(model, key):
    if model["rejected"]:
        return {"outcome": "fileRejected", "value": "", "why": model["rejection"]}
    return model["keys"].get(key, {"outcome": "notSet", "value": "", "why": ""})


def model_shown(cell):
    outcome = cell["outcome"]
    if outcome == "value":
        return json.dumps(cell["value"], ensure_ascii=False)
    if outcome == "notSet":
        return "not set"
    if outcome == "fileRejected":
        return "rejected"
    return f"{outcome} {json.dumps(cell['value'], ensure_ascii=False)}"


def agrees(real, cell, key):
    """Whether the model's reading of `key` is what the real program did."""
    outcome = cell["outcome"]
    value = real_value(real, key)
    if outcome == "value":
        return value == cell["value"]
    if outcome == "notSet":
        return value is NOT_SET
    if outcome == "dependsOnEnvironment":
        return value == cell["value"] or (value is NOT_SET and cell["value"] == "")
    if outcome == "runsCommand":
        return bool(real.get("ran"))
    return False


def keys_of(real, model):
    keys = [k for k, v in (real.get("vars") or {}).items() if v is not None]
    if not model["rejected"]:
        keys += [k for k in model["keys"] if k not in keys]
    return keys


def runs_a_command(real, path, line):
    """Whether reading the case ran a command for one of its assignments: the harmless command's
    output is in a value, or the shell ran a word that follows an assignment (`A=hello world`).
    A shell trying the line's first word (`A = 1`, `A: 1`) sets nothing and runs nothing real."""
    first = (line.split() or [b""])[0].decode("utf-8", "replace")
    return real_readers.ran_echo(path, real) or any(word != first for word in real.get("tried", []))


def compare(real, model, path, line):
    """[(key, real shown, model shown)] where they part; [] when they agree."""
    if "error" in real or model["rejected"]:
        if "error" in real and model["rejected"]:
            return []
        if "error" in real:
            return [("*", "rejected: " + real["error"].replace("\n", " ")[:160], "reads the file")]
        return [("*", "reads the file", "rejected: " + model["rejection"])]
    parted = [
        (key, shown(real_value(real, key)), model_shown(model_cell(model, key)))
        for key in keys_of(real, model)
        if not agrees(real, model_cell(model, key), key)
    ]
    if runs_a_command(real, path, line) and not any(c["outcome"] == "runsCommand" for c in model["keys"].values()):
        parted.append(("*", "runs a command", "runs none"))
    return parted


def compare_in_environment(clean, other, model, environment):
    """[(key, real shown, model shown)] for keys the model reads as fixed that the real program
    reads otherwise when the environment holds something."""
    if "error" in clean or "error" in other or model["rejected"]:
        return []
    keys = keys_of(clean, model) + [k for k in keys_of(other, model) if k not in keys_of(clean, model)]
    parted = []
    for key in keys:
        cell = model_cell(model, key)
        if key in environment or cell["outcome"] not in ("value", "notSet"):
            continue
        before, after = real_value(clean, key), real_value(other, key)
        if before != after:
            names = ", ".join(sorted(environment))
            parted.append((key, f"{shown(after)} when the environment holds {names} ({shown(before)} when empty)", model_shown(cell)))
    return parted


def line_of(case):
    return repr(case[1])[2:-1]


def cli_env():
    return {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": os.environ.get("HOME", "/")}


def cli_checks(cli, files, real, dump, agreeing):
    """How many readings were asked, and [(case, reader, key, expected, got, stderr)] where
    `kelvane-cli get --as` parts from the real reader."""
    jobs = []
    for name, path in files.items():
        for reader in real_readers.IDS:
            result = real[reader][path]
            model = dump[path][reader]
            if "error" in result:
                jobs.append((name, path, reader, "A", (3, None)))
                continue
            keys = ["A", "B", "Z"] + [k for k in keys_of(result, model) if k not in ("A", "B", "Z")]
            for key in keys:
                if "\n" in key or "\0" in key or key.startswith("-"):
                    continue
                cell = model_cell(model, key)
                value = real_value(result, key)
                if cell["outcome"] in ("dependsOnEnvironment", "runsCommand") and (name, reader, key) in agreeing:
                    expected = (3, None)
                elif value is NOT_SET:
                    expected = (1, None)
                else:
                    expected = (0, value + "\n")
                jobs.append((name, path, reader, key, expected))

    def run(job):
        name, path, reader, key, expected = job
        proc = subprocess.run([cli, "get", path, key, "--as", reader], capture_output=True, env=cli_env(), timeout=60)
        got = (proc.returncode, real_readers.decoded(proc.stdout) if proc.returncode == 0 else None)
        if got == expected:
            return None
        err = real_readers.decoded(proc.stderr).strip().replace("\n", " ")
        return (name, reader, key, expected, got, err)

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
        return len(jobs), [r for r in pool.map(run, jobs) if r]


def show_expected(pair):
    code, out = pair
    return f"exit {code}" + (f" {json.dumps(out[:-1], ensure_ascii=False)}" if out is not None else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--systemd-reader", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    args.dump, args.cli = os.path.abspath(args.dump), os.path.abspath(args.cli)
    started = time.monotonic()

    shutil.rmtree(args.work, ignore_errors=True)
    folder = os.path.join(args.work, "cases")
    os.makedirs(folder)
    files = {}
    for case in cases.CASES:
        path = os.path.join(folder, case[0] + ".env")
        with open(path, "wb") as f:
            f.write(cases.file_bytes(case))
        files[case[0]] = path
    by_name = {case[0]: case for case in cases.CASES}

    readers = real_readers.Readers(args.root, args.work, args.systemd_reader)
    print("Real readers:")
    for reader, version in readers.versions().items():
        print(f"  {reader:14} {version}")
    real = readers.read_all(list(files.values()))
    # Read again with the variables the lines refer to (but the file does not set before them)
    # and a HOME in the environment: a reading the model holds fixed must not change.
    referred = set()
    for case in cases.CASES:
        referred.update(n.decode() for n in re.findall(rb"\$\{?([A-Za-z_][A-Za-z0-9_]*)", case[1]))
    environment = {name: "env-" + name for name in sorted(referred - cases.SET_BEFORE)}
    environment["HOME"] = os.path.join(args.work, "envhome")
    os.makedirs(environment["HOME"])
    print("Read again with " + ", ".join(f"{k}={v}" for k, v in environment.items()))
    real_in_environment = real_readers.Readers(args.root, args.work, args.systemd_reader, environment).read_all(
            list(files.values()), real_readers.IDS)

    missing = {r: v["missing"] for r, v in list(real.items()) + list(real_in_environment.items()) if "missing" in v}
    if missing:
        for reader, why in missing.items():
            print(f"FAIL: cannot run {reader}: {why}")
        return 1
    # Every probe must see the plain lines of a plain case, else the probe is at fault, not a model.
    for reader, results in real.items():
        plain = results[files["empty"]]
        if plain.get("vars") != {"B": "bee", "A": "", "Z": "zed"}:
            print(f"FAIL: the {reader} probe reads B=bee, A=, Z=zed as {plain}")
            return 1

    proc = subprocess.run([args.dump, *files.values()], capture_output=True)
    if proc.returncode != 0:
        print("FAIL: reader_dump: " + real_readers.decoded(proc.stderr))
        return 1
    dump = json.loads(proc.stdout)

    mismatches = {}
    agreeing = set()
    for name, path in files.items():
        for reader in real_readers.IDS:
            parted = compare(real[reader][path], dump[path][reader], path, by_name[name][1])
            parted += compare_in_environment(real[reader][path], real_in_environment[reader][path], dump[path][reader], environment)
            if parted:
                mismatches[(name, reader)] = parted
            result = real[reader][path]
            if "error" not in result:
                model = dump[path][reader]
                parted_keys = {p[0] for p in parted}
                agreeing.update((name, reader, k) for k in keys_of(result, model) if k not in parted_keys)

    print(f"\n{len(files)} cases x {len(real_readers.IDS)} readers; '.' the model agrees, 'X' it does not:")
    width = max(len(n) for n in files)
    print(" " * width + "  " + " ".join(f"{i:>2}" for i in range(len(real_readers.IDS))))
    for name in files:
        marks = " ".join(" X" if (name, r) in mismatches else " ." for r in real_readers.IDS)
        print(f"{name:{width}}  {marks}")
    print("  " + ", ".join(f"{i} {r}" for i, r in enumerate(real_readers.IDS)))
    for reader in real_readers.IDS:
        bad = sum(1 for name in files if (name, reader) in mismatches)
        print(f"  {reader:14} agrees on {len(files) - bad} of {len(files)}")

    if mismatches:
        print("\nWhere the model parts from the real program (real / model):")
        for name in files:
            rows = [(r, mismatches[(name, r)]) for r in real_readers.IDS if (name, r) in mismatches]
            if not rows:
                continue
            print(f"  {name}: {line_of(by_name[name])}")
            for reader, parted in rows:
                for key, real_shown, model_text in parted:
                    print(f"    {reader:14} {key}: real {real_shown} / model {model_text}")

    bash_differs = []
    for name, path in files.items():
        dash, bash = real["sh"][path], real["bash"][path]
        if ("error" in dash) != ("error" in bash) or dash.get("vars") != bash.get("vars"):
            bash_differs.append(name)
    print(f"\nbash reads {len(bash_differs)} case(s) unlike dash (not held against the sh model): " + ", ".join(bash_differs))

    count, parted = cli_checks(args.cli, files, real, dump, agreeing)
    print(f"\nkelvane-cli get --as: {count - len(parted)} of {count} readings agree with the real readers")
    for name, reader, key, expected, got, err in parted:
        print(f"  {name} {reader} {key}: real {show_expected(expected)} / kelvane-cli {show_expected(got)} {err[:120]}")
    failed = bool(mismatches) or bool(parted)

    print(f"\n{time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
