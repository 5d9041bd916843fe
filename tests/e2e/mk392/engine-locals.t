The local macros of a rule: @ and its D and F forms, ? and ! with
their F forms; * and < are empty for an explicit rule.
=== file makefile
obj/x.obj: src/new.c src/old.c
	@echo "@=$@ @D=$(@D) @F=$(@F) *=[$*] <=[$<]"
	@echo "?=[$?] !=[$!] ?F=[$(?F)] !F=[$(!F)]"
=== run
mkdir obj src
touch -t 200001010000 src/old.c
touch -t 200101010000 obj/x.obj
touch src/new.c
mk392 -r
=== stdout
@=obj/x.obj @D=obj @F=x.obj *=[] <=[]
?=[src/new.c ] !=[src/new.c src/old.c ] ?F=[new.c ] !F=[new.c old.c ]
