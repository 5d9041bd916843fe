The console interrupt while a command runs: as at a terminal, SIGINT goes
to the whole process group, so the command ends too (its next step never
runs). mk392 reports the command's failure, removes the half-made target
and its inline file, prints the interrupt notice and ends with 1. The
files that were made before stay.
(The script traps INT so that it survives the signal; a trapped signal is
at its default action again in the programs it starts. The watcher runs
in the background, where SIGINT is ignored.)
=== file makefile
all: first.out half.out
first.out:
	+echo first > first.out
half.out:
	+cat <<END > half.out; touch started; sleep 5; touch after
	text
	END
=== run
trap 'true' INT
(
  i=0; while [ ! -f started ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i+1)); done
  kill -s INT 0
) &
mk392 -r
echo "status $?"
wait
ls
=== stdout re
echo first > first\.out
cat @WORK@/tmp/@T1@ > half\.out; touch started; sleep 5; touch after
status 1
first\.out
home
makefile
started
tmp
=== stderr
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
