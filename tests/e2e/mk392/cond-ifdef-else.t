ifdef and ifndef test whether a macro has a value (an empty value counts,
and so does the environment); else switches to the other branch. Inside a
false branch a nested group is skipped whatever its own condition.
Directives may be indented.
=== file makefile
EMPTY =
ifdef EMPTY
R1 = empty-is-defined
else
R1 = wrong
endif
ifndef FROMENV
R2 = wrong
else
R2 = env-is-defined
endif
ifdef UNDEFINED
  ifndef UNDEFINED
R3 = wrong
  else
R3 = wrong
  endif
else
	ifdef EMPTY
R3 = nested-taken
	endif
endif
all:
	@echo $(R1) $(R2) $(R3)
=== env
FROMENV=1
=== run
mk392 -r
=== stdout
empty-is-defined env-is-defined nested-taken
