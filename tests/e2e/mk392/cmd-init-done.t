The commands of .INIT run before the goals and those of .DONE after them.
A failing .INIT command ends the run without removing any file.
=== file makefile
.INIT:
	@echo init
.DONE:
	@echo done
all:
	@echo all
=== file fail.mk
.INIT:
	touch all
	false
all:
	@echo not reached
=== run
mk392
mk392 -f fail.mk
echo "status $?"
ls -I home -I tmp
=== stdout
init
all
done
touch all
false
status 1
all
fail.mk
makefile
=== stderr
mk392: *** Error code 1.
