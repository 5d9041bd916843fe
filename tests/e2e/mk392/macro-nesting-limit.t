Bracketed references may nest 32 deep (a computed name is expanded before
it is looked up); a 33rd level ends with "Macro/function nesting too deep: "
and the characters collected so far.
=== file ok.mk
N = N
A = $($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($(N))))))))))))))))))))))))))))))))
all:
	@echo $(A)
=== file deep.mk
N = N
A = $($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($(N)))))))))))))))))))))))))))))))))
=== run
mk392 -r -f ok.mk; echo "status $?"
mk392 -r -f deep.mk; echo "status $?"
=== stdout
N
status 0
status 1
=== stderr
mk392: deep.mk, line 2: Macro/function nesting too deep: $($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($($(
