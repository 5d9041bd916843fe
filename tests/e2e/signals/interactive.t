An interactive run: mk392 is the foreground job of a terminal. Its
commands share its process group, so a command that reads the terminal
gets what is typed there, and Ctrl-C at the terminal reaches the running
command and mk392 together: mk392 reports the command's end, removes the
half-made target, prints the interrupt notice and ends with 1. The
terminal does not echo what is typed.
=== file makefile
all: answer.out half.out
answer.out:
	sh ask.sh answer.out
half.out:
	sh slow.sh half.out
=== file ask.sh
touch asking
read answer
echo "got $answer" > "$1"
=== file slow.sh
echo partial > "$1"
touch started
exec sleep 30
=== run
ptyrun --on asking 'yes\n' --on started '\003' -- mk392 -r
echo "status $?"
cat answer.out
[ -e half.out ] || echo 'half.out is gone'
=== stdout
sh ask.sh answer.out
sh slow.sh half.out
mk392: *** Error code 130.
mk392: half.out removed.

mk392: ***Interrupt.
status 1
got yes
half.out is gone
