The bash completion of mk392: option words; the arguments of -f (files),
-G (directories) and -W (targets); otherwise the targets from
"mk392 --targets" (honouring -f, -G, -r and NAME=value words already
typed) and NAME= for the macros that the makefiles, their includes and
the default rules file define or test with ifdef, completed without a
blank. The value after NAME= is not completed. The case loads the
installed script from the build tree and calls the function that
"complete -p" names with the words of a command line. compopt works only
inside a real completion, so it is replaced by a function that shows
what it was asked for.
=== file makefile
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
=== file parts.mk
EXT = hex
ifndef QUIET
endif
=== file sub/other.mk
lib.a:
	echo lib
LIBNAME = a
=== file complete.bash
. "$COMPLETIONS/mk392"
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
=== env
COMPLETIONS=@BIN@/../share/bash-completion/completions
=== run
bash --norc --noprofile complete.bash
=== stdout
complete -F _mk392 mk392
[mk392 --t] --targets
[mk392 -n -] --graph --help --targets --version -? -D -G -S -V -W -d -e -f -i -k -n -q -r -s -t -w
[mk392 ] AFLAGS= CC= CFLAGS= DEBUG= EXT= LDFLAGS= QUIET= clean prog.hex prog.out
[mk392 -r pr] prog.hex prog.out
[mk392 D] DEBUG= (-o nospace)
[mk392 -k DEBUG = 1 ] AFLAGS= CC= CFLAGS= DEBUG= EXT= LDFLAGS= QUIET= clean debug prog.hex prog.out
[mk392 DEBUG = ]
[mk392 -r EXT=abs pro] prog.abs prog.out
[mk392 -f sub/other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -G sub -nf other.mk ] AFLAGS= CC= CFLAGS= LDFLAGS= LIBNAME= lib.a
[mk392 -f ] complete.bash home makefile parts.mk sub tmp (-o filenames)
[mk392 -f sub/] sub/other.mk (-o filenames)
[mk392 -G ] home sub tmp (-o filenames)
[mk392 -W c] clean
