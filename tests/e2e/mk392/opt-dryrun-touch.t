-n wins over -t: the commands are shown, nothing is touched or made.
=== file makefile
out: in
	echo making out
=== run
touch in
mk392 -r -n -t
ls
=== stdout
echo making out
home
in
makefile
tmp
