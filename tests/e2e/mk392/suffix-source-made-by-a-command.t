A suffix search whose directory has been read still finds a source that a
command of the run made: o1.obj's search misses under eight suffixes in
the current directory (so its names are read), gen then makes o3.s6, and
o3.obj's search finds it there, through .s6.obj. The same when the
directory was last changed long ago (its time then shows the change) and
when it was changed just before the run.
=== file makefile
.SUFFIXES:
.SUFFIXES: .s1 .s2 .s3 .s4 .s5 .s6 .s7 .s8 .obj
.s1.obj .s2.obj .s3.obj .s4.obj .s5.obj .s6.obj .s7.obj .s8.obj:
	+@echo "$< -> $@"; cp $< $@
all: o1.obj gen o3.obj
gen:
	+@echo making o3.s6; echo x > o3.s6
=== run
echo x > o1.s8
mk392 -r; echo "status $?"
rm -f o3.s6 o1.obj o3.obj
touch -d '1 hour ago' . o1.s8
mk392 -r; echo "status $?"
=== stdout
o1.s8 -> o1.obj
making o3.s6
o3.s6 -> o3.obj
status 0
o1.s8 -> o1.obj
making o3.s6
o3.s6 -> o3.obj
status 0
