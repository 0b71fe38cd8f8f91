#!/usr/bin/python3
# Asks the real programs that read env files what they read from each of many files.
#
# Every program runs with a clean environment (`env -i`, nothing but what it needs to start), so
# nothing is taken from this machine's environment: dotenvx, Ruby's dotenv, docker and compose
# would otherwise let it win over the file or fill a key from it. The shells get a PATH of an empty
# folder, so a line that runs a word as a command (`A=hello world`) can never run anything real.
#
# Each reader is a function of a list of files, giving for each file either
#   {"vars": {KEY: VALUE or None}}   what the program gets (None: named without a value)
# or {"error": "..."}                the program refuses the file.
# and, for the readers that run commands, "ran": True when reading it ran one (the shells also
# give "tried": the words they tried to run as commands).
#
# Used by differential.py; run alone it prints what every reader reads from the files named:
#   /usr/bin/python3 real_readers.py --root REPO --work DIR --systemd-reader EXE FILE...
#   /usr/bin/python3 real_readers.py --root REPO --work DIR --check-dotenvx-run [--env NAME=VALUE...] FILE...

import argparse
import concurrent.futures
import glob
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))

# The readers, by the ids Kelvane gives them, and bash, whose differences from dash are shown.
IDS = ["dotenv", "dotenvx", "node", "python-dotenv", "ruby-dotenv", "godotenv", "compose", "docker", "sh", "systemd"]
EXTRA = ["bash"]


class Missing(Exception):
    """A reader that is not installed here."""


def decoded(data):
    # The programs hand over bytes; a byte that is not UTF-8 is shown as Kelvane shows it.
    return data.decode("utf-8", "replace")


def run(argv, env, cwd=None, stdin=None, timeout=120):
    return subprocess.run(argv, env=env, cwd=cwd, input=stdin, capture_output=True, timeout=timeout)


def failure(proc, what):
    err = decoded(proc.stderr).strip()
    return f"{what} exited with {proc.returncode}: {err[-400:]}"


def json_output(proc, what):
    if proc.returncode != 0:
        raise RuntimeError(failure(proc, what))
    return json.loads(decoded(proc.stdout))


def env0(data):
    """KEY=VALUE items, each ending in NUL (env -0), as a dict."""
    out = {}
    for item in data.split(b"\0"):
        if item:
            key, _, value = item.partition(b"=")
            out[decoded(key)] = decoded(value)
    return out


class Readers:
    def __init__(self, root, work, systemd_reader=None, environment=None):
        self.root = os.path.abspath(root)
        self.work = os.path.abspath(work)
        self.systemd_reader = os.path.abspath(systemd_reader) if systemd_reader else None
        self.home = os.path.join(self.work, "home")
        self.empty = os.path.join(self.work, "empty")
        for folder in (self.home, self.empty):
            os.makedirs(folder, exist_ok=True)
        self.node_modules = os.path.join(self.root, "node_modules")
        self.node = os.path.join(self.node_modules, ".bin", "node")
        # What the environment holds besides what each program needs to start: nothing, or the
        # variables a test gives to see whether a reading takes anything from it.
        self.extra = dict(environment or {})
        self.clean = dict({"HOME": self.home, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}, **self.extra)
        self.docker_daemon = None

    # -- what is installed -------------------------------------------------------------------

    def need(self, path, how):
        if not (os.path.isfile(path) and os.access(path, os.X_OK)):
            raise Missing(f"{path} is missing: {how}")
        return path

    def need_module(self, name):
        path = os.path.join(self.node_modules, name)
        if not os.path.isdir(path):
            raise Missing(f"{path} is missing: run scripts/bootstrap (npm ci)")
        return path

    def debian(self, package):
        proc = run(["/usr/bin/dpkg-query", "-W", "-f=${Version}", package], self.clean)
        return decoded(proc.stdout).strip() if proc.returncode == 0 else "not installed"

    def npm_version(self, name):
        with open(os.path.join(self.need_module(name), "package.json")) as f:
            return json.load(f)["version"]

    def docker_cli(self):
        found = shutil.which("docker")
        if not found:
            raise Missing("no docker CLI on PATH: run scripts/bootstrap (docker.io)")
        return os.path.realpath(found)

    def systemd_library(self):
        found = sorted(glob.glob("/usr/lib/*/systemd/libsystemd-shared-*.so"))
        if not found:
            raise Missing("systemd's libsystemd-shared is missing: run scripts/bootstrap (libsystemd-shared)")
        return found[-1]

    def versions(self):
        """What each reader is, here and now."""

        def ask(what):
            try:
                return what()
            except (Missing, OSError, RuntimeError) as e:
                return f"missing ({e})"

        def first_line(argv):
            proc = run(argv, self.clean)
            return decoded(proc.stdout or proc.stderr).strip().splitlines()[0]

        return {
            "dotenv": ask(lambda: "npm dotenv " + self.npm_version("dotenv")),
            "dotenvx": ask(lambda: "npm @dotenvx/dotenvx " + self.npm_version("@dotenvx/dotenvx")),
            "node": ask(lambda: "npm node " + first_line([self.need(self.node, "run scripts/bootstrap"), "--version"])),
            "python-dotenv": "Debian python3-dotenv " + self.debian("python3-dotenv"),
            "ruby-dotenv": "Debian ruby-dotenv " + self.debian("ruby-dotenv") + ", " + ask(lambda: first_line(["/usr/bin/ruby", "--version"])),
            "godotenv": "Debian golang-github-joho-godotenv-dev "
            + self.debian("golang-github-joho-godotenv-dev")
            + ", "
            + ask(lambda: first_line(["/usr/bin/go", "version"])),
            "compose": "Debian docker-compose " + self.debian("docker-compose"),
            "docker": ask(lambda: self.docker_cli() + ": " + first_line([self.docker_cli(), "--version"])),
            "sh": "Debian dash " + self.debian("dash"),
            "systemd": ask(lambda: self.systemd_library() + ", Debian libsystemd-shared " + self.debian("libsystemd-shared")),
            "bash": "Debian bash " + self.debian("bash"),
        }

    # -- the readers -------------------------------------------------------------------------

    def node_batch(self, mode, module, files):
        script = os.path.join(HERE, "node_batch.js")
        node = self.need(self.node, "run scripts/bootstrap (npm ci)")
        start = "inherit" if self.extra else "empty"
        proc = run([node, script, mode, start, self.need_module(module), *files], self.extra, cwd=self.empty)
        return json_output(proc, mode)

    def dotenv(self, files):
        return self.node_batch("dotenv", "dotenv", files)

    def dotenvx(self, files):
        out = self.node_batch("dotenvx", "@dotenvx/dotenvx", files)
        for path, result in out.items():
            result["ran"] = ran_echo(path, result)
        return out

    def dotenvx_run(self, files):
        """dotenvx as its CLI runs a program: slower, for checking the batch against."""
        exe = self.need(os.path.join(self.node_modules, ".bin", "dotenvx"), "run scripts/bootstrap (npm ci)")
        base = env0(run(["/usr/bin/env", "-0"], self.clean).stdout)
        out = {}
        for path in files:
            proc = run([exe, "run", "-f", path, "--quiet", "--", "/usr/bin/env", "-0"], self.clean, cwd=self.empty)
            if proc.returncode != 0:
                out[path] = {"error": failure(proc, "dotenvx run")}
                continue
            got = env0(proc.stdout)
            out[path] = {"vars": {k: v for k, v in got.items() if base.get(k) != v and k not in ("PWD", "SHLVL", "_")}}
        return out

    def node_env_file(self, files):
        node = self.need(self.node, "run scripts/bootstrap (npm ci)")

        def one(path):
            script = "process.stdout.write(JSON.stringify(process.env))"
            proc = run([node, f"--env-file={path}", "-e", script], self.extra, cwd=self.empty)
            if proc.returncode != 0:
                return {"error": failure(proc, "node")}
            got = json.loads(decoded(proc.stdout))
            return {"vars": {k: v for k, v in got.items() if self.extra.get(k) != v}}

        return parallel(one, files)

    def python_dotenv(self, files):
        script = (
            "import json, sys\n"
            "from dotenv import dotenv_values\n"
            "out = {}\n"
            "for path in sys.argv[1:]:\n"
            "    try:\n"
            "        out[path] = {'vars': dotenv_values(path)}\n"
            "    except Exception as e:\n"
            "        out[path] = {'error': type(e).__name__ + ': ' + str(e)}\n"
            "print(json.dumps(out))\n"
        )
        python = self.need("/usr/bin/python3", "install python3")
        return json_output(run([python, "-c", script, *files], dict({"LANG": "C.UTF-8"}, **self.extra), cwd=self.empty), "python-dotenv")

    def ruby_dotenv(self, files):
        # Dotenv.load! sets ENV (a key already there wins); each file starts from the clean ENV.
        # Ruby's dotenv 2.4 has no parse of its own.
        script = (
            "require 'dotenv'; require 'json'\n"
            "base = ENV.to_h\n"
            "out = {}\n"
            "ARGV.each do |path|\n"
            "  ENV.replace(base)\n"
            "  begin\n"
            "    keys = Dotenv.load!(path).keys\n"
            "    out[path] = { 'vars' => keys.to_h { |k| [k, ENV[k]] } }\n"
            "  rescue Exception => e\n"
            "    out[path] = { 'error' => e.class.name + ': ' + e.message.scrub }\n"
            "  end\n"
            "end\n"
            "puts JSON.generate(out)\n"
        )
        ruby = self.need("/usr/bin/ruby", "run scripts/bootstrap (ruby-dotenv)")
        out = json_output(run([ruby, "-e", script, *files], self.clean, cwd=self.empty), "ruby")
        for path, result in out.items():
            result["ran"] = ran_echo(path, result)
        return out

    def godotenv(self, files):
        go = self.need("/usr/bin/go", "run scripts/bootstrap (golang-go)")
        exe = os.path.join(self.work, "godotenv-read")
        env = dict(self.clean, GOPATH="/usr/share/gocode", GO111MODULE="off", GOFLAGS="", GOCACHE=os.path.join(self.work, "gocache"))
        proc = run([go, "build", "-o", exe, "."], env, cwd=os.path.join(HERE, "godotenv_read"))
        if proc.returncode != 0:
            raise Missing(failure(proc, "go build (run scripts/bootstrap: golang-github-joho-godotenv-dev)"))
        return json_output(run([exe, *files], self.clean, cwd=self.empty), "godotenv")

    def compose(self, files):
        exe = self.need("/usr/bin/docker-compose", "run scripts/bootstrap (docker-compose)")
        import yaml  # docker-compose's own dependency

        def config(batch):
            folder = tempfile.mkdtemp(prefix="compose-", dir=self.work)
            lines = ['version: "3"', "services:"]
            for i, path in enumerate(batch):
                shutil.copy(path, os.path.join(folder, f"e{i}.env"))
                lines += [f"  s{i}:", "    image: alpine", f"    env_file: e{i}.env"]
            with open(os.path.join(folder, "docker-compose.yml"), "w") as f:
                f.write("\n".join(lines) + "\n")
            proc = run([exe, "config"], self.clean, cwd=folder)
            shutil.rmtree(folder)
            if proc.returncode != 0:
                return None, failure(proc, "docker-compose config")
            services = yaml.safe_load(proc.stdout)["services"]
            out = {}
            for i, path in enumerate(batch):
                env = services[f"s{i}"].get("environment") or {}
                # `config` writes a compose file, where a literal $ is $$: undo that.
                out[path] = {"vars": {k: v.replace("$$", "$") if isinstance(v, str) else v for k, v in env.items()}}
            return out, None

        # One file compose refuses fails the whole batch: files that are not UTF-8 go alone.
        alone = [p for p in files if not is_utf8(p)]
        batch = [p for p in files if p not in alone]
        out, error = config(batch) if batch else ({}, None)
        if out is None:
            alone, out = files, {}
        for path in alone:
            got, error = config([path])
            out.update(got if got is not None else {path: {"error": error}})
        return out

    def docker(self, files):
        exe = self.docker_cli()
        if not self.docker_daemon:
            self.docker_daemon = StandInDockerDaemon()
        daemon = self.docker_daemon
        env = dict(self.clean, DOCKER_HOST="unix://" + daemon.socket, DOCKER_CONFIG=os.path.join(self.home, ".docker"))

        def one(item):
            i, path = item
            name = f"case{i}"
            proc = run([exe, "create", "--name", name, "--env-file", path, "alpine"], env, cwd=self.empty)
            if proc.returncode != 0:
                return {"error": failure(proc, "docker create")}
            got = {}
            for assignment in daemon.env_of(name) or []:
                key, eq, value = assignment.partition("=")
                got[key] = value if eq else None
            return {"vars": got}

        results = parallel(one, list(enumerate(files)))
        return {path: results[(i, path)] for i, path in enumerate(files)}

    def shell(self, exe, files):
        self.need(exe, "run scripts/bootstrap")
        env = dict({"PATH": self.empty}, **self.extra)
        base = env0(run([exe, "-c", "/usr/bin/env -0"], env, cwd=self.empty).stdout)

        def one(path):
            proc = run([exe, "-c", 'set -a; . "$1"; /usr/bin/env -0', "sh", path], env, cwd=self.empty)
            err = decoded(proc.stderr)
            if proc.returncode != 0:
                return {"error": failure(proc, os.path.basename(exe))}
            got = {k: v for k, v in env0(proc.stdout).items() if base.get(k) != v and k != "_"}
            # The words the shell tried to run as commands: "sh: 2: FILE: WORD: not found".
            tried = [line.split(path + ": ", 1)[-1][: -len(": not found")] for line in err.splitlines() if line.endswith(": not found")]
            result = {"vars": got, "tried": tried}
            result["ran"] = bool(tried) or ran_echo(path, result)
            return result

        return parallel(one, files)

    def sh(self, files):
        return self.shell("/usr/bin/dash", files)

    def bash(self, files):
        return self.shell("/usr/bin/bash", files)

    def systemd(self, files):
        if not self.systemd_reader:
            raise Missing("the systemd reader helper was not built")
        proc = run([self.systemd_reader, self.systemd_library(), *files], self.clean, cwd=self.empty)
        if proc.returncode != 0:
            raise RuntimeError(failure(proc, "systemd_env_reader"))
        items = proc.stdout.split(b"\0")
        out = {}
        at = 0
        for path in files:
            head = decoded(items[at])
            at += 1
            pairs = {}
            while items[at]:
                key, _, value = items[at].partition(b"=")
                pairs[decoded(key)] = decoded(value)
                at += 1
            at += 1
            if head != "rc=0":
                out[path] = {"error": "load_env_file: " + head}
            else:
                out[path] = {"vars": pairs}
        return out

    def read(self, reader, files):
        method = {
            "dotenv": self.dotenv,
            "dotenvx": self.dotenvx,
            "node": self.node_env_file,
            "python-dotenv": self.python_dotenv,
            "ruby-dotenv": self.ruby_dotenv,
            "godotenv": self.godotenv,
            "compose": self.compose,
            "docker": self.docker,
            "sh": self.sh,
            "bash": self.bash,
            "systemd": self.systemd,
        }[reader]
        return method(files)

    def read_all(self, files, readers=IDS + EXTRA):
        """{reader: {file: result}}; a reader that cannot run here gives {"missing": why}."""
        out = {}
        try:
            for reader in readers:
                try:
                    out[reader] = self.read(reader, files)
                except (Missing, RuntimeError, OSError, subprocess.TimeoutExpired, json.JSONDecodeError) as e:
                    out[reader] = {"missing": str(e)}
        finally:
            self.close()
        return out

    def close(self):
        if self.docker_daemon:
            self.docker_daemon.stop()
            self.docker_daemon = None


def parallel(function, items):
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
        return dict(zip(items, pool.map(function, items)))


def is_utf8(path):
    try:
        with open(path, "rb") as f:
            f.read().decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def ran_echo(path, result):
    """Whether reading ran the file's harmless `echo hi`: some value holds its output, not its text."""
    with open(path, "rb") as f:
        if b"echo hi" not in f.read():
            return False
    values = (result.get("vars") or {}).values()
    return any(isinstance(v, str) and "hi" in v and "echo hi" not in v for v in values)


class StandInDockerDaemon:
    """Answers the docker CLI on a unix socket as far as `docker create`, keeping each container's
    Env: the CLI reads --env-file itself, so the create request holds exactly what it read."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kelvane-docker-")  # short: a socket path has a limit
        self.socket = os.path.join(self.folder, "docker.sock")
        self.envs = {}
        daemon = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def reply(self, code, body, content_type="application/json"):
                data = body.encode()
                self.send_response(code)
                self.send_header("Content-Type", content_type)
                self.send_header("Api-Version", "1.41")
                self.send_header("OSType", "linux")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if self.command != "HEAD":
                    self.wfile.write(data)

            def do_HEAD(self):
                self.do_GET()

            def do_GET(self):
                path = self.path.split("?")[0]
                if path.endswith("/_ping"):
                    return self.reply(200, "OK", "text/plain")
                if path.endswith("/version"):
                    version = {"Version": "20.10.24", "ApiVersion": "1.41", "MinAPIVersion": "1.12", "Os": "linux", "Arch": "amd64"}
                    return self.reply(200, json.dumps(version))
                self.reply(404, json.dumps({"message": "not here: " + path}))

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                path, _, query = self.path.partition("?")
                if path.endswith("/containers/create"):
                    name = dict(p.partition("=")[::2] for p in query.split("&") if p).get("name", "")
                    daemon.envs[name] = json.loads(body).get("Env")
                    return self.reply(201, json.dumps({"Id": "0123456789ab", "Warnings": []}))
                self.reply(404, json.dumps({"message": "not here: " + path}))

        class Server(socketserver.ThreadingMixIn, socketserver.UnixStreamServer):
            daemon_threads = True

            def get_request(self):
                request, _ = super().get_request()
                return request, ("local", 0)

        self.server = Server(self.socket, Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def env_of(self, name):
        return self.envs.get(name)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--systemd-reader")
    parser.add_argument("--reader", action="append")
    parser.add_argument("--check-dotenvx-run", action="store_true")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE", help="give the readers this variable")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    environment = dict(item.partition("=")[::2] for item in args.env)
    readers = Readers(args.root, args.work, args.systemd_reader, environment)
    files = [os.path.abspath(f) for f in args.files]
    if args.check_dotenvx_run:
        batch, cli = readers.dotenvx(files), readers.dotenvx_run(files)
        differ = [f for f in files if batch[f].get("vars") != cli[f].get("vars") or ("error" in batch[f]) != ("error" in cli[f])]
        for f in differ:
            print(f"{f}: config() {batch[f]} / dotenvx run {cli[f]}")
        print(f"dotenvx config() and dotenvx run read {len(files) - len(differ)} of {len(files)} files alike")
        return 1 if differ else 0
    print(json.dumps(readers.read_all(files, args.reader or IDS + EXTRA), ensure_ascii=False, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
