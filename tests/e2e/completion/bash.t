The bash completions of mk392 and cc392, loaded from the build tree
(share/bash-completion/completions, where an install puts them). Each
line calls the function that "complete -p" names with the words of a
command line and shows the candidates, sorted. compopt works only inside
a real completion, so a function stands in for it and shows what it was
asked for.

mk392 (in mk/): option words, the long spellings among them; the
arguments of -f, --file and --makefile (files), -G, -C and --directory
(directories) and -W (targets), the long ones also after '=' (the line
editor cuts "--file=x" into "--file", "=" and "x", and right after the
'=' hands over an empty word); otherwise the targets from
"mk392 --targets" (honouring -f, -G, their spellings, -r and NAME=value
words already typed) and NAME= for the macros that the makefiles, their
includes and the default rules file define or test with ifdef, completed
without a blank. The value after NAME= is not completed. A target goes
in quoted for the shell (in dos/, where names hold '\' and '$'), and
the word typed so far is compared as the shell reads it or as written.

cc392 (in cc/): its options (one that needs its argument attached, such
as -D, without a blank after it); the files it takes by their extension
in either case (.c .src .asm .obj .lno .out .ili .ilo .lib) and
directories; any file after -f and -o; nothing after an option that
takes the next word as its argument.
=== file mk/makefile
include parts.mk
ifdef DEBUG
debug:
endif
prog.$(EXT): prog.out
	echo hex
prog.out: main.obj
	echo link
.c.obj:
	echo cc
clean:
	echo clean
=== file mk/parts.mk
EXT = hex
ifndef QUIET
endif
=== file mk/sub/other.mk
lib.a:
	echo lib
LIBNAME = a
=== file dos/makefile
obj\main.obj:
obj\led.obj:
it's$$.obj:
=== file cc/main.c
=== file cc/Util.SRC
=== file cc/start.asm
=== file cc/a.obj
=== file cc/b.lno
=== file cc/c.out
=== file cc/l.ili
=== file cc/x.ilo
=== file cc/rt.lib
=== file cc/notes.txt
=== file cc/README
=== file cc/sub/inner.c
=== file complete.bash
. "$COMPLETIONS/mk392"
. "$COMPLETIONS/cc392"
asked=
compopt() { asked="$*"; }
try() {
  local registered func
  registered=$(complete -p "$1") && func=${registered#*-F } && func=${func%% *}
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  asked=
  "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "[$*]" $(printf '%s\n' "${COMPREPLY[@]}" | sort) ${asked:+"($asked)"}
}
cd mk
complete -p mk392
try mk392 --t
try mk392 -n -
try mk392 ""
try mk392 -r pr
try mk392 D
try mk392 -k DEBUG = 1 ""
try mk392 DEBUG = ""
try mk392 -r EXT=abs pro
try mk392 -f sub/other.mk ""
try mk392 -G sub -nf other.mk ""
try mk392 -f ""
try mk392 -f sub/
try mk392 -G ""
try mk392 -W c
try mk392 --file ""
try mk392 --file =
try mk392 --makefile = sub/
try mk392 --directory = sub --file = other.mk ""
try mk392 --directory sub --makefile other.mk ""
try mk392 -C sub -f other.mk ""
try mk392 -C ""
try mk392 --always-make --jobs 2 pr
try mk392 DEBUG =
cd ../dos
try mk392 'obj\m'
try mk392 'obj\\m'
try mk392 "'obj\\l"
try mk392 o
try mk392 i
try mk392 -W 'obj\\m'
cd ../cc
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
complete -F _mk392 mk392
[mk392 --t] --targets --touch
[mk392 -n -] --always-make --cache-stats --compdb --directory --dry-run --file --graph --help --ignore-errors --jobs --just-print --keep-going --makefile --no-print-directory --print-directory --question --quiet --silent --targets --touch --version -? -B -C -D -G -S -V -W -d -e -f -i -j -k -n -q -r -s -t -w
[mk392 ] AFLAGS= CC= CFLAGS= DEBUG= EXT= LDFLAGS= QUIET= clean prog.hex prog.out
[mk392 -r pr] prog.hex prog.out
[mk392 D] DEBUG= (-o nospace)
[mk392 -k DEBUG = 1 ] AFLAGS= CC= CFLAGS= DEBUG= EXT= LDFLAGS= QUIET= clean debug prog.hex prog.out
[mk392 DEBUG = ]
[mk392 -r EXT=abs pro] prog.abs prog.out
[mk392 -f sub/other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -G sub -nf other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -f ] makefile parts.mk sub (-o filenames)
[mk392 -f sub/] sub/other.mk (-o filenames)
[mk392 -G ] sub (-o filenames)
[mk392 -W c] clean
[mk392 --file ] makefile parts.mk sub (-o filenames)
[mk392 --file =] makefile parts.mk sub (-o filenames)
[mk392 --makefile = sub/] sub/other.mk (-o filenames)
[mk392 --directory = sub --file = other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 --directory sub --makefile other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -C sub -f other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -C ] sub (-o filenames)
[mk392 --always-make --jobs 2 pr] prog.hex prog.out
[mk392 DEBUG =]
[mk392 obj\m] obj\\main.obj
[mk392 obj\\m] obj\\main.obj
[mk392 'obj\l] obj\\led.obj
[mk392 o] obj\\led.obj obj\\main.obj
[mk392 i] it\'s\$.obj
[mk392 -W obj\\m] obj\\main.obj
complete -F _cc392 cc392
[cc392 -] --help --version -? -A -B -D -E -Em -F -G -H -I -M -N -O -P -R -S -T -U -V -Wa -Wc -Wf -Wl -Wm -Wo -c -cf -cl -cs -e -err -f -g -ieee -ihex -m -nolib -notrap -o -r -s -srec -t -u -v -v0 -w -x
[cc392 -c -no] -nolib -notrap
[cc392 -D] -D (-o nospace)
[cc392 -v0] -v0
[cc392 -?] -?
[cc392 ] Util.SRC a.obj b.lno c.out l.ili main.c rt.lib start.asm sub x.ilo (-o filenames)
[cc392 -c sub/] sub/inner.c (-o filenames)
[cc392 -o ] README Util.SRC a.obj b.lno c.out l.ili main.c notes.txt rt.lib start.asm sub x.ilo (-o filenames)
[cc392 -f n] notes.txt (-o filenames)
[cc392 -Wa ]
