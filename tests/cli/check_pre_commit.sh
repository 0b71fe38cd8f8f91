#!/usr/bin/env bash
# The pre-commit framework's hook, for real: Debian's pre-commit installs .pre-commit-hooks.yaml's
# kelvane-doctor into a new repository, and git commits through it with the built kelvane-cli
# first on PATH. The hook repository is a copy of the one file, committed in a repository of its
# own, so the test does not depend on the checkout's own state. No network: the hook's language is
# `system`.
set -euo pipefail
source_dir="$1"
cli="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export HOME="$work/home" PRE_COMMIT_HOME="$work/pre-commit-cache" GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
export PATH="$(dirname "$cli"):$PATH"
# The findings in English, whatever the developer's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE
mkdir -p "$HOME"
[ "$(command -v kelvane-cli)" = "$cli" ] || { echo "kelvane-cli on PATH is $(command -v kelvane-cli), not $cli"; exit 1; }

hooks="$work/hooks"
git init -q "$hooks"
cp "$source_dir/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" add .pre-commit-hooks.yaml
git -C "$hooks" commit -q -m hooks
rev="$(git -C "$hooks" rev-parse HEAD)"

project="$work/project"
git init -q "$project"
cd "$project"
printf 'repos:\n  - repo: %s\n    rev: %s\n    hooks:\n      - id: kelvane-doctor\n' "$hooks" "$rev" > .pre-commit-config.yaml
pre-commit install >/dev/null

# A clean commit passes: the example holds no value, the real file is ignored.
printf '.env\n' > .gitignore
printf 'API_KEY=\nDEBUG=\n' > .env.example
printf 'API_KEY=sk_live_4eC39HqLyjWDarjtT1zdp7dc\nDEBUG=true\n' > .env
git add .pre-commit-config.yaml .gitignore .env.example
if ! git commit -q -m clean > "$work/clean.log" 2>&1; then
  echo "a clean commit was refused:"; cat "$work/clean.log"; exit 1
fi
grep -q 'kelvane-cli doctor --staged.*Passed' "$work/clean.log" || { echo "the hook did not run:"; cat "$work/clean.log"; exit 1; }

# Staging the env file with its secret is refused, naming the file and the finding.
clean="$(git rev-parse HEAD)"
git add -f .env
if git commit -q -m leak > "$work/leak.log" 2>&1; then
  echo "a commit staging a secret passed:"; cat "$work/leak.log"; exit 1
fi
[ "$(git rev-parse HEAD)" = "$clean" ] || { echo "the refused commit was made"; exit 1; }
grep -q 'kelvane-cli doctor --staged.*Failed' "$work/leak.log" && grep -q '\.env' "$work/leak.log" \
  && grep -q 'staged with secrets in plain text' "$work/leak.log" \
  || { echo "the refusal does not name the finding:"; cat "$work/leak.log"; exit 1; }
! grep -q 'sk_live_4eC39HqLyjWDarjtT1zdp7dc' "$work/leak.log" || { echo "the refusal shows the secret"; exit 1; }
echo "pre-commit ran kelvane-doctor: a clean commit passed, a staged secret was refused"
