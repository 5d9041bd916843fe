A definition expands its value when it is read: a later redefinition of a
macro it uses does not change it. "$$" stands for one dollar sign, so a
definition written with "$$(A)" keeps the reference and sees A's value at
the time of use.
=== file makefile
A = 1
B = $(A)
L = $$(A)
A = 2
all:
	@echo B=$(B) L=$(L) ${A} $$$$
=== run
mk392 -r
=== stdout
B=1 L=2 2 $$
