#!/usr/bin/zsh -f
# zsh_complete.zsh FOLDER LINE
# Prints, one per line, what zsh's completion system offers at the end of LINE, with the
# completion functions in FOLDER: an interactive `zsh -f` in a pseudo-terminal runs compinit, and
# Tab runs the real completion widget, whose compadd calls are recorded as they are made.
zmodload zsh/zpty || exit 2
folder=$1
line=$2
zpty shell zsh -f -i || exit 2
# Everything is typed at once; the shell reads it in order.
zpty -w shell "PROMPT='' RPROMPT='' PS2=''; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'zstyle ":completion:*" list-grouped false; zstyle ":completion:*" insert-tab false'
zpty -w shell 'bindkey "^I" complete-word'
# The matches each compadd adds, unless it only asks (-O, -A, -D keep them from the list).
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a __hits; builtin compadd -A __hits "$@"; local found=$?
  print -rn -- ${(j::)${(@)^__hits/#/$'"'"'\n<'"'"'hit$'"'"'>'"'"'}}
  builtin compadd "$@"; return found
}'
zpty -w shell 'comppostfuncs=(__kelvane_done); __kelvane_done() { print -rn -- $'"'"'\n<'"'"'done$'"'"'>\n'"'"'; exit }'
zpty -n -w shell "$line"$'\t'
output=''
zpty -r shell output '*<done>*' || exit 2
zpty -d shell
print -rl -- ${${(M)${(f)output//$'\r'/}:#<hit>*}#<hit>}
