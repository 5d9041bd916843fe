After a change of a header that only the state knows about, -q answers 1
and -n shows the compile and the link; neither writes the state. The run
then makes the object, which comes out byte for byte as before (a comment
changed), so the link is spared: -n cannot know that beforehand.
Afterwards -q answers 0 and -n shows nothing.
=== file makefile
.KEEPSTATE :
.SUFFIXES: .c .obj
prog.out: main.obj
	cc392 -o prog.out main.obj
.c.obj:
	cc392 -c $<
=== file main.c
#include "a.h"
int main(void) { return 0; }
=== file a.h
/* a */
=== run
touch -t 200001010000 main.c a.h
mk392 -r >/dev/null; echo "first $?"
touch -t 200101010000 main.obj prog.out
echo "/* edited */" >> a.h
cp .mk392.state before.state
mk392 -r -q; echo "question $?"
mk392 -r -n; echo "dry run $?"
cmp -s .mk392.state before.state && echo "state unchanged"
mk392 -r; echo "run $?"
mk392 -r -q; echo "question $?"
mk392 -r -n; echo "dry run $?"
=== stdout
first 0
question 1
cc392 -c main.c
cc392 -o prog.out main.obj
dry run 0
state unchanged
cc392 -c main.c
run 0
question 0
dry run 0
