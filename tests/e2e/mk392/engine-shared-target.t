A target shared by two goals is made once.
=== file makefile
g1: lib
	@echo g1
g2: lib
	@echo g2
lib:
	@echo lib
=== run
mk392 -r g1 g2
=== stdout
lib
g1
g2
