A single ".out" file with a format: only the formatter runs, on that
file, writing the default output. Without a format nothing runs.
=== file prog.OUT
absolute
=== run
cc392 prog.OUT
echo "status $?"
cc392 -ihex prog.OUT
echo "status $?"
cat phases.log
ls
=== stdout
status 0
status 0
ihex392 prog.OUT a.hex
a.hex
home
phases.log
prog.OUT
tmp
