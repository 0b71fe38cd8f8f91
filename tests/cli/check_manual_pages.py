#!/usr/bin/python3
"""The manual pages render without a warning, and kelvane-cli(1) tells every command and option
that kelvane-cli's --help shows.

    check_manual_pages.py KELVANE_CLI DOCS_FOLDER

man-db's own `man --warnings -l` formats each page as a reader's man would; the commands and
options are read from the program's --help, each option looked for in its command's part of the page."""
import os
import re
import subprocess
import sys
from pathlib import Path

cli, docs = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]).resolve()
environment = dict(os.environ, LANG="C.UTF-8", MANWIDTH="100", MAN_KEEP_FORMATTING="")
environment.pop("MAN_KEEP_FORMATTING")


def help_of(*command):
    return subprocess.run([cli, *command, "--help"], capture_output=True, text=True, check=True, env={"LANG": "C"}).stdout


def section(text, title):
    return text.split(title + "\n", 1)[1].split("\n\n", 1)[0].splitlines()


problems = []
pages = {}
for name in ("kelvane-cli.1.gz", "kelvane.1.gz"):
    page = docs / name
    if not page.is_file():
        problems.append(f"{name}: not made")
        continue
    run = subprocess.run(["man", "--warnings", "--nh", "--nj", "-l", str(page)], capture_output=True, text=True, env=environment)
    if run.returncode != 0 or run.stderr:
        problems.append(f"{name}: man warns (status {run.returncode}):\n{run.stderr}")
    pages[name] = run.stdout

text = pages.get("kelvane-cli.1.gz", "")
overview = help_of()
commands = [m.group(1) for line in section(overview, "Commands:") if (m := re.match(r"  ([a-z][a-z-]*)\b", line))]
for option in re.findall(r"(--?[a-z][a-z-]*)", "\n".join(section(overview, "Options:"))):
    if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", text.split("\nOPTIONS\n", 1)[-1]):
        problems.append(f"kelvane-cli.1: option {option} of kelvane-cli is not under OPTIONS")
# Each command's part: from its heading (the command and its synopsis) to the next command's.
headings = [re.search(rf"^   {re.escape(c)}\b.*$", text, re.MULTILINE) for c in commands]
for i, (command, heading) in enumerate(zip(commands, headings)):
    if heading is None:
        problems.append(f"kelvane-cli.1: no part for the command {command}")
        continue
    following = [h.start() for h in headings[i + 1:] if h] + [text.find("\nOPTIONS\n")]
    part = text[heading.start():min(p for p in following if p > heading.start())]
    usage = help_of(command)
    wanted = set(re.findall(r"(--[a-z][a-z-]*)", "\n".join(line.split("  ", 2)[1] for line in section(usage, "Options:"))))
    for option in sorted(wanted - {"--help"}):
        if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", part):
            problems.append(f"kelvane-cli.1: {command}: option {option} is missing")
    for status in re.findall(r"^  (\d) ", "\n".join(section(usage, "Exit status:")), re.MULTILINE):
        if not re.search(rf"^\s+{status}\s", part, re.MULTILINE):
            problems.append(f"kelvane-cli.1: {command}: exit status {status} is missing")
for heading in ("ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES"):
    if f"\n{heading}\n" not in text:
        problems.append(f"kelvane-cli.1: no {heading} section")
print("\n".join(problems) or f"both pages render without warnings; {len(commands)} commands and their options are in kelvane-cli(1)")
sys.exit(1 if problems else 0)
