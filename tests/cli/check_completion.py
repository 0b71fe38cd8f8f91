#!/usr/bin/python3
"""bash, zsh and fish complete kelvane-cli from the scripts its build made.

    check_completion.py KELVANE_CLI DOCS_FOLDER

Each shell is the real one from Debian with its own completion system: bash through the
bash-completion package (the function called as Tab calls it, COMPREPLY read back), fish with
`complete -C`, zsh in a pseudo-terminal with compinit, Tab and its compadd calls recorded
(zsh_complete.zsh). What each must offer is read from kelvane-cli's own --help: every command,
each command's options, an option's allowed values, and for a file argument the .env files first."""
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

cli, docs = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]).resolve()
here = Path(__file__).resolve().parent


def help_of(*command):
    return subprocess.run([cli, *command, "--help"], capture_output=True, text=True, check=True, env={"LANG": "C"}).stdout


def section(text, title):
    """The lines under TITLE: up to the next blank line."""
    lines = text.split(title + "\n", 1)[1].split("\n\n", 1)[0].splitlines()
    return lines


commands = [m.group(1) for line in section(help_of(), "Commands:") if (m := re.match(r"  ([a-z][a-z-]*)\b", line))]
options = {c: {m.group(1) for line in section(help_of(c), "Options:") for m in re.finditer(r"(--[a-z-]+)", line.split("  ", 2)[1])}
           for c in commands}


def bash(lines, folder):
    script = "source /usr/share/bash-completion/bash_completion\nsource " + shlex.quote(str(docs / "kelvane-cli.bash")) + "\n"
    for line in lines:
        words = line.split(" ")
        script += "COMP_LINE={0}; COMP_POINT=${{#COMP_LINE}}; COMP_WORDS=({1}); COMP_CWORD={2}; COMPREPLY=()\n".format(
            shlex.quote(line), " ".join(shlex.quote(w) for w in words), len(words) - 1)
        script += "_kelvane_cli; printf '%s\\n' \"${COMPREPLY[@]}\"; echo '<end>'\n"
    out = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=folder, capture_output=True, text=True)
    return [[w for w in chunk.split("\n") if w] for chunk in out.stdout.split("<end>\n")[:len(lines)]]


def fish(lines, folder):
    results = []
    for line in lines:
        script = f"source {shlex.quote(str(docs / 'kelvane-cli.fish'))}; complete -C {shlex.quote(line)}"
        out = subprocess.run(["fish", "--no-config", "-c", script], cwd=folder, capture_output=True, text=True)
        results.append([w.split("\t")[0] for w in out.stdout.splitlines()])
    return results


def zsh(lines, folder):
    results = []
    for line in lines:
        out = subprocess.run(["zsh", "-f", str(here / "zsh_complete.zsh"), str(docs), line], cwd=folder, capture_output=True,
                             text=True, timeout=60)
        results.append([w for w in out.stdout.splitlines() if w])
    return results


problems = []
with tempfile.TemporaryDirectory() as scratch:
    folder = Path(scratch)
    for name in (".env", ".env.local", "app.py"):
        (folder / name).write_text("A=1\n")
    (folder / "sub").mkdir()
    for shell, run in (("bash", bash), ("fish", fish), ("zsh", zsh)):
        # fish hides names that start with a dot until the word does.
        dot = "." if shell == "fish" else ""
        cases = [("kelvane-cli ", "commands", set(commands))]
        cases += [(f"kelvane-cli {c} --", "options", options[c]) for c in commands]
        cases += [("kelvane-cli fill .env --values ", "values", {"blank", "template"}),
                  (f"kelvane-cli parse {dot}", "env files first", None),
                  (f"kelvane-cli fill .env --from {dot}", "env files first", None),
                  ("kelvane-cli scan ", "folders", {"sub"})]
        for (line, kind, expected), offered in zip(cases, run([c[0] for c in cases], folder)):
            got = {w.rstrip("/") for w in offered}
            if kind == "env files first":
                envs = [w for w in offered if w.startswith(".env")]
                ok = {".env", ".env.local"} <= set(envs) and offered[:len(envs)] == envs
            else:
                ok = got == expected
            if not ok:
                problems.append(f"{shell}: {line!r}: offers {offered}, wants {kind} {sorted(expected) if expected else ''}")
print("\n".join(problems) or f"{len(commands)} commands completed in bash, fish and zsh")
sys.exit(1 if problems else 0)
