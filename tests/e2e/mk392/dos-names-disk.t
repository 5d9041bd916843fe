Names written with '\' reach the file system with '/': a dependency
src\main.c is found as src/main.c, its time counts, and a target obj\x.obj
is touched, created and removed as obj/x.obj. Echoed commands, local
macros, -d lines and messages show the names as written, and obj\a.obj
and obj/a.obj stay two targets with a rule each.
=== file src/main.c
int main(void){return 0;}
=== file obj/readme.txt
=== file makefile
obj\main.obj : src\main.c
	@echo make $@ from $? in $(@D)
	+touch obj/main.obj
obj\a.obj :
	@echo one: $@
obj/a.obj :
	@echo two: $@
obj\new.obj : src\main.c
	@echo not run under -t
obj\bad.obj :
	+touch obj/bad.obj; false
=== run
touch -t 200001010000 src/main.c
mk392 -r -d; echo "status $?"
mk392 -r; echo "status $?"
mk392 -r obj\\a.obj obj/a.obj; echo "status $?"
mk392 -r -t obj\\new.obj; echo "status $?"
ls obj
mk392 -r obj\\bad.obj; echo "status $?"
ls obj
=== stdout re
obj\\main\.obj \(0x80000000\) older than src\\main\.c \(0x[0-9a-f]{8}\.[0-9]{9}\)
make obj\\main\.obj from src\\main\.c in obj
touch obj/main.obj
status 0
status 0
one: obj\\a\.obj
two: obj/a\.obj
status 0
touch obj\\new\.obj
status 0
main\.obj
new\.obj
readme\.txt
touch obj/bad\.obj; false
status 1
main\.obj
new\.obj
readme\.txt
=== stderr
mk392: *** Error code 1.
mk392: obj\bad.obj removed.
