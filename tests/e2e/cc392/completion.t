The bash completion of cc392: its options (an option that needs its
argument attached, such as -D, without a blank after it); the files it
takes by their extension in either case (.c .src .asm .obj .lno .out
.ili .ilo .lib) and directories; any file after -f and -o; nothing after
an option that takes the next word as its argument. The case loads the
installed script from the build tree and calls the function that
"complete -p" names with the words of a command line. compopt works only
inside a real completion, so it is replaced by a function that shows
what it was asked for.
=== file main.c
=== file Util.SRC
=== file start.asm
=== file a.obj
=== file b.lno
=== file c.out
=== file l.ili
=== file x.ilo
=== file rt.lib
=== file notes.txt
=== file README
=== file sub/inner.c
=== file complete.bash
. "$COMPLETIONS/cc392"
asked=
compopt() { asked="$*"; }
try() {
  local spec func
  spec=$(complete -p "$1") && func=${spec#*-F } && func=${func%% *}
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  asked=
  "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "[$*]" $(printf '%s\n' "${COMPREPLY[@]}" | sort) ${asked:+"($asked)"}
}
complete -p cc392
try cc392 -
try cc392 -c -no
try cc392 -D
try cc392 -v0
try cc392 -?
try cc392 ""
try cc392 -c sub/
try cc392 -o ""
try cc392 -f n
try cc392 -Wa ""
=== env
COMPLETIONS=@BIN@/../share/bash-completion/completions
=== run
bash --norc --noprofile complete.bash
=== stdout
complete -F _cc392 cc392
[cc392 -] --help --version -? -A -B -D -E -Em -F -G -H -I -M -N -O -P -R -S -T -U -V -Wa -Wc -Wf -Wl -Wm -Wo -c -cf -cl -cs -e -err -f -g -ieee -ihex -m -nolib -notrap -o -r -s -srec -t -u -v -v0 -w -x
[cc392 -c -no] -nolib -notrap
[cc392 -D] -D (-o nospace)
[cc392 -v0] -v0
[cc392 -?] -?
[cc392 ] Util.SRC a.obj b.lno c.out home l.ili main.c rt.lib start.asm sub tmp x.ilo (-o filenames)
[cc392 -c sub/] sub/inner.c (-o filenames)
[cc392 -o ] README Util.SRC a.obj b.lno c.out complete.bash home l.ili main.c notes.txt rt.lib start.asm sub tmp x.ilo (-o filenames)
[cc392 -f n] notes.txt (-o filenames)
[cc392 -Wa ]
