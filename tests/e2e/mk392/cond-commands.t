Conditionals may select the command lines of a rule: a directive between a
rule line and its commands does not end the rule.
=== file makefile
all:
ifdef DEBUG
	@echo debug build
else
	@echo release build
endif
	@echo done
=== run
mk392 -r
mk392 -r DEBUG=1
=== stdout
release build
done
debug build
done
