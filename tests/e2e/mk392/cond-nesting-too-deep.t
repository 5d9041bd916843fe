Six nested ifdef levels are accepted; a seventh ends the run, also inside
a skipped region.
=== file six.mk
ifdef A
ifdef A
ifdef A
ifdef A
ifdef A
ifdef A
all:
	@echo six
endif
endif
endif
endif
endif
endif
=== file seven.mk
ifdef NOTSET
ifdef A
ifdef A
ifdef A
ifdef A
ifdef A
ifdef A
endif
endif
endif
endif
endif
endif
endif
=== run
mk392 -r -f six.mk A=1; echo "status $?"
mk392 -r -f seven.mk; echo "status $?"
=== stdout
six
status 0
status 1
=== stderr
mk392: seven.mk, line 7: ifdef/ifndef: nesting too deep
