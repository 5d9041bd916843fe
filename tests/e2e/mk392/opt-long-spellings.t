GNU make's long spellings and -C are the option letters they stand for:
the same output, status and files, on the command line and in MAKEFLAGS,
and passed on in MAKEFLAGS as the letter's own word (-C and --directory
as -G, --file and --makefile as -f, are not passed on). Each row runs
both forms in a fresh copy of a tree where "one" is up to date and "two"
fails. An unknown --word prints the usage text on the command line; in
MAKEFLAGS it has no effect.
=== file tree/makefile
ifdef SHOW
FLAGS = [$(MAKEFLAGS)]
endif
all: one two
	echo all $(FLAGS)
one: dep
	echo one
two: one
	false
	echo two
=== file tree/sub/makefile
ifdef SHOW
FLAGS = [$(MAKEFLAGS)]
endif
all:
	echo sub $(FLAGS)
=== file tree/other.mk
ifdef SHOW
FLAGS = [$(MAKEFLAGS)]
endif
all:
	echo other.mk $(FLAGS)
=== run
touch -t 202001010000 tree/dep
touch -t 202001020000 tree/one
# mk392 with the words $1 (run) or with MAKEFLAGS=$1 (flags), in a fresh
# copy of the tree: what it writes, its status and the files it leaves.
run() {
  rm -rf w && cp -rp tree w
  (cd w && mk392 -r SHOW=1 $1 2>&1; echo "status $?"; ls)
}
flags() {
  rm -rf w && cp -rp tree w
  (cd w && MAKEFLAGS=$1 mk392 -r 2>&1; echo "status $?"; ls)
}
while IFS='|' read -r long short; do
  for how in run flags; do
    $how "$long" >long.out
    $how "$short" >short.out
    if cmp -s long.out short.out; then
      echo "$how $long = $short: $(paste -s -d ' ' long.out)"
    else
      echo "$how $long differs from $short:"
      diff long.out short.out
    fi
  done
done <<'TABLE'
--always-make|-B
--directory=sub|-G sub
--directory sub|-G sub
-C sub|-G sub
--file=other.mk|-f other.mk
--makefile other.mk|-f other.mk
--dry-run|-n
--just-print|-n
--keep-going|-k
--jobs=2|-j2
--jobs 2|-j 2
--jobs|-j
--silent|-s
--quiet|-s
--question|-q
--touch|-t
--ignore-errors|-i
--dry-run --always-make -k|-n -B -k
TABLE
cd tree
mk392 -r --no-such-option | head -n 1
mk392 -r --dry | head -n 1
mk392 -r --dry-run=yes | head -n 1
MAKEFLAGS='--no-such-option --dry-run' mk392 -r two
=== stdout
run --always-make = -B: echo one one false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --always-make = -B: echo one one false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --directory=sub = -G sub: echo sub [-r ] sub [-r ] status 0 dep makefile one other.mk sub
flags --directory=sub = -G sub: echo sub sub status 0 dep makefile one other.mk sub
run --directory sub = -G sub: echo sub [-r ] sub [-r ] status 0 dep makefile one other.mk sub
flags --directory sub = -G sub: echo sub sub status 0 dep makefile one other.mk sub
run -C sub = -G sub: echo sub [-r ] sub [-r ] status 0 dep makefile one other.mk sub
flags -C sub = -G sub: echo sub sub status 0 dep makefile one other.mk sub
run --file=other.mk = -f other.mk: echo other.mk [-r ] other.mk [-r ] status 0 dep makefile one other.mk sub
flags --file=other.mk = -f other.mk: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --makefile other.mk = -f other.mk: echo other.mk [-r ] other.mk [-r ] status 0 dep makefile one other.mk sub
flags --makefile other.mk = -f other.mk: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --dry-run = -n: false echo two echo all [-r -n ] status 0 dep makefile one other.mk sub
flags --dry-run = -n: false echo two echo all status 0 dep makefile one other.mk sub
run --just-print = -n: false echo two echo all [-r -n ] status 0 dep makefile one other.mk sub
flags --just-print = -n: false echo two echo all status 0 dep makefile one other.mk sub
run --keep-going = -k: false mk392: *** Error code 1 (ignored) echo all [-r -k ] all [-r -k ] status 1 dep makefile one other.mk sub
flags --keep-going = -k: false mk392: *** Error code 1 (ignored) echo all all status 1 dep makefile one other.mk sub
run --jobs=2 = -j2: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --jobs=2 = -j2: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --jobs 2 = -j 2: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --jobs 2 = -j 2: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --jobs = -j: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --jobs = -j: false mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --silent = -s: mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --silent = -s: mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --quiet = -s: mk392: *** Error code 1. status 1 dep makefile one other.mk sub
flags --quiet = -s: mk392: *** Error code 1. status 1 dep makefile one other.mk sub
run --question = -q: status 1 dep makefile one other.mk sub
flags --question = -q: status 1 dep makefile one other.mk sub
run --touch = -t: touch two touch all status 0 all dep makefile one other.mk sub two
flags --touch = -t: touch two touch all status 0 all dep makefile one other.mk sub two
run --ignore-errors = -i: false mk392: *** Error code 1 (ignored) echo two two echo all [-r -i ] all [-r -i ] status 0 dep makefile one other.mk sub
flags --ignore-errors = -i: false mk392: *** Error code 1 (ignored) echo two two echo all all status 0 dep makefile one other.mk sub
run --dry-run --always-make -k = -n -B -k: echo one false echo two echo all [-r -n -B -k ] status 0 dep makefile one other.mk sub
flags --dry-run --always-make -k = -n -B -k: echo one false echo two echo all status 0 dep makefile one other.mk sub
Usage:
Usage:
Usage:
false
echo two
=== stderr
mk392: unknown option '--no-such-option'
mk392: unknown option '--dry'
mk392: --dry-run: takes no argument
